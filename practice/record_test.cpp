#include "practice/record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "testing/fixtures.h"

namespace {

// Sets an environment variable for the length of a test, or unsets it for null.
struct scoped_env {
    std::string name;
    std::optional<std::string> saved;
    scoped_env(const char* n, const char* value) : name(n) {
        if (const char* old = std::getenv(n))
            saved = old;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~scoped_env() {
        if (saved)
            setenv(name.c_str(), saved->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// A temporary folder, removed with all it holds at the end of the test.
struct scoped_folder {
    std::string path = temp_folder();
    ~scoped_folder() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(PracticeRecord, OneLineOfFiveFieldsThatReadsBack) {
    practice_record r{"2026-12-24T10:30:05", "4", 8, 58, 2};
    EXPECT_EQ(practice_record_line(r), "2026-12-24T10:30:05 4 8 58 2\n");
    auto back = practice_records_from(practice_record_line(r));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].when, r.when);
    EXPECT_EQ(back[0].item, r.item);
    EXPECT_EQ(back[0].pace_tenths, 8);
    EXPECT_EQ(back[0].characters, 58);
    EXPECT_EQ(back[0].errors, 2);
    EXPECT_EQ(practice_record_time(0).size(), 19u);
    EXPECT_EQ(practice_records_from(practice_record_line({practice_record_time(86400 * 365), "all", 4, 60, 0})).size(), 1u);
}

TEST(PracticeRecord, ReaderSkipsEveryLineThatDoesNotParse) {
    const std::string text =
        "2026-12-24T10:30:05 4 8 58 2\n"
        "\n"
        "garbage\n"
        "2026-12-24T10:31:00 4 8 58\n"          // a field short
        "2026-12-24T10:31:00 4 8 58 2 7\n"      // a field too many
        "2026-13-24T10:31:00 4 8 58 2\n"        // no such month
        "2026-12-24T10:31:00 4 8 0 0\n"         // no characters
        "2026-12-24T10:31:00 4 8 58 -1\n"       // errors below zero
        "2026-12-24 10:31:00 4 8 58 2\n"        // not the form of the date
        "2026-12-24T10:32:00 all 6 59 5\n"
        "2026-12-24T10:33:00 5 8 6";            // torn: the run ended in the middle of it
    auto records = practice_records_from(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].when, "2026-12-24T10:30:05");
    EXPECT_EQ(records[1].item, "all");
    EXPECT_EQ(records[1].errors, 5);
}

TEST(PracticeRecord, BestAndLastAccuracyOfEachItem) {
    auto records = practice_records_from(
        "2026-12-24T10:00:00 4 8 60 3\n"
        "2026-12-24T10:01:00 5 8 60 0\n"
        "2026-12-24T10:02:00 4 6 60 0\n"
        "2026-12-24T10:03:00 4 4 60 12\n");
    practice_figures four = practice_figures_of(records, "4");
    EXPECT_EQ(four.best, 100);
    EXPECT_EQ(four.last, 80);
    practice_figures five = practice_figures_of(records, "5");
    EXPECT_EQ(five.best, 100);
    EXPECT_EQ(five.last, 100);
    practice_figures none = practice_figures_of(records, "6");
    EXPECT_EQ(none.best, -1);
    EXPECT_EQ(none.last, -1);
}

TEST(PracticeRecord, FileIsInTheStateFolderOfTheUser) {
    // XDG_STATE_HOME, HOME, the file
    const struct {
        const char* state;
        const char* home;
        const char* path;
    } cases[] = {
        {"/st", "/home/u", "/st/tutr/practice"},
        {nullptr, "/home/u", "/home/u/.local/state/tutr/practice"},
        {"", "/home/u", "/home/u/.local/state/tutr/practice"},
        {"relative", "/home/u", "/home/u/.local/state/tutr/practice"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        scoped_env state("XDG_STATE_HOME", c.state);
        scoped_env home("HOME", c.home);
        EXPECT_EQ(practice_record_path(), c.path) << (c.state ? c.state : "(unset)");
    }
}

TEST(PracticeRecord, AppendsWholeLinesAndMendsATornOne) {
    scoped_folder dir;
    std::string path = dir.path + "/state/tutr/practice";
    ASSERT_TRUE(practice_record_ready(path));
    EXPECT_TRUE(practice_records_read(path).empty());
    ASSERT_TRUE(practice_record_append(path, {"2026-12-24T10:00:00", "4", 8, 60, 3}));
    // A run that ended in the middle of a record.
    write_file(path, read_file(path) + "2026-12-24T10:01");
    ASSERT_TRUE(practice_record_append(path, {"2026-12-24T10:02:00", "all", 5, 57, 1}));
    EXPECT_EQ(read_file(path),
              "2026-12-24T10:00:00 4 8 60 3\n2026-12-24T10:01\n2026-12-24T10:02:00 all 5 57 1\n");
    auto records = practice_records_read(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].item, "all");
}

TEST(PracticeRecord, AFolderThatCannotBeMadeIsReportedNotFatal) {
    scoped_folder dir;
    write_file(dir.path + "/file", "");
    std::string path = dir.path + "/file/tutr/practice";
    EXPECT_FALSE(practice_record_ready(path));
    EXPECT_FALSE(practice_record_append(path, {"2026-12-24T10:00:00", "4", 8, 60, 3}));
    EXPECT_TRUE(practice_records_read(path).empty());
    EXPECT_FALSE(practice_record_ready(""));
}
