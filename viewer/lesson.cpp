#include "viewer/lesson.h"

#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/cp737.h"
#include "platform/textfile.h"
#include "viewer/lesson_file.h"

// The footer on row 25 of every section page.
constexpr const char* FOOTER = u8"Page Down: Επόμενη σελίδα  Page Up: Προηγούμενη σελίδα  F1: Επιστροφή στην αρχή"_cp737;
static_assert(text_length(FOOTER) == 79);

// The line being shown; byte 9 is set before each read to shape short title lines.
static char line_buffer[81];

// Reads characters until count form feeds have gone by.
static void skip_form_feeds(int count) {
    while (count > 0) {
        int c = file_getc(&lesson_file);
        if (c == FILE_END)
            fatal_error(FATAL_MESSAGE);
        if (c == 0x0C)
            --count;
    }
}

void skip_to_section(int section) {
    if (!file_rewind(&lesson_file))
        fatal_error(FATAL_MESSAGE);
    for (int i = 0; i < section; ++i)
        skip_form_feeds(section_page_counts[i]);
    // The menu page's page end; the line feed of that line must follow the last form feed.
    skip_form_feeds(1);
    if (file_getc(&lesson_file) != 0x0A)
        fatal_error(FATAL_MESSAGE);
}

void strip_char(char* text, int c) {
    while (*text) {
        if (*text == static_cast<char>(c))
            std::memmove(text, text + 1, std::strlen(text));
        else
            ++text;
    }
}

// Turns the title line in line_buffer into the header. A title line longer than the
// layout allows is cut, so that the header never exceeds 80 characters.
static void make_header(int section, int page) {
    std::memcpy(line_buffer, section_names[section + 1], TITLE_LENGTH);
    line_buffer[TITLE_LENGTH] = ' ';
    int n = static_cast<int>(std::strlen(line_buffer));
    if (n < HEADER_TEXT_LENGTH) {
        std::memset(line_buffer + n, ' ', HEADER_TEXT_LENGTH - n);
        n = HEADER_TEXT_LENGTH;
    } else if (n > MAX_TITLE_LINE) {
        n = MAX_TITLE_LINE;
    }
    std::snprintf(line_buffer + n, sizeof line_buffer - n, PAGE_INDICATOR, page, section_page_counts[section]);
}

void show_page(int section, int page, const char* typed) {
    con_clear_screen();
    for (int line = 1;;) {
        if (line == 3) {
            int d = find_drill(section, page - 1);
            if (d >= 0) {
                con_puts(EXPECTED_HEADING);
                con_puts(drill_table[d].text);
                con_puts(TYPED_HEADING);
                con_puts(typed);
                con_puts(BLOCK_END);
                line += BLOCK_LINES;
            }
        }
        line_buffer[9] = 0;
        if (file_gets(line_buffer, sizeof line_buffer, &lesson_file) == nullptr)
            fatal_error(FATAL_MESSAGE);
        strip_char(line_buffer, 0x0A);
        if (line_buffer[0] == 0x0C && line_buffer[1] == 0)
            break;
        if (section != MENU_SECTION && line == 1)
            make_header(section, page);
        con_puts(line_buffer);
        con_puts("\n");
        ++line;
    }
    if (section == MENU_SECTION)
        return;
    con_goto_cursor(25, 1);
    con_puts(FOOTER);
    con_goto_cursor(25, 80);
}
