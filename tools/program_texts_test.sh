#!/bin/sh
# Tests tools/program_texts.awk on a small source: joined literals and hyphenated words,
# table entries apart, escapes and formats, and the drill texts, key sets, keyboard layout
# static_assert examples and comments left out, by their names, while a name that only holds a
# word of them stays in.
#
#   sh tools/program_texts_test.sh
set -u
LC_ALL=C.UTF-8
export LC_ALL
here=$(dirname "$0")
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/source.cpp" <<'SOURCE'
constexpr const char* HELP =
    u8"Η δισκέτα είναι προστατευ-\n"
    u8"μένη, \"λέει\" το σύστημα.\r"_cp737;
const char* const NAMES[] = {u8"ΠΡΩΤΟ"_cp737, u8"ΔΕΥΤΕΡΟ"_cp737};
constexpr const char* HEADER = u8"Πρόβλημα στο%s, κατά την %2d."_cp737;
const drill_entry drill_table[DRILL_COUNT] = {
    {1, 1, u8"ζβήνω ζμήνος"_cp737},
};
constexpr const char* DEMO_TEXT = u8"αβγδ "_cp737;
static const choice CHOICES[] = {
    {u8"RrΡρ"_cp737, 'R', 1},
};
const practice_lesson practice_lessons[PRACTICE_LESSONS] = {
    {1, u8"φξγηδκ"_cp737},
};
inline constexpr const char* latin_keys = u8"abgdezhuiklmnjoprstyfxcvw"_cp737;
inline constexpr const char* tonos_vowels = u8"άέήίόύώ"_cp737;
static_assert(text_length(u8"Πρόβλημα"_cp737) == 8);
// u8"..."_cp737 is the literal in code page 737.
constexpr const char* ALL_LETTERS_NAME = u8"Όλα τα γράμματα"_cp737;
constexpr const char* LAST = u8"Τέλος"_cp737;
SOURCE
printf '%s\n' "Η δισκέτα είναι προστατευμένη, \"λέει\" το σύστημα." "ΠΡΩΤΟ" "ΔΕΥΤΕΡΟ" \
    "Πρόβλημα στο , κατά την  ." "Όλα τα γράμματα" "Τέλος" >"$tmp/expected"
awk -f "$here/program_texts.awk" "$tmp/source.cpp" >"$tmp/found"
if ! cmp -s "$tmp/expected" "$tmp/found"; then
    echo "program_texts.awk gave other texts than expected:"
    diff "$tmp/expected" "$tmp/found"
    exit 1
fi
echo "program_texts.awk: every text as expected"
