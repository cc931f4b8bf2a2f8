// The start of a death test's child that ends the run: the program as it is while it
// runs, with the terminal taken over and Caps Lock found on, recorded and held off. The
// terminal says so on standard error when it is given back, so that the parent sees in
// what order the way out went; the Caps Lock fake is shared with the parent, which sees
// whether the child put it back.
#pragma once

#include <cstdio>

#include "console/caps_fake.h"
#include "console/console.h"
#include "console/terminal_fake.h"

// What the terminal writes on standard error when it is given back.
inline constexpr const char* TERMINAL_RESTORED = "[terminal restored]";

// In the parent, before the death test: a fresh shared fake with Caps Lock on.
inline caps_fake* death_test_caps() {
    caps_fake* caps = shared_caps_fake();
    caps->flags = CAPS_LOCK_FLAG;
    return caps;
}

// In the child: binds term and takes the grid into use, and binds caps (null for none),
// recorded and forced off as the program does at its start.
inline void death_test_start(terminal_fake& term, caps_fake* caps) {
    term.on_stop = [] { std::fputs(TERMINAL_RESTORED, stderr); };
    terminal_use(&term);
    con_goto(1, 1);
    caps_use(caps);
    caps_save();
    caps_force_off();
}
