// A test with the in-memory terminal attached and a lesson file of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include "console/terminal_fake.h"
#include "viewer/lesson.h"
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
    // Buffers the whole small lesson file by showing the menu page, and hands back the read
    // end of an empty pipe: put in the stream's place, it takes the file's positions away.
    int pipe_without_positions() {
        show_page(MENU_SECTION, 1, nullptr);
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return -1;
        }
        ::close(fds[1]);
        return fds[0];
    }
    // Opens a lesson file of this UTF-8 text.
    void open_lesson(const std::string& utf8) { open_lesson_bytes(cp737_of(utf8)); }
};
