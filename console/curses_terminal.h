// The terminal binding for a real terminal, through ncursesw.
#pragma once

#include "console/terminal.h"

// Why the tutor cannot run on the standard input and output and the terminal type that
// TERM names, as one line for the user; null when it can. Chooses the locale, and the
// terminal type to use in place of one that terminfo does not know. Draws nothing.
const char* curses_terminal_problem();

// The process's one real terminal.
terminal* curses_terminal();

// Puts the terminal's modes back from a signal handler or any other path out; safe to
// call more than once and from a signal handler.
void curses_emergency_restore();

// The 0-based terminal row that shows 0-based grid row r on a terminal of lines rows, or
// -1 when it is not shown: the last row shows the grid's last, the rows above its first.
int curses_shown_row(int r, int lines);

// Whether a locale whose codeset is named so can be used: UTF-8 itself, or ASCII, which
// says nothing of the terminal and is taken as UTF-8.
bool curses_codeset_usable(const char* codeset);
