// What the end-to-end tests share: the keys as an xterm sends them, a sound server that is
// not there, the way into a drill, and folders that hold a copy of the program with or
// without its lesson file.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct pty_screen;

inline const std::string PGDN = "\x1b[6~";
inline const std::string PGUP = "\x1b[5~";
inline const std::string F1 = "\x1bOP";

// The environment entry of a sound server that does not answer, so the tone is the bell.
inline const std::string NO_SERVER = "PULSE_SERVER=unix:/nonexistent-tutr-server/pa.sock";

// Whether a wait status (of wait_exit or waitpid) is an exit with that code; if not, the
// failure says how the program ended.
::testing::AssertionResult exited_with(int wait_status, int code);
// Whether a wait status is an end by the signal sig; if not, the failure says how the
// program ended.
::testing::AssertionResult killed_by(int wait_status, int sig);

// From the menu, opens lesson 1 and starts the drill of its first page; returns once the
// box is on the screen (call it under ASSERT_NO_FATAL_FAILURE).
void start_first_drill(pty_screen& t);

// A new folder holding a copy of the program and, when with_lesson, of TUTR.TXT; returns
// the folder. A copy of the program finds no other lesson file beside itself.
std::string program_copy(bool with_lesson);
