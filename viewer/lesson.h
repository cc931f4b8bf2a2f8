// The lesson tables, and the page renderer that draws one page of the lesson file.
#pragma once

#include <cstdint>

#include "console/cp737.h"

// The section number of the menu page.
constexpr int MENU_SECTION = -1;
// Sections 0..8, in menu order.
constexpr int SECTION_COUNT = 9;
// Rows of drill_table.
constexpr int DRILL_COUNT = 23;
// The longest section has 12 pages.
constexpr int MAX_SECTION_PAGES = 12;

// The header replaces the title line's first nine characters with the title and a space.
constexpr int TITLE_LENGTH = 8;
// The header's text runs to this column, then the page indicator follows.
constexpr int HEADER_TEXT_LENGTH = 63;
// Longest title line that leaves room for the indicator in 80 characters.
constexpr int MAX_TITLE_LINE = 64;
// The page indicator at the end of the header, filled with the page and the page count.
constexpr const char* PAGE_INDICATOR = u8"ΣΕΛΙΔΑ %2d ΑΠΟ %2d"_cp737;
// The drill block after a page's second line: the first heading, the drill text, the
// second heading, the typed text, and the block's end.
constexpr const char* EXPECTED_HEADING = u8"\n'Επρεπε να γράψετε:\n"_cp737;
constexpr const char* TYPED_HEADING = u8"\n\nΓράψατε:\n"_cp737;
constexpr const char* BLOCK_END = "\n\n";
// The line counter counts the drill block as this many lines.
constexpr int BLOCK_LINES = 7;

// Entry 0 is the lesson file's name; entry k + 1 is the 8-character title of section k.
extern const char* const section_names[SECTION_COUNT + 1];
// The number of pages of each section.
extern const std::int16_t section_page_counts[SECTION_COUNT];

// A drill: it is started on (section, page) and shows its text one character at a time.
struct drill_entry {
    std::uint8_t section;
    std::uint8_t page;
    const char* text;
};
extern const drill_entry drill_table[DRILL_COUNT];

// The row of the drill started on (section, page), compared on their low bytes, or -1.
int find_drill(int section, int page);
// Moves the lesson file to the first line of page 1 of a section, or of the print block
// for SECTION_COUNT, counting form feeds from the start of the file.
void skip_to_section(int section);
// Removes every c from text, in place.
void strip_char(char* text, int c);
// Draws the page that the lesson file stands at, with header, drill block and footer for
// a section page; the file is left at the start of the next page.
void show_page(int section, int page, const char* typed);
