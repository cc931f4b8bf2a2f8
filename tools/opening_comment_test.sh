#!/bin/sh
# Checks that every source file opens with a comment saying what it is for: the C and C++
# sources of the subsystems, tests and tools, and the scripts of tools/ (after their #!
# line). A file whose first line is code is named, and the test fails.
#
#   sh tools/opening_comment_test.sh [SOURCE_DIR]
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 1
folders='shell viewer practice drill deverr console platform testing tools fuzz bench'
bad=0
for file in $(find $folders \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort); do
    case $(head -n 1 "$file") in
    //* | /\**) ;;
    *) echo "$file: opens without a comment"; bad=1 ;;
    esac
done
for file in $(find tools \( -name '*.sh' -o -name '*.awk' \) | sort); do
    first=$(sed -n '1{/^#!/d;p;q}; 2p' "$file" | head -n 1)
    case $first in
    '#!'*) echo "$file: opens without a comment"; bad=1 ;;
    '#'*) ;;
    *) echo "$file: opens without a comment"; bad=1 ;;
    esac
done
[ $bad -eq 0 ] || exit 1
echo "every source opens with a comment"
