// The text console every mode draws on and reads from: the 80x25 grid of cells, the
// write position and the cursor, the keyboard's poll, waits and flush over the terminal
// binding, con_restore (the one function that puts Caps Lock and the terminal back),
// and the ending of the run by a signal that waits (each system's terminal binding ends
// the process).
#include "console/console.h"

#include "console/caps.h"
#include "console/terminal.h"
#include "platform/speech.h"

// The grid, row-major: character in the low byte, attribute in the high byte.
static std::uint16_t cells[SCREEN_CELLS];
// Cell index of the next character written.
static int write_pos;
// Cell index of the visible cursor.
static int cursor_pos;
// Attribute given to every cell written or cleared.
static std::uint8_t current_attr = 0x07;
// Set by the first operation that touches the grid or the cursor.
static bool video_initialised;
// Where the grid is shown and the keys come from.
static terminal_device* term;

void terminal_use(terminal_device* t) {
    term = t;
    for (auto& c : cells)
        c = 0x0720;
    write_pos = cursor_pos = 0;
    current_attr = 0x07;
    video_initialised = false;
}

terminal_device* current_terminal() { return term; }

// Switches the display to the 80 x 25 grid, blanked, on first use.
static void con_init_video() {
    if (video_initialised)
        return;
    for (auto& c : cells)
        c = 0x0720;
    if (term)
        term->start();
    write_pos = 0;
    video_initialised = true;
}

// Cell index of a position; positions off the screen are held to its edge, so that
// nothing outside the 2000 cells is ever touched.
static int cell_index(int row, int col) {
    row = row < 1 ? 1 : row > SCREEN_ROWS ? SCREEN_ROWS : row;
    col = col < 1 ? 1 : col > SCREEN_COLS ? SCREEN_COLS : col;
    return (row - 1) * SCREEN_COLS + (col - 1);
}

static void fill(int top, int left, int bottom, int right) {
    std::uint16_t blank = static_cast<std::uint16_t>(current_attr << 8 | 0x20);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            cells[cell_index(r, c)] = blank;
}

void con_clear_screen() {
    fill(1, 1, SCREEN_ROWS, SCREEN_COLS);
    con_goto_cursor(1, 1);
}

void con_clear_window(int top, int left, int bottom, int right) { fill(top, left, bottom, right); }

void con_goto(int row, int col) {
    con_init_video();
    write_pos = cell_index(row, col);
}

void con_goto_cursor(int row, int col) {
    con_goto(row, col);
    cursor_pos = write_pos;
}

void con_putc(int ch) {
    con_init_video();
    cells[write_pos] = static_cast<std::uint16_t>(current_attr << 8 | (ch & 0xFF));
    write_pos = (write_pos + 1) % SCREEN_CELLS;
}

void con_puts(const char* text) {
    for (; *text; ++text) {
        unsigned char b = static_cast<unsigned char>(*text);
        if (b == '\n') {
            con_init_video();
            write_pos = (write_pos / SCREEN_COLS + 1) % SCREEN_ROWS * SCREEN_COLS;
        } else if (b != '\r') {
            con_putc(b);
        }
    }
}

std::uint16_t con_read_cell(int row, int col) {
    con_init_video();
    return cells[cell_index(row, col)];
}

void con_set_attr(int attr) { current_attr = static_cast<std::uint8_t>(attr); }

int con_get_attr() { return current_attr; }

void con_get_pos(int* row, int* col) {
    *row = write_pos / SCREEN_COLS + 1;
    *col = write_pos % SCREEN_COLS + 1;
}

void con_show() {
    if (term && video_initialised)
        term->show(cells, cursor_pos);
}

void con_check_signal() {
    int sig = term ? term->pending_signal() : 0;
    if (sig == 0)
        return;
    con_restore();
    terminal_end_by_signal(sig);
}

key_code kbd_poll() {
    con_check_signal();
    con_show();
    key_code k = term ? term->next_key(false) : 0;
    con_check_signal();
    return k;
}

key_code kbd_wait() {
    con_check_signal();
    con_show();
    key_code k = 0;
    while (term && k == 0) {
        k = term->next_key(true);
        con_check_signal();
    }
    return k;
}

key_code kbd_wait_within(int ms) {
    con_check_signal();
    con_show();
    key_code k = term ? term->next_key_within(ms) : 0;
    con_check_signal();
    return k;
}

void kbd_flush() {
    if (term)
        term->discard_keys();
}

void con_bell() {
    con_show();
    if (term)
        term->sound_bell();
}

void con_restore() {
    speech_end();
    caps_restore();
    con_show();
    if (term)
        term->stop();
}
