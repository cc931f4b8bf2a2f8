// Build-time tool for the lesson file: turns its UTF-8 source into code page 737, checks
// the result's layout, and writes the header that holds the file's position-weighted sum.
//
//   lessontool convert SOURCE OUTPUT   UTF-8 text to cp737
//   lessontool check FILE [NAME]       reports every layout fault of FILE, under NAME if
//                                      given; exit 1 on any. The conversion keeps every
//                                      line, so NAME may be the UTF-8 source.
//   lessontool sum FILE HEADER         writes LESSON_SUM for FILE into HEADER
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp737.h"
#include "tools/lesson_check.h"
#include "viewer/lesson_lookup.h"

static bool read_all(const char* path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

static bool write_all(const char* path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

static int convert(const char* source, const char* output) {
    std::string text, bytes;
    if (!read_all(source, &text)) {
        std::fprintf(stderr, "%s: cannot read\n", source);
        return 1;
    }
    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        char32_t cp = utf8_decode(text.data(), text.size(), i);
        int b = cp == 0xFFFFFFFF ? -1 : cp737_from_unicode(cp);
        if (b < 0) {
            std::fprintf(stderr, "%s:%d: byte %zu is not a character of code page 737\n", source, line, at);
            return 1;
        }
        if (b == '\n')
            ++line;
        bytes += static_cast<char>(b);
    }
    return write_all(output, bytes) ? 0 : 1;
}

static int check(const char* file, const char* name) {
    std::string bytes;
    if (!read_all(file, &bytes)) {
        std::fprintf(stderr, "%s: cannot read\n", file);
        return 1;
    }
    std::vector<lesson_fault> faults = check_lesson(bytes);
    for (const lesson_fault& f : faults) {
        if (f.file_line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", name, f.file_line, f.message.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", name, f.message.c_str());
    }
    return faults.empty() ? 0 : 1;
}

static int sum(const char* file, const char* header) {
    std::string bytes;
    if (!read_all(file, &bytes)) {
        std::fprintf(stderr, "%s: cannot read\n", file);
        return 1;
    }
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        s = sum_step(s, static_cast<std::uint32_t>(i + 1), static_cast<unsigned char>(bytes[i]));
    char text[160];
    std::snprintf(text, sizeof text,
                  "// Generated from the lesson file by lessontool.\n#pragma once\n#include <cstdint>\n"
                  "constexpr std::uint32_t LESSON_SUM = %uu;\n",
                  static_cast<unsigned>(s));
    return write_all(header, text) ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "convert") == 0)
        return convert(argv[2], argv[3]);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "check") == 0)
        return check(argv[2], argv[argc - 1]);
    if (argc == 4 && std::strcmp(argv[1], "sum") == 0)
        return sum(argv[2], argv[3]);
    std::fprintf(stderr, "usage: lessontool convert SOURCE OUTPUT | check FILE [NAME] | sum FILE HEADER\n");
    return 2;
}
