#include "console/keys.h"

#include <cstring>

#include "platform/cp737.h"

// The byte that starts an escape sequence, and alone is the Escape key.
constexpr unsigned char ESC = KEY_ESCAPE;

// The sequences that terminals commonly send, in both the cursor-key modes: bytes, key.
static const key_string COMMON_KEYS[] = {
    {"\x1b[A", KEY_ARROW_UP},    {"\x1b[B", KEY_ARROW_DOWN},  {"\x1b[C", KEY_ARROW_RIGHT}, {"\x1b[D", KEY_ARROW_LEFT},
    {"\x1b[H", KEY_HOME_KEY},    {"\x1b[F", KEY_END_KEY},     {"\x1bOA", KEY_ARROW_UP},    {"\x1bOB", KEY_ARROW_DOWN},
    {"\x1bOC", KEY_ARROW_RIGHT}, {"\x1bOD", KEY_ARROW_LEFT},  {"\x1bOH", KEY_HOME_KEY},    {"\x1bOF", KEY_END_KEY},
    {"\x1b[1~", KEY_HOME_KEY},   {"\x1b[2~", KEY_INSERT},     {"\x1b[3~", KEY_DELETE},     {"\x1b[4~", KEY_END_KEY},
    {"\x1b[5~", KEY_PGUP},       {"\x1b[6~", KEY_PGDN},       {"\x1b[7~", KEY_HOME_KEY},   {"\x1b[8~", KEY_END_KEY},
    {"\x1bOP", KEY_F1},          {"\x1bOQ", KEY_F2},          {"\x1bOR", KEY_F3},          {"\x1bOS", KEY_F4},
    {"\x1b[11~", KEY_F1},        {"\x1b[12~", KEY_F2},        {"\x1b[13~", KEY_F3},        {"\x1b[14~", KEY_F4},
    {"\x1b[15~", KEY_F5},        {"\x1b[17~", KEY_F6},        {"\x1b[18~", KEY_F7},        {"\x1b[19~", KEY_F8},
    {"\x1b[20~", KEY_F9},        {"\x1b[21~", KEY_F10},       {"\x1b[23~", KEY_F11},       {"\x1b[24~", KEY_F12},
    {"\x1b[[A", KEY_F1},         {"\x1b[[B", KEY_F2},         {"\x1b[[C", KEY_F3},         {"\x1b[[D", KEY_F4},
    {"\x1b[[E", KEY_F5},         {"\x1bOM", KEY_RETURN},
};

// The key of a complete escape sequence, or 0 when it is none that we know.
static key_code sequence_key(const key_decoder* d) {
    if (d->sequence_overflow)
        return 0;
    std::size_t n = static_cast<std::size_t>(d->sequence_length);
    auto same = [&](const char* s) { return std::strlen(s) == n && std::memcmp(s, d->sequence, n) == 0; };
    for (int i = 0; i < d->terminal_key_count; ++i)
        if (d->terminal_keys[i].bytes && same(d->terminal_keys[i].bytes))
            return d->terminal_keys[i].key;
    for (const auto& k : COMMON_KEYS)
        if (same(k.bytes))
            return k.key;
    return 0;
}

static void end_sequence(key_decoder* d) {
    d->sequence_length = 0;
    d->sequence_overflow = false;
}

static void append(key_decoder* d, unsigned char b) {
    if (d->sequence_length < KEY_SEQUENCE_MAX)
        d->sequence[d->sequence_length++] = b;
    else
        d->sequence_overflow = true;
}

// The key of a whole character.
static key_code character_key(key_decoder* d, char32_t cp) {
    if (d->drop_character) {
        d->drop_character = false;
        return 0;
    }
    if (cp == '\n' || cp == '\r')
        return KEY_RETURN;
    if (cp == 0x7F)
        return KEY_BKSP;
    // The code page has no letters with both dialytika and tonos: they come as their
    // dialytika form.
    if (cp == U'ΐ')
        cp = U'ϊ';
    if (cp == U'ΰ')
        cp = U'ϋ';
    int b = cp737_from_unicode(cp);
    return b < 0 ? 0 : static_cast<key_code>(b);
}

// A byte outside an escape sequence.
static key_code plain_byte(key_decoder* d, unsigned char b) {
    if (d->utf8_missing > 0) {
        if (b >= d->next_low && b <= d->next_high) {
            d->code_point = d->code_point << 6 | (b & 0x3F);
            d->next_low = 0x80;
            d->next_high = 0xBF;
            if (--d->utf8_missing == 0)
                return character_key(d, d->code_point);
            return 0;
        }
        // The character was cut: what came of it is dropped, and this byte starts anew.
        d->utf8_missing = 0;
        d->drop_character = false;
    }
    if (b == ESC) {
        d->drop_character = false;
        append(d, b);
        return 0;
    }
    if (b < 0x80)
        return character_key(d, b);
    // The lead bytes of well-formed UTF-8: the count of bytes that follow, the range of
    // the first of them.
    int missing;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
        missing = 1;
    else if (b >= 0xE0 && b <= 0xEF)
        missing = 2, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    else if (b >= 0xF0 && b <= 0xF4)
        missing = 3, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    else {
        // A stray continuation byte, an overlong lead or a byte UTF-8 never uses.
        d->drop_character = false;
        return 0;
    }
    d->code_point = b & (0x3F >> missing);
    d->utf8_missing = missing;
    d->next_low = low;
    d->next_high = high;
    return 0;
}

// A byte after an ESC.
static key_code escape_byte(key_decoder* d, unsigned char b) {
    if (d->sequence_length == 1) {
        if (b == '[' || b == 'O') {
            append(d, b);
            return 0;
        }
        if (b == ESC)
            return KEY_ESCAPE;  // the first ESC was the Escape key; the second waits
        end_sequence(d);
        if (b >= 0x80) {
            // Alt with a character that takes more bytes: the whole character goes.
            d->drop_character = true;
            return plain_byte(d, b);
        }
        return 0;  // Alt with a key
    }
    // The console's function keys are ESC [ [ and one letter.
    bool console_key = d->sequence_length == 2 && d->sequence[1] == '[' && b == '[';
    if (console_key || (b >= 0x20 && b <= 0x3F)) {
        append(d, b);
        return 0;
    }
    if (b >= 0x40 && b <= 0x7E) {
        append(d, b);
        key_code k = sequence_key(d);
        end_sequence(d);
        return k;
    }
    // A byte that no sequence holds cuts it: the sequence is dropped, the byte counts.
    end_sequence(d);
    return plain_byte(d, b);
}

key_code key_decode(key_decoder* d, unsigned char byte) {
    if (d->sequence_length > 0)
        return escape_byte(d, byte);
    return plain_byte(d, byte);
}

key_code key_decode_timeout(key_decoder* d) {
    if (d->sequence_length == 0)
        return 0;
    bool lone = d->sequence_length == 1;
    end_sequence(d);
    return lone ? KEY_ESCAPE : 0;
}

bool key_decode_in_escape(const key_decoder* d) { return d->sequence_length > 0; }

void key_decode_reset(key_decoder* d) {
    const key_string* keys = d->terminal_keys;
    int count = d->terminal_key_count;
    *d = key_decoder{};
    d->terminal_keys = keys;
    d->terminal_key_count = count;
}
