// The dialog's own parts, shared by the box and its help window: the screen area under
// them, the frame, the block writer and the texts that name the fault.
#pragma once

#include <cstdint>

#include "platform/fault.h"

// The rectangle saved under the box, rows 4 to 20 and columns 4 to 75; the help window
// covers it exactly.
constexpr int SAVED_TOP = 4, SAVED_LEFT = 4, SAVED_BOTTOM = 20, SAVED_RIGHT = 75;
constexpr int SAVED_CELLS = (SAVED_BOTTOM - SAVED_TOP + 1) * (SAVED_RIGHT - SAVED_LEFT + 1);
static_assert(SAVED_CELLS == 1224);

// Error codes that have texts of their own; the others are shown as a general failure.
constexpr unsigned ERROR_CODES = 16;
constexpr unsigned GENERAL_FAILURE = 12;
// Room for the longest device text, the drive text, and its terminator.
constexpr int DEVICE_TEXT_SIZE = 18;

// The words after "Πρόβλημα στο" that name the device of the current fault.
extern char device_text[DEVICE_TEXT_SIZE];
// The current fault is on a printer.
extern bool device_is_printer;
// The cells under the box and the help window, row after row from the top left.
extern std::uint16_t saved_screen_area[SAVED_CELLS];

// Copies the saved rectangle of the screen into saved_screen_area.
void save_screen_area();
// Writes saved_screen_area back; leaves the attribute of its last cell and the write
// position behind the rectangle.
void restore_screen_area();
// Draws a double-line frame on a rectangle (inclusive corners); its inside stays.
void draw_frame(int top, int left, int bottom, int right);
// Writes a text from the write position; each line feed goes on at the column where it
// began, on the next row.
void puts_block(const char* text);
// The help window for the fault that the dialog shows; returns after one key with the
// screen under the dialog put back.
void show_error_help(const device_fault& fault);
// The row of the text tables that shows an error code.
unsigned dialog_text_row(unsigned code);
