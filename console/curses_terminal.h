// The terminal binding for a real terminal, through ncursesw.
#pragma once

#include "console/terminal.h"

// The process's one real terminal.
terminal* curses_terminal();

// Puts the terminal's modes back from a signal handler or any other path out; safe to
// call more than once and from a signal handler.
void curses_emergency_restore();
