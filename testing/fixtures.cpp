#include "testing/fixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "console/cp737.h"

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

std::string temp_folder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tutr-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "mkdtemp failed";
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
