#!/bin/sh
# Checks the spelling of the course, and of the texts the program shows (read from its
# sources by tools/program_texts.awk), with hunspell's Modern Greek dictionary. Words that
# are right but unknown to the dictionary (key names, capitals without their accents,
# English words) are listed in the word list, one a line; lines starting with # are
# comments.
#
#   sh tools/spellcheck.sh COURSE WORDLIST [SOURCE...]
set -u
LC_ALL=C.UTF-8
export LC_ALL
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

check "$course" "$course"
for source in "$@"; do
    awk -f "$here/program_texts.awk" "$source" >"$tmp/texts"
    # A file in the list without a text is a list gone stale.
    if ! grep -q '[^[:space:]]' "$tmp/texts"; then
        echo "$source holds no texts of the program: take it off the list of sources" >&2
        status=1
    fi
    check "the texts of $source" "$tmp/texts"
done

sort -u "$tmp/all" >"$tmp/needed"
unused=$(comm -13 "$tmp/needed" "$tmp/known")
if [ -n "$unused" ]; then
    echo "Words of $words that the texts no longer need (hunspell knows them, or no text has them):"
    echo "$unused" | sed 's/^/  /'
    status=1
fi
[ $status -eq 0 ] && echo "$course and the program's texts: every word is known"
exit $status
