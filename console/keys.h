// Decoding of the bytes a terminal sends for keystrokes into key codes: UTF-8 characters
// and escape sequences, byte by byte, with no input of its own.
#pragma once

#include "console/console.h"

// The bytes one terminal sends for a key, and the key they stand for.
struct key_string {
    const char* bytes;
    key_code key;
};

// Longest escape sequence kept for matching; longer ones are dropped whole.
constexpr int KEY_SEQUENCE_MAX = 16;

// What the decoder holds between bytes.
struct key_decoder {
    // The terminal's own key strings, looked up before the common ones; may be null.
    const key_string* terminal_keys = nullptr;
    int terminal_key_count = 0;
    // The escape sequence so far (from its ESC), and whether it grew past the buffer.
    unsigned char sequence[KEY_SEQUENCE_MAX];
    int sequence_length = 0;
    bool sequence_overflow = false;
    // The UTF-8 character so far: its code point, the bytes still missing, and the range
    // its next byte must lie in.
    char32_t code_point = 0;
    int utf8_missing = 0;
    unsigned char next_low = 0x80, next_high = 0xBF;
    // The character being decoded follows an ESC (Alt with a character): it is dropped.
    bool drop_character = false;
};

// Feeds the next byte from the terminal; the key it completes, or 0 when it completes
// none. A malformed byte costs only itself; an escape sequence that is not a key is dropped
// whole.
key_code key_decode(key_decoder* d, unsigned char byte);
// No byte followed within the escape delay: a lone ESC becomes the Escape key, a cut
// escape sequence is dropped; 0 when nothing was waiting.
key_code key_decode_timeout(key_decoder* d);
// Whether an ESC or escape sequence waits for its end, so that a timeout matters.
bool key_decode_in_escape(const key_decoder* d);
// Forgets whatever was waiting, keeping the terminal's key strings.
void key_decode_reset(key_decoder* d);
