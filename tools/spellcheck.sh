#!/bin/sh
# Checks the spelling of the course with hunspell's Modern Greek dictionary. Words that are
# right but unknown to the dictionary (drill texts, key names, English words) are listed in
# the word list, one a line; lines starting with # are comments.
#
#   sh tools/spellcheck.sh COURSE WORDLIST
set -u
LC_ALL=C.UTF-8
export LC_ALL
course=$1
words=$2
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
hunspell -d el_GR -i UTF-8 -l <"$course" >"$tmp/flagged" || {
    echo "hunspell failed on $course" >&2
    exit 1
}
sort -u "$tmp/flagged" >"$tmp/unknown"
status=0
unknown=$(comm -23 "$tmp/unknown" "$tmp/known")
if [ -n "$unknown" ]; then
    echo "Words of $course that hunspell (el_GR) does not know and $words does not list:"
    echo "$unknown" | sed 's/^/  /'
    status=1
fi
unused=$(comm -13 "$tmp/unknown" "$tmp/known")
if [ -n "$unused" ]; then
    echo "Words of $words that the course no longer needs (hunspell knows them, or the course has none):"
    echo "$unused" | sed 's/^/  /'
    status=1
fi
[ $status -eq 0 ] && echo "$course: every word is known"
exit $status
