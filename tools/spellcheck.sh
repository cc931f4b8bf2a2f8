#!/bin/sh
# Checks the spelling of the course, and of the texts the program shows, with hunspell's
# Modern Greek dictionary. The texts are read by tools/program_texts.awk from every source
# of the given folders that holds a u8"..."_cp737 literal, tests and fakes aside, so that
# a new source with texts is checked without being named anywhere. Words that are right
# but unknown to the dictionary (key names, capitals without their accents, English words)
# are listed in the word list, one a line; lines starting with # are comments. With -l,
# COURSE is the practice mode's word list: its comments (#) and the frequency class after
# each word are not text, and are left out.
#
#   sh tools/spellcheck.sh [-l] COURSE WORDLIST [FOLDER...]
set -u
LC_ALL=C.UTF-8
export LC_ALL
word_list=false
if [ "${1:-}" = -l ]; then
    word_list=true
    shift
fi
course=$1
words=$2
shift 2
here=$(dirname "$0")
if ! command -v hunspell >/dev/null 2>&1; then
    echo "hunspell is not installed: install the packages hunspell and hunspell-el (sh tools/test.sh does)" >&2
    exit 1
fi
if ! hunspell -D </dev/null 2>&1 | grep -q 'el_GR$'; then
    echo "hunspell has no el_GR dictionary: install the package hunspell-el (sh tools/test.sh does)" >&2
    exit 1
fi
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
grep -v '^#' "$words" | sed '/^$/d' | sort -u >"$tmp/known"
status=0
: >"$tmp/all"

# Adds the words of one text that hunspell does not know to the whole, and names those
# that the word list does not hold either.
check() {
    name=$1
    text=$2
    hunspell -d el_GR -i UTF-8 -l <"$text" >"$tmp/flagged" || {
        echo "hunspell failed on $name" >&2
        exit 1
    }
    sort -u "$tmp/flagged" >"$tmp/unknown"
    cat "$tmp/unknown" >>"$tmp/all"
    unknown=$(comm -23 "$tmp/unknown" "$tmp/known")
    if [ -n "$unknown" ]; then
        echo "Words of $name that hunspell (el_GR) does not know and $words does not list:"
        echo "$unknown" | sed 's/^/  /'
        status=1
    fi
}

if $word_list; then
    sed -e '/^#/d' -e 's/ [0-9]*$//' "$course" >"$tmp/course"
    check "$course" "$tmp/course"
else
    check "$course" "$course"
fi
texts=0
for folder in "$@"; do
    for source in "$folder"/*.cpp "$folder"/*.h; do
        case $source in *_test.cpp | *_fake.cpp | *_fake.h) continue ;; esac
        [ -f "$source" ] && grep -q 'u8".*"_cp737' "$source" || continue
        awk -f "$here/program_texts.awk" "$source" >"$tmp/texts"
        # A source whose literals are all keys (a drill table, a layout) has no text.
        grep -q '[^[:space:]]' "$tmp/texts" || continue
        texts=$((texts + 1))
        check "the texts of $source" "$tmp/texts"
    done
done
# Folders given, and no text found in them, is a search gone wrong.
if [ $# -gt 0 ] && [ $texts -eq 0 ]; then
    echo "no source in $* holds a text of the program" >&2
    status=1
fi

sort -u "$tmp/all" >"$tmp/needed"
unused=$(comm -13 "$tmp/needed" "$tmp/known")
if [ -n "$unused" ]; then
    echo "Words of $words that the texts no longer need (hunspell knows them, or no text has them):"
    echo "$unused" | sed 's/^/  /'
    status=1
fi
[ $status -eq 0 ] && echo "$course and the program's texts: every word is known"
exit $status
