#include "drill/convert.h"

#include <cstring>

// The dead key that puts a tonos on the next vowel.
constexpr char TONOS_KEY = ';';
// What a tonos that finds no vowel to sit on leaves in the text.
constexpr char TONOS_FAILED = 'X';

// Position of byte c in table, or -1; the terminating NUL is never matched.
static int table_position(const char* table, char c) {
    if (c == 0)
        return -1;
    const char* at = std::strchr(table, c);
    return at ? static_cast<int>(at - table) : -1;
}

void greek_from_latin(char* text) {
    char* out = text;
    bool tonos_pending = false;
    for (const char* in = text; *in; ++in) {
        char c = *in;
        if (tonos_pending) {
            int vowel = table_position(latin_vowels, c);
            if (vowel >= 0) {
                *out++ = tonos_vowels[vowel];
                tonos_pending = false;
            } else {
                // A second semicolon keeps the tonos waiting; any other key is lost.
                *out++ = TONOS_FAILED;
                tonos_pending = c == TONOS_KEY;
            }
        } else if (c == TONOS_KEY) {
            tonos_pending = true;
        } else {
            int letter = table_position(latin_keys, c);
            *out++ = letter >= 0 ? greek_letters[letter] : c;
        }
    }
    *out = 0;
}

char plain_vowel(char c) {
    int vowel = table_position(tonos_vowels, c);
    return vowel >= 0 ? plain_vowels[vowel] : c;
}

bool is_tonos_vowel(char c) { return table_position(tonos_vowels, c) >= 0; }
