// The small test helpers: cp737 and UTF-8 texts, temp folders and their removal, files,
// and programs found on the path and started.
#include "testing/fixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cp737.h"

std::string cp737_of(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        int b = cp737_from_unicode(utf8_decode(utf8.data(), utf8.size(), i));
        EXPECT_GE(b, 0) << "not in cp737 at " << i << ": " << utf8;
        if (b < 0)
            break;
        out += static_cast<char>(b);
    }
    return out;
}

std::string utf8_of(const std::string& cp737, bool keep_controls) {
    std::string out(cp737.size() * 3, '\0');
    out.resize(cp737_to_utf8(cp737.data(), cp737.size(), out.data(), keep_controls));
    return out;
}

// The folders that temp_folder made in this process and that are still there.
static std::vector<std::string>& made_folders() {
    static std::vector<std::string> folders;
    return folders;
}

void remove_temp_folders() {
    for (const std::string& f : made_folders())
        remove_folder(f);
    made_folders().clear();
}

std::string temp_folder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tutr-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "mkdtemp failed";
    else
        made_folders().push_back(pattern);
    return pattern;
}

void exec_program(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    EXPECT_TRUE(out.good()) << path;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void remove_folder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string find_program(const std::string& name) {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}
