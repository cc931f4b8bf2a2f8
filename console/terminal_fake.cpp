#include "console/terminal_fake.h"

#include "platform/cp737.h"

std::string screen_text(int row, int from, int to) {
    std::string out;
    for (int c = from; c <= to; ++c) {
        char utf8[4];
        int n = utf8_encode(CP737_TO_UNICODE[con_read_cell(row, c) & 0xFF], utf8);
        out.append(utf8, n);
    }
    return out;
}

std::pair<int, int> cursor_position(const terminal_fake& t) {
    return {t.cursor / SCREEN_COLS + 1, t.cursor % SCREEN_COLS + 1};
}
