// Practice beyond the course: lines of real words with the keys of a chosen lesson, at a
// chosen pace, each followed by its marked errors and figures, kept between runs.
#pragma once

// What the command line asks of the practice mode.
struct practice_options {
    bool seeded = false;  // --seed N given: the same lines on every run
    unsigned long seed = 0;
};

// Reads the word list beside the lesson file, before anything is drawn; null when it is
// read, else the message for standard error, to be given once the terminal is back.
const char* practice_load();
// The practice mode on the attached console, with the word list read, until the user
// leaves with j or Esc; it returns with the cursor at the start of row 24.
void run_practice(const practice_options& options);
