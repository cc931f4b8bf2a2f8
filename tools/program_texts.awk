# Prints the texts that the program shows, read from its C++ sources: every u8"..."
# literal, adjacent literals joined into one text, escapes undone, format conversions
# blanked, and a word hyphenated at a line's end joined again.
#
# Left out: what is typed rather than read, which its declaration's name says. A drill
# text's name starts with "drill" or "demo"; the drill texts are made of the keys taught
# so far, so several hold made-up words and words misspelt on purpose, which the course
# pages name and spell right. A set of keys has a name that ends in "keys", "letters",
# "vowels", "lessons" (a key set for each lesson) or "choices" (the keys of each choice):
# keys, not words. Upper or lower case is all one. Left out too: the examples in a
# static_assert, and comments.
#
#   awk -f tools/program_texts.awk SOURCE...
function flush() {
    if (text != "") {
        gsub(/-\n/, "", text)
        print text
    }
    text = ""
}
FNR == 1 { flush() }
/^[ \t]*\/\// { next }
# The name a declaration at the start of a line gives, as in "const T name[N] = {".
/^[A-Za-z].*=/ {
    name = tolower(substr($0, 1, index($0, "=") - 1))
    sub(/\[[^]]*\][ \t]*$/, "", name)
    sub(/[ \t]+$/, "", name)
    sub(/.*[^a-z0-9_]/, "", name)
    if (name ~ /^(drill|demo)/ || name ~ /(keys|letters|vowels|lessons|choices)$/)
        skipping = 1
}
/^static_assert\(/ { skipping = 1 }
skipping {
    if ($0 ~ /;[ \t]*$/)
        skipping = 0
    next
}
{
    line = $0
    found = 0
    while (match(line, /u8"([^"\\]|\\.)*"/)) {
        gap = substr(line, 1, RSTART - 1)
        sub(/^_cp737/, "", gap)
        # Literals apart on one line, such as a table's entries, are texts of their own.
        if (gap !~ /^[ \t]*$/)
            flush()
        lit = substr(line, RSTART + 3, RLENGTH - 4)
        gsub(/\\n/, "\n", lit)
        gsub(/\\r/, "", lit)
        gsub(/\\"/, "\"", lit)
        gsub(/%[-0-9]*[a-z]/, " ", lit)
        text = text lit
        found = 1
        line = substr(line, RSTART + RLENGTH)
    }
    sub(/^_cp737/, "", line)
    # A text goes on in the next line's literal only when nothing follows this one's.
    if (!found || line !~ /^[ \t]*$/)
        flush()
}
END { flush() }
