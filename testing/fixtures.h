// Small helpers that every test may use: texts between UTF-8 and cp737, temp folders
// that go when their test ends, files written and read, and programs found and run.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The cp737 bytes of a UTF-8 text; fails the test on a character outside the code page.
std::string cp737_of(const std::string& utf8);
// The UTF-8 form of cp737 bytes; control codes as their glyphs unless keep_controls.
std::string utf8_of(const std::string& cp737, bool keep_controls = false);
// A new empty folder under the system's temporary folder, removed with all it holds when
// the test that made it ends.
std::string temp_folder();
// Removes every folder temp_folder has made and not yet removed; the tests' main calls it
// at each test's end.
void remove_temp_folders();
// In a child process: becomes argv[0] (searched on PATH) with its arguments, or ends
// with status 127.
[[noreturn]] void exec_program(const std::vector<std::string>& argv);
// Writes bytes to path.
void write_file(const std::string& path, const std::string& bytes);
// The whole content of a file.
std::string read_file(const std::string& path);
// Removes a folder and everything in it; a test's temp folders end with it.
void remove_folder(const std::string& path);
// The path of a program found on PATH, or an empty string.
std::string find_program(const std::string& name);

// Sets an environment variable (or, given null, removes it) for one test and puts the old
// value back.
struct env_override {
    std::string name, old;
    bool had;
    env_override(const char* n, const char* value) : name(n) {
        const char* v = getenv(n);
        had = v != nullptr;
        if (had)
            old = v;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    env_override(const char* n, const std::string& value) : env_override(n, value.c_str()) {}
    ~env_override() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// Captures what is written on standard error while it lives.
struct stderr_capture {
    std::string file;
    int saved;
    stderr_capture() {
        char tmpl[] = "/tmp/tutr-stderr-XXXXXX";
        int fd = mkstemp(tmpl);
        file = tmpl;
        saved = dup(STDERR_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    std::string finish() {
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unlink(file.c_str());
        return text;
    }
};
