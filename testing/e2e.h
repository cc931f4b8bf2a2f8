// What the end-to-end tests share: the keys as an xterm sends them, and folders that
// hold a copy of the program with or without its lesson file.
#pragma once

#include <string>

inline const std::string PGDN = "\x1b[6~";
inline const std::string PGUP = "\x1b[5~";
inline const std::string F1 = "\x1bOP";

// A new folder holding a copy of the program and, when with_lesson, of TUTR.TXT; returns
// the folder. A copy of the program finds no other lesson file beside itself.
std::string program_copy(bool with_lesson);
