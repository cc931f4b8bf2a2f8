#include "console/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

TEST(Keys, TerminalKeysBecomePcKeyCodes) {
    struct {
        bool function_key;
        unsigned ch;
        key_code want;
    } cases[] = {
        {true, static_cast<unsigned>(KEY_F(1)), 0x3B00},   {true, static_cast<unsigned>(KEY_F(10)), 0x4400},
        {true, static_cast<unsigned>(KEY_F(11)), 0x8500},  {true, static_cast<unsigned>(KEY_F(12)), 0x8600},
        {true, KEY_HOME, 0x4700},  {true, KEY_UP, 0x4800},    {true, KEY_PPAGE, 0x4900},
        {true, KEY_LEFT, 0x4B00},  {true, KEY_RIGHT, 0x4D00}, {true, KEY_END, 0x4F00},
        {true, KEY_DOWN, 0x5000},  {true, KEY_NPAGE, 0x5100}, {true, KEY_IC, 0x5200},
        {true, KEY_DC, 0x5300},    {true, KEY_ENTER, 0x0D},   {true, KEY_BACKSPACE, 0x08},
        {true, KEY_RESIZE, 0},     {true, KEY_MOUSE, 0},
        {false, 'a', 0x61},        {false, 'J', 0x4A},        {false, ';', 0x3B},
        {false, '\r', 0x0D},       {false, '\n', 0x0D},       {false, 0x7F, 0x08},
        {false, 0x08, 0x08},       {false, '\t', 0x09},       {false, 0x1B, 0x1B},
        {false, U'α', 0x98},       {false, U'ρ', 0xA8},       {false, U'Ρ', 0x90},
        {false, U'ς', 0xAA},       {false, U'ώ', 0xE9},       {false, U'Ά', 0xEA},
        {false, U'ϊ', 0xE4},       {false, U'é', 0},          {false, U'ΐ', 0},
        {false, U'中', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_from_terminal(c.function_key, c.ch), c.want) << c.function_key << " " << c.ch;
}
