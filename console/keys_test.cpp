#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The keys that bytes give, fed one at a time to a new decoder; with timeout, the escape
// delay then passes.
static std::vector<key_code> keys_of(const std::string& bytes, bool timeout = false,
                                     const key_string* terminal_keys = nullptr, int count = 0) {
    key_decoder d;
    d.terminal_keys = terminal_keys;
    d.terminal_key_count = count;
    std::vector<key_code> out;
    for (char c : bytes)
        if (key_code k = key_decode(&d, static_cast<unsigned char>(c)))
            out.push_back(k);
    if (timeout)
        if (key_code k = key_decode_timeout(&d))
            out.push_back(k);
    return out;
}

using keys = std::vector<key_code>;

TEST(Keys, KeysAndCharactersBecomePcKeyCodes) {
    struct {
        std::string bytes;
        keys want;
    } cases[] = {
        // Function and cursor keys in the forms of xterm, the console, rxvt and screen.
        {"\x1bOP", {KEY_F1}},          {"\x1b[11~", {KEY_F1}},        {"\x1b[[A", {KEY_F1}},
        {"\x1b[[E", {KEY_F5}},         {"\x1bOS", {KEY_F4}},          {"\x1b[21~", {KEY_F10}},
        {"\x1b[23~", {KEY_F11}},       {"\x1b[24~", {KEY_F12}},       {"\x1b[5~", {KEY_PGUP}},
        {"\x1b[6~", {KEY_PGDN}},       {"\x1b[H", {KEY_HOME_KEY}},    {"\x1bOH", {KEY_HOME_KEY}},
        {"\x1b[1~", {KEY_HOME_KEY}},   {"\x1b[7~", {KEY_HOME_KEY}},   {"\x1b[F", {KEY_END_KEY}},
        {"\x1b[4~", {KEY_END_KEY}},    {"\x1b[8~", {KEY_END_KEY}},    {"\x1b[A", {KEY_ARROW_UP}},
        {"\x1bOB", {KEY_ARROW_DOWN}},  {"\x1b[C", {KEY_ARROW_RIGHT}}, {"\x1bOD", {KEY_ARROW_LEFT}},
        {"\x1b[2~", {KEY_INSERT}},     {"\x1b[3~", {KEY_DELETE}},     {"\x1bOM", {KEY_RETURN}},
        // Characters and the control keys.
        {"a", {0x61}},              {"J", {0x4A}},              {";", {0x3B}},
        {"\r", {KEY_RETURN}},       {"\n", {KEY_RETURN}},       {"\x7f", {KEY_BKSP}},
        {"\x08", {KEY_BKSP}},       {"\t", {KEY_TAB}},          {"α", {0x98}},
        {"ρ", {0xA8}},              {"Ρ", {0x90}},              {"ς", {0xAA}},
        {"ώ", {0xE9}},              {"Ά", {0xEA}},              {"ϊ", {0xE4}},
        {"ΐ", {0xE4}},              {"ΰ", {0xE8}},              {"═", {0xCD}},
        // Characters outside the code page give nothing, and cost nothing else.
        {"éa", {0x61}},             {"中a", {0x61}},            {"😀a", {0x61}},
        {"\xef\xbf\xbf" "a", {0x61}},
        // Several keys in one read.
        {"ab\x1b[6~c", {0x61, 0x62, KEY_PGDN, 0x63}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys_of(c.bytes), c.want) << c.bytes;
}

// Escape sequences that are no key we know are dropped whole, never read as their letters.
TEST(Keys, UnknownEscapeSequencesAreDroppedWhole) {
    struct {
        std::string bytes;
        bool timeout;
        keys want;
    } cases[] = {
        {"\x1b", true, {KEY_ESCAPE}},                // a lone Escape
        {"\x1b\x1b", true, {KEY_ESCAPE, KEY_ESCAPE}},
        {"\x1b", false, {}},                          // still waiting for what follows
        {"\x1b" "f", false, {}},                      // Alt with a letter
        {"\x1b" "fa", false, {0x61}},
        {"\x1b" "h\x1b" "a\x1b" "R", false, {}},
        {"\x1b\r", false, {}},                        // Alt with Enter
        {"\x1bαb", false, {0x62}},                    // Alt with a Greek letter
        {"\x1b[?64;1c", false, {}},                   // a terminal's reply to a query
        {"\x1b[?64;1cc", false, {0x63}},
        {"\x1b[>1;4000;0c", false, {}},
        {"\x1b[24;80R", false, {}},                   // a cursor position report
        {"\x1b[1;5P", false, {}},                     // Ctrl-F1
        {"\x1b[1;2A", false, {}},                     // Shift-Up
        {"\x1b[200~", false, {}},                     // start of a paste
        {"\x1bO2P", false, {}},
        {"\x1b[", true, {}},                          // cut by the delay
        {"\x1b[" "a", false, {}},                     // a final byte ends it, unknown
        {"\x1b[12", true, {}},
        {"\x1b[\r", false, {KEY_RETURN}},             // cut by a control byte, which counts
        {"\x1b[1\x1b[6~", false, {KEY_PGDN}},           // cut by the next sequence
        {"\x1b[" + std::string(40, '1') + "~x", false, {0x78}},  // longer than the buffer
        {"\x1b[" + std::string(40, '1') + "P", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys_of(c.bytes, c.timeout), c.want) << c.bytes;
}

TEST(Keys, TheTerminalsOwnStringsComeFirst) {
    const key_string own[] = {{"\x1bOw", KEY_F1}, {"\x1b[6~", KEY_PGUP}};
    EXPECT_EQ(keys_of("\x1bOw\x1b[6~\x1b[5~", false, own, 2), (keys{KEY_F1, KEY_PGUP, KEY_PGUP}));
}

// A malformed UTF-8 byte costs only itself: the key after it acts at once.
TEST(Keys, AMalformedByteCostsOnlyItself) {
    // Every byte above ASCII, alone before a key (as an ISO-8859-7 terminal sends a Greek
    // letter): only the key comes through.
    for (int b = 0x80; b <= 0xFF; ++b) {
        EXPECT_EQ(keys_of(std::string(1, static_cast<char>(b)) + "a"), keys{0x61}) << b;
        EXPECT_EQ(keys_of(std::string(1, static_cast<char>(b)) + "\x1bOP"), keys{KEY_F1}) << b;
    }
    struct {
        std::string bytes;
        keys want;
    } cases[] = {
        {"\xc3" "α", {0x98}},                  // a lead cut by a whole character
        {"\xe6\x80" "a", {0x61}},               // two bytes of three
        {"\xf0\x9f\x98" "a", {0x61}},           // three bytes of four
        {"\xc0\xb1" "a", {0x61}},               // overlong, two bytes
        {"\xe0\x80\x80" "a", {0x61}},           // overlong, three bytes
        {"\xf0\x80\x80\x80" "a", {0x61}},       // overlong, four bytes
        {"\xed\xa0\x80" "a", {0x61}},           // a surrogate
        {"\xf4\x90\x80\x80" "a", {0x61}},       // past U+10FFFF
        {"\xf5\x80\x80\x80" "a", {0x61}},
        {"\xbf\xbf" "α", {0x98}},               // stray continuation bytes
        {"\xe1\xe2\xe3\xe4" "a", {0x61}},       // ISO-8859-7 text: αβγδ
        {"\xce\x1b[6~", {KEY_PGDN}},              // a lead cut by an escape sequence
        {"\xce" "\xce\xb1", {0x98}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys_of(c.bytes), c.want) << c.bytes;
    // 144 malformed bytes in a row hold nothing back.
    EXPECT_EQ(keys_of(std::string(144, '\xc3') + "j"), keys{0x6A});
}

TEST(Keys, ResetForgetsWhatWaited) {
    key_decoder d;
    key_decode(&d, '\x1b');
    key_decode(&d, '[');
    EXPECT_TRUE(key_decode_in_escape(&d));
    key_decode_reset(&d);
    EXPECT_FALSE(key_decode_in_escape(&d));
    EXPECT_EQ(key_decode(&d, 'c'), 0x63);
    key_decode(&d, 0xCE);
    key_decode_reset(&d);
    EXPECT_EQ(key_decode(&d, 0xB1), 0);
}
