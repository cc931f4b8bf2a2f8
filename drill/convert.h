// The conversion of typed keys to Greek text in code page 737: the Latin keys of the Greek
// layout (console/layout.h) become the letters on them, and the semicolon, the tonos dead
// key, puts its accent on the next vowel.
#pragma once

// Converts typed Latin keys to Greek in place; the result is never longer.
void greek_from_latin(char* text);
