// The conversion of typed keys to Greek text in cp737, key by key or a drill's text in
// place: each Latin key becomes the letter on it in the Greek layout, and the tonos key
// accents the next vowel.
#include "drill/convert.h"

#include "console/layout.h"

char greek_of_key(greek_typing* typing, char key) {
    if (typing->tonos_pending) {
        if (char vowel = layout_tonos_vowel_on(key)) {
            typing->tonos_pending = false;
            return vowel;
        }
        // A second semicolon keeps the tonos waiting; any other key is lost.
        typing->tonos_pending = key == LAYOUT_TONOS_KEY;
        return TONOS_FAILED;
    }
    if (key == LAYOUT_TONOS_KEY) {
        typing->tonos_pending = true;
        return 0;
    }
    char letter = layout_letter_on(key);
    return letter ? letter : key;
}

void greek_from_latin(char* text) {
    char* out = text;
    greek_typing typing;
    for (const char* in = text; *in; ++in)
        if (char c = greek_of_key(&typing, *in))
            *out++ = c;
    *out = 0;
}
