// The sums of a practice line: what was typed aligned with the line, the errors, the
// accuracy, the keys missed most and the speed.
#pragma once

#include "drill/drill.h"

// The most characters of a line, and of what was typed, that are aligned: as many as a
// drill keeps.
constexpr int PRACTICE_MAX_KEYS = TYPED_BUFFER_SIZE - 1;
// The most keys missed most that are told.
constexpr int PRACTICE_MISSED_MOST = 3;

// One column of the alignment: the line's character and the typed one; 0 where one of
// them has none (a key missed, or a key too many).
struct practice_column {
    char expected;
    char typed;
};

// The columns of an alignment, in order.
struct practice_alignment {
    int count;
    practice_column column[2 * PRACTICE_MAX_KEYS];
};

// The alignment with the fewest changes (missed, extra or wrong keys) that turns the line
// into what was typed, into out; of equal ones, the one that keeps wrong keys in place.
// Of either text only the first PRACTICE_MAX_KEYS characters count.
void practice_align(const char* expected, const char* typed, practice_alignment* out);

// The figures of one line.
struct practice_score {
    int characters;  // of the line
    int right;       // typed as they stand in the line
    int errors;      // keys missed, too many or wrong
};
practice_score practice_count(const practice_alignment& alignment);
// Per cent of the line without errors, rounded, never below 0.
int practice_accuracy(int characters, int errors);

// A character of the line missed or typed wrong, and how often.
struct practice_miss {
    char key;
    int count;
};
// Up to PRACTICE_MISSED_MOST of the line's characters missed or typed wrong most often,
// the most first, into most; of equal counts, the one met first. Their number.
int practice_missed_most(const practice_alignment& alignment, practice_miss most[PRACTICE_MISSED_MOST]);
// Tenths of a word (five characters) a minute: the right characters over the time the
// line took to show at pace_tenths. An accented vowel takes two showings.
int practice_wpm_tenths(const char* line, int right, int pace_tenths);
