// The alignment of what was typed with the text it was meant to be: which keys were
// right, wrong, missed or one too many. The practice mode's figures and the reading of a
// drill's result aloud both stand on it.
#pragma once

#include "drill/drill.h"

// The most characters of a text, and of what was typed, that are aligned: as many as a
// drill keeps.
constexpr int ALIGN_MAX_KEYS = TYPED_BUFFER_SIZE - 1;

// One column of the alignment: the text's character and the typed one; 0 where one of
// them has none (a key missed, or a key too many).
struct align_column {
    char expected;
    char typed;
};

// The columns of an alignment, in order.
struct key_alignment {
    int count;
    align_column column[2 * ALIGN_MAX_KEYS];
};

// The alignment with the fewest changes (missed, extra or wrong keys) that turns the text
// into what was typed, into out; of equal ones, the one that keeps wrong keys in place.
// Of either text only the first ALIGN_MAX_KEYS characters count.
void align_keys(const char* expected, const char* typed, key_alignment* out);

// The stretch of a text, from its start, that what was typed stands for: the characters
// of the text that align with it with the fewest changes, of equal ones the longest.
int align_typed_stretch(const char* text, const char* typed);
