// Quiet around a loaded library's calls: standard error, which is the terminal the screen
// is drawn on, goes nowhere (such libraries report their troubles there), and SIGPIPE is
// held, since a library that writes to a socket that its service closed would end the run
// with it.
#pragma once

#include <signal.h>

// What quiet_end puts back.
struct library_quiet {
    int saved_stderr;
    sigset_t saved_mask;
};

// Sends standard error nowhere and holds SIGPIPE.
library_quiet quiet_begin();
// Puts standard error back, takes away a SIGPIPE raised meanwhile and lets the signal
// through again.
void quiet_end(const library_quiet& q);

// Sends standard error nowhere until stderr_back; the descriptor that stderr_back needs.
int stderr_away();
// Puts standard error back as stderr_away found it.
void stderr_back(int saved);
