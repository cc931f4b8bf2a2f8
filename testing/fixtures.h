// Small helpers for tests that need lesson files and folders.
#pragma once

#include <string>
#include <vector>

// The cp737 bytes of a UTF-8 text; fails the test on a character outside the code page.
std::string cp737_of(const std::string& utf8);
// The UTF-8 form of cp737 bytes; control codes as their glyphs unless keep_controls.
std::string utf8_of(const std::string& cp737, bool keep_controls = false);
// A new empty folder under the system's temporary folder.
std::string temp_folder();
// In a child process: becomes argv[0] (searched on PATH) with its arguments, or ends
// with status 127.
[[noreturn]] void exec_program(const std::vector<std::string>& argv);
// Writes bytes to path.
void write_file(const std::string& path, const std::string& bytes);
// The whole content of a file.
std::string read_file(const std::string& path);
