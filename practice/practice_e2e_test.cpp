// Practice in the real program: a line typed with mistakes marked, counted and kept;
// results that cannot be kept, damaged and long record files; a missing word list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "console/layout.h"
#include "platform/cp737.h"
#include "practice/lessons.h"
#include "practice/lines.h"
#include "practice/record.h"
#include "practice/score.h"
#include "testing/e2e.h"
#include "testing/fixtures.h"
#include "testing/pty_screen.h"

// No sound server answers at this address, so the tone is the terminal bell.

// The Latin keys that type a cp737 text in a drill.
static std::string keys_for(const std::string& text) {
    std::string keys;
    for (char c : text) {
        if (is_tonos_vowel(c)) {
            keys += ';';
            c = plain_vowel(c);
        }
        const char* at = std::strchr(greek_letters, c);
        keys += at && c ? latin_keys[at - greek_letters] : c;
    }
    return keys;
}

// Whether a cp737 character is a letter without a tonos.
static bool plain_letter(char c) { return static_cast<unsigned char>(c) >= 0x80 && !is_tonos_vowel(c); }

// Practice of lesson 4 at the fastest pace, seeded: the line the program shows is made here
// too, typed with one key dropped and one wrong; the result marks both, counts them, and
// keeps a record that the choice screen shows on return.
TEST(PracticeEndToEnd, ALineTypedWithTwoMistakesIsMarkedCountedAndKept) {
    std::string state = temp_folder();
    pty_screen t;
    t.start({TUTR_BINARY, "--practice", "--seed", "1"}, TUTR_BUILD_DIR, {NO_SERVER, "XDG_STATE_HOME=" + state});
    ASSERT_TRUE(t.wait_for(25, "Επιλογή: a-f, j:")) << t.dump();
    EXPECT_EQ(t.row(9, 10, 30), "b   Μάθημα 4: ς ο π  ") << t.dump();
    EXPECT_EQ(t.row(9, 63), "    -        -    ") << t.dump();
    t.send("b");
    ASSERT_TRUE(t.wait_for(16, "0,4")) << t.dump();
    t.send("f");
    ASSERT_TRUE(t.wait_until([&] { return t.row(22, 32, 44) == "╔═══════════╗"; })) << t.dump();

    // The line of seed 1 for this item, as the program makes it.
    practice_item item = practice_item_at(1);
    auto list = std::make_unique<practice_word_list>();
    ASSERT_TRUE(practice_words_read(TUTR_BUILD_DIR "/practice_words.txt", list.get()));
    auto words = std::make_unique<practice_words>();
    practice_words_for(list->words, item.keys, words.get());
    practice_random random{1};
    char made[PRACTICE_LINE_LENGTH + 1];
    practice_line(*words, item, &random, made);
    std::string line = made;
    ASSERT_GT(line.size(), 40u);
    // An early letter dropped, one unlike its neighbours; a later and different one typed as
    // another letter.
    std::size_t dropped = 0, wrong = 0;
    for (std::size_t i = 1; i + 1 < line.size() && !dropped; ++i)
        if (plain_letter(line[i]) && line[i] != line[i - 1] && line[i] != line[i + 1])
            dropped = i;
    ASSERT_TRUE(dropped > 0 && dropped < 10) << utf8_of(line);
    for (std::size_t i = dropped + 5; i < line.size() && !wrong; ++i)
        if (plain_letter(line[i]) && plain_letter(line[i - 1]) && line[i] != line[i - 1] && line[i] != line[dropped])
            wrong = i;
    ASSERT_NE(wrong, 0u);
    std::string typed = line;
    typed[wrong] = line[wrong - 1];
    typed.erase(dropped, 1);
    t.send(keys_for(typed));
    t.send(PGDN);

    ASSERT_TRUE(t.wait_for(3, "Έπρεπε να γράψετε", 30000)) << t.dump();
    t.settle(100);
    std::string shown = utf8_of(line);
    EXPECT_EQ(t.row(5, 2, 1 + static_cast<int>(line.size())), shown) << t.dump();
    std::string typed_row = utf8_of(typed.substr(0, dropped) + " " + typed.substr(dropped));
    EXPECT_EQ(t.row(6, 2, 1 + static_cast<int>(line.size())), typed_row) << t.dump();
    // Exactly the two mistakes in reverse video.
    std::string marks(line.size(), '.');
    marks[dropped] = marks[wrong] = '#';
    EXPECT_EQ(t.reversed(6, 2, 1 + static_cast<int>(line.size())), marks);
    EXPECT_EQ(t.reversed(5, 2, 1 + static_cast<int>(line.size())), std::string(line.size(), '.'));

    int n = static_cast<int>(line.size());
    int accuracy = practice_accuracy(n, 2);
    EXPECT_EQ(t.row(9, 1, 40), "Σωστοί χαρακτήρες:   " + std::to_string(n - 2) + " από " + std::to_string(n) +
                                   std::string(40 - 21 - std::to_string(n - 2).size() - 5 - 2, ' '))
        << t.dump();
    EXPECT_EQ(t.row(10, 1, 23), "Λάθη:                2 ") << t.dump();
    EXPECT_EQ(t.row(11, 1, 25), "Ακρίβεια:            " + std::to_string(accuracy) + " %") << t.dump();
    std::string missed = utf8_of(std::string(1, line[dropped])) + " (1), " + utf8_of(std::string(1, line[wrong])) + " (1)";
    EXPECT_EQ(t.row(12, 22, 21 + 12), missed) << t.dump();
    int wpm = practice_wpm_tenths(line.c_str(), n - 2, 4);
    EXPECT_NE(t.row(13).find(std::to_string(wpm / 10) + "," + std::to_string(wpm % 10) + " λέξεις το λεπτό"),
              std::string::npos)
        << t.dump();

    // The record of the line.
    std::vector<practice_record> records;
    practice_records_read((state + "/tutr/practice").c_str(), [](const practice_record& r, void* data) {
        static_cast<std::vector<practice_record>*>(data)->push_back(r);
    }, &records);
    ASSERT_EQ(records.size(), 1u) << read_file(state + "/tutr/practice");
    EXPECT_STREQ(records[0].item, "4");
    EXPECT_EQ(records[0].pace_tenths, 4);
    EXPECT_EQ(records[0].characters, n);
    EXPECT_EQ(records[0].errors, 2);

    // Back to the choice, which now shows the line's accuracy as the best and the last.
    t.send(F1);
    ASSERT_TRUE(t.wait_for(25, "Επιλογή: a-f, j:")) << t.dump();
    std::string figure = (accuracy < 100 ? " " : "") + std::to_string(accuracy) + " %";
    EXPECT_EQ(t.row(9, 65, 69), figure) << t.dump();
    EXPECT_EQ(t.row(9, 74, 78), figure) << t.dump();
    EXPECT_EQ(t.row(8, 65, 69), "  -  ") << t.dump();

    t.send("j");
    int status = t.wait_exit();
    ASSERT_TRUE(exited_with(status, 0));
    EXPECT_TRUE(same_modes(t.modes_before, t.modes()));
}

// Results that cannot be kept (the state folder cannot be made; the record file is a FIFO,
// or a link to a device that never ends): practice goes on at once, and the choice screen
// says so once.
TEST(PracticeEndToEnd, ResultsThatCannotBeKeptAreToldOnceAndPracticeGoesOn) {
    // what stands in the way, made in a folder; the state folder it leaves
    const struct {
        const char* what;
        std::string (*make)(const std::string& dir);
    } cases[] = {
        {"a file in place of the state folder",
         [](const std::string& dir) {
             write_file(dir + "/file", "");
             return dir + "/file";
         }},
        {"a FIFO in place of the record file",
         [](const std::string& dir) {
             std::filesystem::create_directories(dir + "/state/tutr");
             EXPECT_EQ(mkfifo((dir + "/state/tutr/practice").c_str(), 0600), 0);
             return dir + "/state";
         }},
        {"a link to /dev/zero in place of the record file",
         [](const std::string& dir) {
             std::filesystem::create_directories(dir + "/state/tutr");
             EXPECT_EQ(symlink("/dev/zero", (dir + "/state/tutr/practice").c_str()), 0);
             return dir + "/state";
         }},
    };
    const std::string note = "Τα αποτελέσματα δεν κρατούνται";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = temp_folder();
        std::string state = c.make(dir);
        pty_screen t;
        t.start({TUTR_BINARY, "-p", "--seed", "2"}, TUTR_BUILD_DIR, {NO_SERVER, "XDG_STATE_HOME=" + state});
        ASSERT_TRUE(t.wait_for(25, "Επιλογή: a-f, j:")) << t.dump();
        EXPECT_TRUE(t.wait_for(22, note, 100)) << t.dump();
        t.send("a");
        ASSERT_TRUE(t.wait_for(16, "0,4")) << t.dump();
        t.send("f");
        ASSERT_TRUE(t.wait_until([&] { return t.row(22, 32, 44) == "╔═══════════╗"; })) << t.dump();
        t.send(PGDN);
        ASSERT_TRUE(t.wait_for(3, "Έπρεπε να γράψετε", 10000)) << t.dump();
        t.send(F1);
        ASSERT_TRUE(t.wait_for(25, "Επιλογή: a-f, j:")) << t.dump();
        t.settle(100);
        EXPECT_EQ(t.dump().find(note), std::string::npos) << t.dump();
        t.send("\x1b");
        int status = t.wait_exit();
        ASSERT_TRUE(exited_with(status, 0));
    }
}

// A damaged record, with a count no line can have, is skipped: its item shows no figure,
// the others show theirs.
TEST(PracticeEndToEnd, ADamagedRecordGivesNoFigure) {
    std::string state = temp_folder();
    std::filesystem::create_directories(state + "/tutr");
    write_file(state + "/tutr/practice",
               "2026-12-24T10:30:00 3 4 2147483647 0\n"
               "2026-12-24T10:31:00 4 4 60 3\n"
               "2026-12-24T10:32:00 4 4 2147483647 2147483647\n");
    pty_screen t;
    t.start({TUTR_BINARY, "-p"}, TUTR_BUILD_DIR, {NO_SERVER, "XDG_STATE_HOME=" + state});
    ASSERT_TRUE(t.wait_for(25, "Επιλογή: a-f, j:")) << t.dump();
    EXPECT_EQ(t.row(8, 63), "    -        -    ") << t.dump();
    EXPECT_EQ(t.row(9, 63), "   95 %     95 %  ") << t.dump();
    t.send("j");
    int status = t.wait_exit();
    ASSERT_TRUE(exited_with(status, 0));
}

// A record file long enough to be said to be read: the figures come from all of it, and
// the note goes once it is read.
TEST(PracticeEndToEnd, ALongRecordFileGivesItsFiguresAndItsNoteGoes) {
    std::string state = temp_folder();
    std::filesystem::create_directories(state + "/tutr");
    std::string text = "2026-12-24T10:00:00 5 4 60 0\n";
    std::string more = "2026-12-24T10:30:00 5 4 60 6\n";
    while (text.size() <= static_cast<std::size_t>(PRACTICE_RECORDS_QUICK_BYTES))
        text += more;
    write_file(state + "/tutr/practice", text);
    pty_screen t;
    t.start({TUTR_BINARY, "-p"}, TUTR_BUILD_DIR, {NO_SERVER, "XDG_STATE_HOME=" + state});
    ASSERT_TRUE(t.wait_for(25, "Επιλογή: a-f, j:")) << t.dump();
    EXPECT_EQ(t.row(10, 63), "  100 %     90 %  ") << t.dump();
    EXPECT_EQ(t.row(22), std::string(80, ' ')) << t.dump();
    EXPECT_NE(t.output.find("Διαβάζονται τα προηγούμενα αποτελέσματα"), std::string::npos);
    t.send("j");
    int status = t.wait_exit();
    ASSERT_TRUE(exited_with(status, 0));
}

// Without its word list practice cannot run, and a seed that is not a number is refused:
// a message, a status of failure, the terminal as it was.
TEST(PracticeEndToEnd, RefusesWithoutItsWordListOrWithABadSeed) {
    // arguments, the program with the word list beside it, the message, the status
    const struct {
        std::vector<std::string> args;
        bool with_words;
        const char* message;
        int status;
    } cases[] = {
        {{"--practice"}, false, "tutr: cannot read the word list practice_words.txt", 1},
        {{"--practice", "--seed", "x"}, true, "tutr: --seed needs a whole number", 2},
        {{"-p", "--seed"}, true, "tutr: --seed needs a whole number", 2},
    };
    for (const auto& c : cases) {
        std::string dir = program_copy(true);
        if (c.with_words)
            write_file(dir + "/practice_words.txt", read_file(TUTR_BUILD_DIR "/practice_words.txt"));
        std::vector<std::string> argv = {dir + "/tutr"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        pty_screen t;
        t.start(argv, dir, {NO_SERVER});
        int status = t.wait_exit();
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(exited_with(status, c.status));
        EXPECT_NE(t.output.find(c.message), std::string::npos) << t.output;
        EXPECT_TRUE(same_modes(t.modes_before, t.modes()));
    }
}
