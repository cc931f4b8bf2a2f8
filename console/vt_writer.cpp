// The VT writer: a frame of the grid's changed cells as cursor moves, SGR attributes and
// UTF-8 characters, by the small-window rule, and the bytes that give the display back.
#include "console/vt_writer.h"

#include <cstdio>
#include <cstring>

#include "console/terminal.h"
#include "platform/cp737.h"

// The ANSI colour numbers of the PC's colours 0..7.
static const int PC_TO_ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The attribute bits of intensity and blink.
constexpr std::uint8_t ATTR_BRIGHT = 0x08;
constexpr std::uint8_t ATTR_BLINK = 0x80;

// Sequences of the frame: hide and show the cursor, clear the display.
constexpr const char* HIDE_CURSOR = "\x1b[?25l";
constexpr const char* SHOW_CURSOR = "\x1b[?25h";
constexpr const char* CLEAR_DISPLAY = "\x1b[0m\x1b[2J";

std::size_t vt_attribute(std::uint8_t attr, char* out) {
    int fg = attr & 7, bg = (attr >> 4) & 7;
    std::size_t n = static_cast<std::size_t>(std::snprintf(out, 32, "\x1b[0%s%s", attr & ATTR_BRIGHT ? ";1" : "",
                                                           attr & ATTR_BLINK ? ";5" : ""));
    if (fg == 0 && bg == 7)
        n += static_cast<std::size_t>(std::snprintf(out + n, 32 - n, ";7"));
    else if (fg != 7 || bg != 0)
        n += static_cast<std::size_t>(
            std::snprintf(out + n, 32 - n, ";3%d;4%d", PC_TO_ANSI_COLOUR[fg], PC_TO_ANSI_COLOUR[bg]));
    n += static_cast<std::size_t>(std::snprintf(out + n, 32 - n, "m"));
    return n;
}

// Appends a text to out at n; the new length.
static std::size_t put(char* out, std::size_t n, const char* text) {
    std::size_t len = std::strlen(text);
    std::memcpy(out + n, text, len);
    return n + len;
}

// Appends the move to 0-based row and column.
static std::size_t move_to(char* out, std::size_t n, int row, int col) {
    return n + static_cast<std::size_t>(std::snprintf(out + n, 16, "\x1b[%d;%dH", row + 1, col + 1));
}

std::size_t vt_frame(vt_display* d, const std::uint16_t* cells, int cursor, int height, int width, char* out) {
    std::size_t n = put(out, 0, HIDE_CURSOR);
    if (!d->valid)
        n = put(out, n, CLEAR_DISPLAY);
    int cols = width < SCREEN_COLS ? width : SCREEN_COLS;
    // Where the display's cursor stands after the last character written, and the
    // attribute in force; -1 when not known.
    int at_row = -1, at_col = -1, attr = -1;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        int row = terminal_shown_row(r, height);
        if (row < 0)
            continue;
        for (int c = 0; c < cols; ++c) {
            int i = r * SCREEN_COLS + c;
            if (d->valid && d->shown[i] == cells[i])
                continue;
            d->shown[i] = cells[i];
            if (row != at_row || c != at_col)
                n = move_to(out, n, row, c);
            if (int a = cells[i] >> 8; a != attr) {
                n += vt_attribute(static_cast<std::uint8_t>(a), out + n);
                attr = a;
            }
            n += static_cast<std::size_t>(utf8_encode(CP737_TO_UNICODE[cells[i] & 0xFF], out + n));
            // A character in the last column leaves the cursor there, waiting to wrap.
            at_row = row;
            at_col = c + 1 < width ? c + 1 : -1;
        }
    }
    d->valid = true;
    // A cursor on a row that is not shown stands on the nearest row above it.
    int cr = terminal_shown_row(cursor / SCREEN_COLS, height), cc = cursor % SCREEN_COLS;
    if (cr < 0)
        cr = height >= 2 ? height - 2 : 0;
    n = move_to(out, n, cr, cc < cols ? cc : cols - 1);
    return put(out, n, SHOW_CURSOR);
}

std::size_t vt_reset(char* out) {
    std::size_t n = put(out, 0, "\x1b[0m");
    return put(out, n, SHOW_CURSOR);
}
