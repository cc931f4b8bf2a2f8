// The lesson file's one stream, and the fatal exit on its faults, shared by every part
// that reads the lesson file.
#pragma once

#include "platform/cp737.h"
#include "platform/textfile.h"

// The one stream of the lesson file, open from start-up to the end of the run.
extern file_stream lesson_file;

// The only message that ends the program on a fault of the lesson file.
inline constexpr const char* FATAL_MESSAGE = u8"Πρόβλημα στο αρχείο TUTR.TXT"_cp737;

// The way out on a fault of the lesson file: puts Caps Lock and the terminal back
// (con_restore), writes the message on standard error and ends with status 1.
[[noreturn]] void fatal_error(const char* message);
// Shows the please-wait line on row 25 before slow work on the lesson file.
void show_please_wait();
