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

// The Greek characters of code page 737: capitals and small letters, then omega and the
// accented letters.
constexpr unsigned char GREEK_FIRST = 0x80, GREEK_LAST = 0xAF;
constexpr unsigned char ACCENTED_FIRST = 0xE0, ACCENTED_LAST = 0xF0;

int latin_keys_of_greek(unsigned char c, char keys[2]) {
    char ch = static_cast<char>(c);
    if (!(c >= GREEK_FIRST && c <= GREEK_LAST) && !(c >= ACCENTED_FIRST && c <= ACCENTED_LAST))
        return 0;
    if (int letter = table_position(greek_letters, ch); letter >= 0) {
        keys[0] = latin_keys[letter];
        return 1;
    }
    if (int vowel = table_position(tonos_vowels, ch); vowel >= 0) {
        keys[0] = TONOS_KEY;
        keys[1] = latin_vowels[vowel];
        return 2;
    }
    keys[0] = ch;
    return 1;
}

key_code latin_layout_key(key_code k) {
    int letter = k <= 0xFF ? table_position(greek_letters, static_cast<char>(k)) : -1;
    return letter >= 0 ? static_cast<key_code>(static_cast<unsigned char>(latin_keys[letter])) : k;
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
