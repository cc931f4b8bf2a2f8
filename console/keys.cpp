#include "console/keys.h"

#include <curses.h>

#include "console/cp737.h"

// The extended keys: terminal library code, PC scan code.
static const struct {
    int curses_key;
    int scan_code;
} EXTENDED_KEYS[] = {
    {KEY_F(1), 0x3B},  {KEY_F(2), 0x3C},  {KEY_F(3), 0x3D}, {KEY_F(4), 0x3E},
    {KEY_F(5), 0x3F},  {KEY_F(6), 0x40},  {KEY_F(7), 0x41}, {KEY_F(8), 0x42},
    {KEY_F(9), 0x43},  {KEY_F(10), 0x44}, {KEY_F(11), 0x85}, {KEY_F(12), 0x86},
    {KEY_HOME, 0x47},  {KEY_UP, 0x48},    {KEY_PPAGE, 0x49}, {KEY_LEFT, 0x4B},
    {KEY_RIGHT, 0x4D}, {KEY_END, 0x4F},   {KEY_DOWN, 0x50},  {KEY_NPAGE, 0x51},
    {KEY_IC, 0x52},    {KEY_DC, 0x53},
};

key_code key_from_terminal(bool is_function_key, unsigned ch) {
    if (is_function_key) {
        if (ch == KEY_ENTER)
            return 0x0D;
        if (ch == KEY_BACKSPACE)
            return 0x08;
        for (const auto& k : EXTENDED_KEYS)
            if (static_cast<unsigned>(k.curses_key) == ch)
                return static_cast<key_code>(k.scan_code << 8);
        return 0;
    }
    if (ch == '\n' || ch == '\r')
        return 0x0D;
    if (ch == 0x7F)
        return 0x08;
    int b = cp737_from_unicode(ch);
    return b < 0 ? 0 : static_cast<key_code>(b);
}
