// The page of progress, from practice's choice: the latest days of practice as bars, the
// keyboard with each key's recent accuracy, each finger's accuracy, the commonest
// confusions and the keys that trouble the learner most, within the 80 x 25 grid.
#pragma once

#include "practice/coach.h"

// The key of the choice screen that opens the page (π in the Greek layout).
constexpr char PRACTICE_PROGRESS_KEY = 'p';
// The page's name, as the choice screen offers it.
constexpr const char* PRACTICE_PROGRESS_NAME = u8"Η πρόοδός σας"_cp737;

// Draws the page of the summary, with the keys that trouble the learner most among keys
// (an item's keys, cp737) marked, and waits for a key; Esc is given back, any other key
// returns to the choice as 0.
int practice_show_progress(const practice_summary& s, const char* keys);
