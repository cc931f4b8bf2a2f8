#!/bin/sh
# Remakes the frequency classes of the practice mode's word list from a corpus of real
# Greek prose: the Greek help of LibreOffice, as Debian's package libreoffice-help-el ships
# it. The package is fetched with apt-get download into a temp folder and unpacked there;
# nothing is installed. Every Greek word of its pages is counted (tags and entities taken
# out, capitals made small). A word of the list that the corpus holds f times, when its
# commonest word occurs f_max times, gets the class floor(log2(f_max / f) + 1/2), at most
# 14; a word the corpus lacks gets 15, the last class that practice/lines.cpp takes. The
# list is written anew: its header, then each word once, in the order of the code points,
# "word class" a line. To add a word, add a line with it and run this again; to take one
# out, delete its line. It needs apt's lists (apt-get update) and the network.
#
#   sh tools/practice_classes.sh [LIST]      (course/practice_words.txt by default)
set -eu
LC_ALL=C.UTF-8
export LC_ALL
here=$(dirname "$0")
list=${1:-$here/../course/practice_words.txt}
package=libreoffice-help-el
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! (cd "$tmp" && apt-get -qq download "$package"); then
    echo "apt-get download $package failed: run apt-get update first" >&2
    exit 1
fi
deb=$(ls "$tmp"/*.deb)
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$tmp/root"
pages=$tmp/root/usr/share/libreoffice/help/el
[ -d "$pages" ] || { echo "$package has no Greek pages in /usr/share/libreoffice/help/el" >&2; exit 1; }

# The corpus's words and their counts, "count word" a line. The letters are listed one by
# one: ranges of Greek letters are not portable in a bracket expression.
find "$pages" -name '*.html' -exec cat {} + |
    sed -e 's/<[^>]*>/ /g' -e 's/&[#a-zA-Z0-9]*;/ /g' -e 's/.*/\L&/' |
    grep -oE '[αβγδεζηθικλμνξοπρστυφχψωςάέήίόύώϊϋΐΰ]+' |
    sort | uniq -c >"$tmp/counts"

# The list's words, each once, in the order of the code points.
grep -v '^#' "$list" | awk 'NF { print $1 }' | sort -u >"$tmp/words"

awk -v package="$package" -v version="$version" '
    FNR == NR { count[$2] = $1; total += $1; if ($1 > most) most = $1; next }
    FNR == 1 {
        print "# The words of the practice mode, one a line, each with its frequency class: 0 for"
        print "# the commonest words, each class about half as frequent as the one before, 15 for a"
        print "# word the corpus lacks. The classes come from the Greek help of LibreOffice, in the"
        printf "# Debian package %s %s (%d words of running text):\n", package, version, total
        print "# tools/practice_classes.sh counts its words and writes this file anew. To add a word,"
        print "# add a line with it and run the script again; to take one out, delete its line."
    }
    {
        c = 15
        if ($1 in count) {
            c = int(log(most / count[$1]) / log(2) + 0.5)
            if (c > 14)
                c = 14
        }
        print $1, c
    }
' "$tmp/counts" "$tmp/words" >"$tmp/list"
cat "$tmp/list" >"$list"
