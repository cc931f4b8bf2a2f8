#include "practice/record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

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

// Collects the records a reader finds.
static void collect(const practice_record& r, void* data) {
    static_cast<std::vector<practice_record>*>(data)->push_back(r);
}

// The records of a file's text.
static std::vector<practice_record> records_from(const std::string& text) {
    std::vector<practice_record> records;
    practice_records_from(text.data(), text.size(), collect, &records);
    return records;
}

// The records kept in a file.
static std::vector<practice_record> records_read(const std::string& path) {
    std::vector<practice_record> records;
    practice_records_read(path.c_str(), collect, &records);
    return records;
}

// The record's line of the file.
static std::string line_of(const practice_record& r) {
    char line[PRACTICE_RECORD_SIZE];
    int n = practice_record_line(r, line);
    return std::string(line, static_cast<std::size_t>(n));
}

// The record of a time, as the program makes it.
static practice_record record_at(std::time_t t, const char* item, int pace, int characters, int errors) {
    practice_record r{};
    practice_record_time(t, r.when);
    std::snprintf(r.item, sizeof r.item, "%s", item);
    r.pace_tenths = pace;
    r.characters = characters;
    r.errors = errors;
    return r;
}

// The figures of an item over the records.
static practice_figures figures_of(const std::vector<practice_record>& records, const char* item) {
    practice_figures f;
    for (const practice_record& r : records)
        practice_figures_add(&f, item, r);
    return f;
}

// The record file's path, or "" when it has none.
static std::string record_path() {
    char path[PRACTICE_PATH_SIZE];
    bool named = practice_record_path(path);
    EXPECT_EQ(named, path[0] != 0);
    return path;
}

TEST(PracticeRecord, OneLineOfFiveFieldsThatReadsBack) {
    practice_record r{"2026-12-24T10:30:05", "4", 8, 58, 2};
    EXPECT_EQ(line_of(r), "2026-12-24T10:30:05 4 8 58 2\n");
    auto back = records_from(line_of(r));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_STREQ(back[0].when, r.when);
    EXPECT_STREQ(back[0].item, r.item);
    EXPECT_EQ(back[0].pace_tenths, 8);
    EXPECT_EQ(back[0].characters, 58);
    EXPECT_EQ(back[0].errors, 2);
    EXPECT_EQ(std::strlen(record_at(0, "4", 8, 58, 2).when), 19u);
    EXPECT_EQ(records_from(line_of(record_at(86400 * 365, "all", 4, 60, 0))).size(), 1u);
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
    auto records = records_from(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records[0].when, "2026-12-24T10:30:05");
    EXPECT_STREQ(records[1].item, "all");
    EXPECT_EQ(records[1].errors, 5);
}

TEST(PracticeRecord, BestAndLastAccuracyOfEachItem) {
    auto records = records_from(
        "2026-12-24T10:00:00 4 8 60 3\n"
        "2026-12-24T10:01:00 5 8 60 0\n"
        "2026-12-24T10:02:00 4 6 60 0\n"
        "2026-12-24T10:03:00 4 4 60 12\n");
    practice_figures four = figures_of(records, "4");
    EXPECT_EQ(four.best, 100);
    EXPECT_EQ(four.last, 80);
    practice_figures five = figures_of(records, "5");
    EXPECT_EQ(five.best, 100);
    EXPECT_EQ(five.last, 100);
    practice_figures none = figures_of(records, "6");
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
        EXPECT_EQ(record_path(), c.path) << (c.state ? c.state : "(unset)");
    }
}

TEST(PracticeRecord, AppendsWholeLinesAndMendsATornOne) {
    scoped_folder dir;
    std::string path = dir.path + "/state/tutr/practice";
    ASSERT_TRUE(practice_record_ready(path.c_str()));
    EXPECT_TRUE(records_read(path).empty());
    ASSERT_TRUE(practice_record_append(path.c_str(), {"2026-12-24T10:00:00", "4", 8, 60, 3}));
    // A run that ended in the middle of a record.
    write_file(path, read_file(path) + "2026-12-24T10:01");
    ASSERT_TRUE(practice_record_append(path.c_str(), {"2026-12-24T10:02:00", "all", 5, 57, 1}));
    EXPECT_EQ(read_file(path),
              "2026-12-24T10:00:00 4 8 60 3\n2026-12-24T10:01\n2026-12-24T10:02:00 all 5 57 1\n");
    auto records = records_read(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records[1].item, "all");
}

TEST(PracticeRecord, AFolderThatCannotBeMadeIsReportedNotFatal) {
    scoped_folder dir;
    write_file(dir.path + "/file", "");
    std::string path = dir.path + "/file/tutr/practice";
    EXPECT_FALSE(practice_record_ready(path.c_str()));
    EXPECT_FALSE(practice_record_append(path.c_str(), {"2026-12-24T10:00:00", "4", 8, 60, 3}));
    EXPECT_TRUE(records_read(path).empty());
    EXPECT_FALSE(practice_record_ready(""));
}
