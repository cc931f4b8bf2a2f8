// The parts that the device-error box and its help window share: the one dialog state, the
// saved screen area under them, the frame and the block writer. They call neither window.
#include "deverr/dialog_parts.h"

#include "console/console.h"
#include "platform/cp737.h"

dialog_state dialog;

// Frame characters (left, between, right) of the top row, the rows between and the
// bottom row.
static const char* const FRAME_ROWS[] = {u8"╔═╗"_cp737, u8"║ ║"_cp737, u8"╚═╝"_cp737};

unsigned dialog_text_row(unsigned code) { return code < ERROR_CODES ? code : GENERAL_FAILURE; }

void save_screen_area() {
    int i = 0;
    for (int row = SAVED_TOP; row <= SAVED_BOTTOM; ++row)
        for (int col = SAVED_LEFT; col <= SAVED_RIGHT; ++col)
            dialog.saved_screen_area[i++] = con_read_cell(row, col);
}

void restore_screen_area() {
    int i = 0;
    for (int row = SAVED_TOP; row <= SAVED_BOTTOM; ++row) {
        con_goto(row, SAVED_LEFT);
        for (int col = SAVED_LEFT; col <= SAVED_RIGHT; ++col, ++i) {
            con_set_attr(dialog.saved_screen_area[i] >> 8);
            con_putc(dialog.saved_screen_area[i] & 0xFF);
        }
    }
}

void draw_frame(int top, int left, int bottom, int right) {
    for (int row = top; row <= bottom; ++row) {
        int kind = row == top ? 0 : row == bottom ? 2 : 1;
        const char* parts = FRAME_ROWS[kind];
        con_goto(row, left);
        con_putc(static_cast<unsigned char>(parts[0]));
        if (kind != 1)
            for (int col = left + 1; col < right; ++col) {
                con_goto(row, col);
                con_putc(static_cast<unsigned char>(parts[1]));
            }
        con_goto(row, right);
        con_putc(static_cast<unsigned char>(parts[2]));
    }
}

void puts_block(const char* text) {
    int row, col;
    con_get_pos(&row, &col);
    for (; *text; ++text) {
        if (*text == '\n')
            con_goto(++row, col);
        else
            con_putc(static_cast<unsigned char>(*text));
    }
}
