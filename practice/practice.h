// Practice beyond the course: lines of real words with the keys of a chosen lesson, at a
// chosen pace or at the learner's own, each followed by its marked errors and figures,
// kept between runs.
#pragma once

// How practice is started, from the command line or the menu.
struct practice_options {
    bool seeded = false;  // --seed N given: the same lines on every run
    unsigned long seed = 0;
    bool from_menu = false;  // entered from the course's menu, to which j goes back
};

// Reads the word list beside the lesson file, before anything is drawn; null when it is
// read (or was already), else the message for standard error.
const char* practice_load();
// Says on the course's menu that practice cannot start, its word list unread.
void practice_tell_unavailable();
// The practice mode on the attached console, with the word list read, until the user
// leaves with j or Esc; it returns with the cursor at the start of row 24.
void run_practice(const practice_options& options);
