// The conversion of a drill's typed keys to Greek text in cp737, in place: each Latin key
// becomes the letter on it in the Greek layout, and the tonos key accents the next vowel.
#include "drill/convert.h"

#include "console/layout.h"

// What a tonos that finds no vowel to sit on leaves in the text.
constexpr char TONOS_FAILED = 'X';

void greek_from_latin(char* text) {
    char* out = text;
    bool tonos_pending = false;
    for (const char* in = text; *in; ++in) {
        char c = *in;
        if (tonos_pending) {
            if (char vowel = layout_tonos_vowel_on(c)) {
                *out++ = vowel;
                tonos_pending = false;
            } else {
                // A second semicolon keeps the tonos waiting; any other key is lost.
                *out++ = TONOS_FAILED;
                tonos_pending = c == LAYOUT_TONOS_KEY;
            }
        } else if (c == LAYOUT_TONOS_KEY) {
            tonos_pending = true;
        } else {
            char letter = layout_letter_on(c);
            *out++ = letter ? letter : c;
        }
    }
    *out = 0;
}
