# Prints the texts that the program shows, read from its C++ sources: every u8"..."
# literal, adjacent literals joined into one text, escapes undone, format conversions
# blanked, and a word hyphenated at a line's end joined again.
#
# Left out on purpose: the drill texts (drill_table and the demonstration's DEMO_TEXT).
# They are made of the keys taught so far, so several hold made-up words and words misspelt
# on purpose, which the course pages name and spell right. Left out too: the dialog's
# CHOICES, which are sets of keys, not words.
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
/drill_table\[DRILL_COUNT\] =|DEMO_TEXT =|CHOICES\[\] =/ { skipping = 1 }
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
