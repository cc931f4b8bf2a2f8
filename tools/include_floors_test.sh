#!/bin/sh
# Checks that includes run one way: a source includes headers of its own folder and of the
# floors below it, never of a floor above. Two folders of one floor may not include each
# other both ways. testing/ is test support: tests, fuzz/, bench/ and testing/ itself
# include it, and it may include any floor. The rule has no exception: what every floor
# needs (the code page) sits on the bottom floor, which includes nothing.
#
#   sh tools/include_floors_test.sh [SOURCE_DIR]
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 1
# Folder and floor, top to bottom.
floors='fuzz 0
bench 0
tools 1
shell 2
viewer 3
practice 3
drill 4
deverr 5
console 6
platform 7
testing 0'
# Every source below the top folder, leaving out the build trees.
find . -mindepth 2 \( -name 'build*' -o -name '.*' \) -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print |
    sed 's|^\./||' | while read -r file; do
    grep -H '^#include "[a-z_0-9]*/' "$file"
done | awk -v floors="$floors" '
BEGIN {
    n = split(floors, rows, "\n")
    for (i = 1; i <= n; ++i) { split(rows[i], f, " "); floor[f[1]] = f[2] }
}
{
    file = $0; sub(/:.*/, "", file)
    inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    from = file; sub(/\/.*/, "", from)
    to = inc; sub(/\/.*/, "", to)
    if (!(from in floor)) { print file ": a folder that has no floor: " from; bad = 1; next }
    if (!(to in floor)) { print file ": includes " inc ", of a folder that has no floor"; bad = 1; next }
    if (from == to) next
    test = file ~ /_test\.cpp$/
    if (to == "testing") {
        if (!test && floor[from] != 0) { print file ": includes test support " inc; bad = 1 }
        next
    }
    if (from == "testing") next
    if (floor[to] < floor[from]) { print file ": includes " inc ", a floor above"; bad = 1; next }
    if (floor[to] == floor[from]) { side[from ">" to] = file " includes " inc }
}
END {
    for (k in side) {
        split(k, p, ">")
        if ((p[2] ">" p[1]) in side) { print "a circle: " side[k] " and " side[p[2] ">" p[1]]; bad = 1 }
    }
    if (bad) exit 1
    print "every include runs downward"
}'
