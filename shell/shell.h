// The program shell's services that every part of the tutor shares.
#pragma once

#include <cstdint>

#include "console/cp737.h"
#include "platform/textfile.h"

// The one stream of the lesson file, open from start-up to the end of the run.
extern file_stream lesson_file;

// The only message that ends the program on a fault of the lesson file.
inline constexpr const char* FATAL_MESSAGE = u8"Πρόβλημα στο αρχείο TUTR.TXT"_cp737;

// Puts Caps Lock and the terminal back, writes the message on standard error and ends
// with status 1.
[[noreturn]] void fatal_error(const char* message);
// Shows the please-wait line on row 25 before slow work on the lesson file.
void show_please_wait();
// The path of the lesson file: in the current directory, else beside the program, else
// in the installed share folder beside the program's bin folder.
const char* find_lesson_file();
// 0 when the file's position-weighted sum equals expected, else 1; a file that cannot
// be read ends the program.
int check_lesson_file(const char* name, std::uint32_t expected);
// The menu loop over the open lesson file; ends the program on key j.
[[noreturn]] void run_menu();

// The sum after adding byte b at 1-based position i, modulo 2^32.
constexpr std::uint32_t sum_step(std::uint32_t sum, std::uint32_t i, unsigned char b) {
    return sum + i * b;
}
