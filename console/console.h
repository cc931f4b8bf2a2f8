// The text console: 25 rows of 80 cells with a write position apart from the visible
// cursor, one current attribute, and the keyboard as 16-bit key codes.
#pragma once

#include <cstdint>

// A key: 0 for none, the character byte for an ordinary key (Greek letters as cp737),
// the scan code times 256 for an extended key.
using key_code = std::uint16_t;

// Every key the program acts on or decodes, named once here. Where the terminal library
// has a macro of the same name (KEY_ENTER, KEY_BACKSPACE, KEY_UP, KEY_HOME, ...), the name
// is spelled apart.
constexpr key_code KEY_BKSP = 0x08;    // Backspace; the terminal's DEL comes as it too
constexpr key_code KEY_TAB = 0x09;
constexpr key_code KEY_RETURN = 0x0D;  // Enter
constexpr key_code KEY_ESCAPE = 0x1B;
constexpr key_code KEY_SPACE = 0x20;
constexpr key_code KEY_F1 = 0x3B00;
constexpr key_code KEY_F2 = 0x3C00;
constexpr key_code KEY_F3 = 0x3D00;
constexpr key_code KEY_F4 = 0x3E00;
constexpr key_code KEY_F5 = 0x3F00;
constexpr key_code KEY_F6 = 0x4000;
constexpr key_code KEY_F7 = 0x4100;
constexpr key_code KEY_F8 = 0x4200;
constexpr key_code KEY_F9 = 0x4300;
constexpr key_code KEY_F10 = 0x4400;
constexpr key_code KEY_F11 = 0x8500;
constexpr key_code KEY_F12 = 0x8600;
constexpr key_code KEY_HOME_KEY = 0x4700;
constexpr key_code KEY_ARROW_UP = 0x4800;
constexpr key_code KEY_PGUP = 0x4900;
constexpr key_code KEY_ARROW_LEFT = 0x4B00;
constexpr key_code KEY_ARROW_RIGHT = 0x4D00;
constexpr key_code KEY_END_KEY = 0x4F00;
constexpr key_code KEY_ARROW_DOWN = 0x5000;
constexpr key_code KEY_PGDN = 0x5100;
constexpr key_code KEY_INSERT = 0x5200;
constexpr key_code KEY_DELETE = 0x5300;

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_CELLS = SCREEN_ROWS * SCREEN_COLS;

// Every cell becomes a space with the current attribute; write position and cursor go
// to row 1, column 1.
void con_clear_screen();
// Blanks a rectangle (inclusive corners); write position and cursor stay.
void con_clear_window(int top, int left, int bottom, int right);
// Moves the write position; the cursor stays.
void con_goto(int row, int col);
// Moves the write position and the visible cursor.
void con_goto_cursor(int row, int col);
// Writes one cell at the write position and advances it; no character is interpreted.
void con_putc(int ch);
// Writes a text: line feed goes to column 1 of the next row, carriage return is ignored.
void con_puts(const char* text);
// The cell at (row, col): character in the low byte, attribute in the high byte.
std::uint16_t con_read_cell(int row, int col);
// Sets the attribute of the cells written from now on.
void con_set_attr(int attr);
// The current attribute.
int con_get_attr();
// The write position as 1-based row and column.
void con_get_pos(int* row, int* col);

// A key if one is waiting, else 0.
key_code kbd_poll();
// Waits for a key; never 0.
key_code kbd_wait();
// Waits at most ms for a key, sleeping on the terminal; 0 when none came in time.
key_code kbd_wait_within(int ms);
// Discards every key typed ahead.
void kbd_flush();

// Brings the terminal up to date with the grid; called before every wait.
void con_show();
// Rings the terminal bell.
void con_bell();
// Every way out of the run comes here (the menu's and practice's j through main, a fatal
// error, the clock, a signal): Caps Lock is put back as it was recorded, the grid is shown
// a last time and the terminal given back; the speech, if any, stops.
void con_restore();
// Ends the run when a terminating signal waits: con_restore, then the signal ends the
// process as its default would. The key waits call it; so does
// every other wait that a user may want to interrupt.
void con_check_signal();
