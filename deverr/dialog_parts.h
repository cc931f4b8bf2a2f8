// The dialog's own parts, shared by the box (dialog.cpp) and its help window (help.cpp),
// defined in dialog_parts.cpp: the screen area under them, the frame, the block writer and
// the state that names the fault. Calls run one way: the box calls the help window, and
// both call these parts, which call neither.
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

// What the box and its help window share while a fault is shown: the box builds the
// device's words, both read them, both put back the cells under them.
struct dialog_state {
    // The words after "Πρόβλημα στο" that name the device of the current fault.
    char device_text[DEVICE_TEXT_SIZE];
    // The current fault is on a printer.
    bool device_is_printer;
    // The cells under the box and the help window, row after row from the top left.
    std::uint16_t saved_screen_area[SAVED_CELLS];
};
// The one dialog's state.
extern dialog_state dialog;

// Copies the saved rectangle of the screen into dialog.saved_screen_area.
void save_screen_area();
// Writes dialog.saved_screen_area back; leaves the attribute of its last cell and the
// write position behind the rectangle.
void restore_screen_area();
// Draws a double-line frame on a rectangle (inclusive corners); its inside stays.
void draw_frame(int top, int left, int bottom, int right);
// Writes a text from the write position; each line feed goes on at the column where it
// began, on the next row.
void puts_block(const char* text);
// The row of the text tables that shows an error code.
unsigned dialog_text_row(unsigned code);

// The help window for the fault that the dialog shows (deverr/help.cpp); returns after one
// key with the screen under the dialog put back.
void show_error_help(const device_fault& fault);
