// The drill table: which page starts which drill, and the drill's text.
#pragma once

#include <cstdint>

// Rows of drill_table.
constexpr int DRILL_COUNT = 23;

// A drill: it is started on (section, page) and shows its text one character at a time.
struct drill_entry {
    std::uint8_t section;
    std::uint8_t page;
    const char* text;
};
extern const drill_entry drill_table[DRILL_COUNT];

// The row of the drill started on (section, page), compared on their low bytes, or -1.
int find_drill(int section, int page);
