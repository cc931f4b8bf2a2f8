// The conversion of typed keys to Greek text in code page 737: the Latin keys of the Greek
// layout (console/layout.h) become the letters on them, and the semicolon, the tonos dead
// key, puts its accent on the next vowel.
#pragma once

// What a tonos that finds no vowel to sit on leaves in the text.
constexpr char TONOS_FAILED = 'X';

// A conversion key by key: whether a tonos waits for its vowel.
struct greek_typing {
    bool tonos_pending = false;
};

// The character that one more typed Latin key adds to the text, or 0 when it adds none
// (a tonos that waits for its vowel, or a key that a failed tonos took).
char greek_of_key(greek_typing* typing, char key);
// Converts typed Latin keys to Greek in place; the result is never longer.
void greek_from_latin(char* text);
