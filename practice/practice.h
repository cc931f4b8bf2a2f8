// Practice beyond the course: lines of real words with the keys of a chosen lesson, at a
// chosen pace, each followed by its marked errors and figures, kept between runs.
#pragma once

// What the command line asks of the practice mode.
struct practice_options {
    bool wanted = false;     // --practice or -p
    bool seeded = false;     // --seed N given
    unsigned long seed = 0;
};

// Reads --practice, -p and --seed N among the arguments; false when --seed has no whole
// number after it.
bool practice_arguments(int argc, char** argv, practice_options* out);
// The practice mode on the attached console, until the user leaves with j or Esc.
[[noreturn]] void run_practice(const practice_options& options);
