// A test with the in-memory terminal attached and a lesson file of its own.
#pragma once

#include <gtest/gtest.h>

#include "console/terminal_fake.h"
#include "viewer/lesson_file.h"
#include "testing/fixtures.h"

struct LessonFileTest : ::testing::Test {
    terminal_fake term;
    std::string dir = temp_folder();

    void SetUp() override { terminal_use(&term); }
    void TearDown() override {
        if (file_is_open(&lesson_file))
            file_close(&lesson_file);
    }
    // Opens a lesson file of these cp737 bytes as lesson_file.
    void open_lesson_bytes(const std::string& bytes) {
        if (file_is_open(&lesson_file))
            file_close(&lesson_file);
        write_file(dir + "/TUTR.TXT", bytes);
        ASSERT_TRUE(file_open(&lesson_file, (dir + "/TUTR.TXT").c_str(), false));
    }
    // Opens a lesson file of this UTF-8 text.
    void open_lesson(const std::string& utf8) { open_lesson_bytes(cp737_of(utf8)); }
};
