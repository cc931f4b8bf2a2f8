// What the fuzz targets share: the lesson file held in memory, the program's devices
// replaced by fakes driven by a script, and a way out of the program's exits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/terminal_fake.h"

// Thrown when the program gives the terminal back: at a fatal error or at its own exit.
struct program_ended {};

// A script of bytes read one at a time; 0 once it is used up.
struct fuzz_script {
    const std::uint8_t* at;
    std::size_t left;
    std::uint8_t next() {
        if (left == 0)
            return 0;
        --left;
        return *at++;
    }
};

// Splits an input: its first byte is the length of the script that follows, the rest is
// the lesson file's bytes.
void fuzz_split(const std::uint8_t* data, std::size_t size, fuzz_script* script, std::string* lesson);
// Opens bytes as the program's lesson file, in text mode unless binary, from a file in
// memory.
void fuzz_open_lesson(const std::string& bytes, bool binary = false);
// Attaches the in-memory terminal and puts fakes in place of the clock, the tone, Caps Lock
// and the printer; returns the terminal, whose stop throws program_ended.
terminal_fake* fuzz_devices();
// The jobs the fake printer took since the last fuzz_devices.
int fuzz_printed_jobs();
// The script by which the read, the printer and the fault dialog fail and answer.
void fuzz_faults_use(fuzz_script* script);
