#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "testing/e2e.h"
#include "testing/fixtures.h"
#include "testing/pty_screen.h"

// The menu page of the shipped lesson file is on the screen with the cursor behind its
// prompt.
static bool menu_shown(pty_screen& t) {
    return t.cursor() == std::make_pair(25, 13) && t.row(25).find("Παρακαλώ") == std::string::npos &&
           t.row(25, 1, 12) != std::string(12, ' ');
}

TEST(ShellEndToEnd, MenuWaitsAndIgnoresOtherKeys) {
    pty_screen t;
    t.start({TUTR_BINARY}, TUTR_BUILD_DIR);
    ASSERT_TRUE(t.wait_until([&] { return menu_shown(t); })) << t.dump() << t.cursor().first << "," << t.cursor().second;
    std::string before = t.dump();
    t.send("xAJk\x1b[6~9");
    t.settle(300);
    EXPECT_EQ(t.dump(), before);
    EXPECT_EQ(t.cursor(), std::make_pair(25, 13));
    t.send("j");
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(same_modes(t.modes_before, t.modes()));
}

TEST(ShellEndToEnd, WithoutALessonFileTheFatalMessageEndsTheRun) {
    std::string dir = program_copy(false);
    pty_screen t;
    t.start({dir + "/tutr"}, dir);
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(t.output.find("\r\n\r\nΠρόβλημα στο αρχείο TUTR.TXT\r\n"), std::string::npos);
    EXPECT_TRUE(t.wait_for_any("Πρόβλημα στο αρχείο TUTR.TXT", 1000)) << t.dump();
    EXPECT_TRUE(same_modes(t.modes_before, t.modes()));
}

// A FIFO in the lesson file's place is refused at once instead of waiting for a writer.
TEST(ShellEndToEnd, ALessonFileThatIsAFifoIsRefused) {
    std::string dir = program_copy(false);
    ASSERT_EQ(mkfifo((dir + "/TUTR.TXT").c_str(), 0600), 0);
    pty_screen t;
    t.start({dir + "/tutr"}, dir);
    int status = t.wait_exit();
    unlink((dir + "/TUTR.TXT").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << t.dump();
    EXPECT_NE(t.output.find("Πρόβλημα στο αρχείο TUTR.TXT"), std::string::npos);
    EXPECT_TRUE(same_modes(t.modes_before, t.modes()));
}

TEST(ShellEndToEnd, AChangedLessonFileIsRefusedBeforeTheMenu) {
    std::string dir = program_copy(true);
    std::string lesson = read_file(dir + "/TUTR.TXT");
    lesson[lesson.size() / 2] ^= 0x01;
    write_file(dir + "/TUTR.TXT", lesson);
    pty_screen t;
    t.start({dir + "/tutr"}, dir);
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(t.output.find("Πρόβλημα στο αρχείο TUTR.TXT"), std::string::npos);
    // The menu's prompt never reached the terminal.
    std::string prompt = utf8_of(read_file(TUTR_BUILD_DIR "/TUTR.TXT").substr(0, 4000));
    prompt = prompt.substr(0, prompt.find("♀"));
    prompt = prompt.substr(prompt.rfind("◙", prompt.size() - 4) + std::string("◙").size());
    prompt = prompt.substr(0, prompt.find("◙"));
    ASSERT_GT(prompt.size(), 3u);
    EXPECT_EQ(t.output.find(prompt), std::string::npos) << prompt;
}

// A signal ends the program as its default would, with the terminal's modes restored.
TEST(ShellEndToEnd, SignalsEndTheRunWithTheTerminalRestored) {
    struct {
        const char* how;
        int sig;
    } cases[] = {{"\x03", SIGINT}, {nullptr, SIGTERM}, {nullptr, SIGHUP}, {"\x1c", SIGQUIT},
                 {nullptr, SIGSEGV}, {nullptr, SIGABRT}};
    for (const auto& c : cases) {
        pty_screen t;
        t.start({TUTR_BINARY}, TUTR_BUILD_DIR);
        ASSERT_TRUE(t.wait_until([&] { return menu_shown(t); })) << t.dump() << t.cursor().first << "," << t.cursor().second;
        if (c.how)
            t.send(c.how);
        else
            kill(t.pid, c.sig);
        int status = t.wait_exit();
        ASSERT_TRUE(WIFSIGNALED(status)) << c.sig << " status " << status;
        EXPECT_EQ(WTERMSIG(status), c.sig);
        EXPECT_TRUE(same_modes(t.modes_before, t.modes())) << c.sig;
        // The alternate screen was left, and the cursor shown again.
        EXPECT_NE(t.output.rfind("\x1b[?1049l"), std::string::npos) << c.sig;
    }
}

// The lines of the shipped menu page in UTF-8, each padded or cut to width.
static std::vector<std::string> menu_rows(int width) {
    std::string lesson = utf8_of(read_file(TUTR_BUILD_DIR "/TUTR.TXT"));
    std::vector<std::string> rows;
    for (std::size_t at = 0; rows.size() < 25;) {
        std::size_t end = lesson.find("◙", at);
        std::string line = lesson.substr(at, end - at);
        at = end + std::string("◙").size();
        std::string cut;
        int n = 0;
        for (std::size_t i = 0; i < line.size() && n < width; ++n) {
            std::size_t len = (line[i] & 0x80) == 0 ? 1 : (line[i] & 0xE0) == 0xC0 ? 2 : 3;
            cut += line.substr(i, len);
            i += len;
        }
        rows.push_back(cut + std::string(width - n, ' '));
    }
    return rows;
}

TEST(ShellEndToEnd, ASmallTerminalShowsWhatFitsAndAResizeRedraws) {
    pty_screen t(10, 40);
    t.start({TUTR_BINARY}, TUTR_BUILD_DIR);
    std::vector<std::string> small = menu_rows(40);
    auto shows_small = [&] {
        for (int r = 1; r <= 10; ++r)
            if (t.row(r) != small[r - 1])
                return false;
        return true;
    };
    ASSERT_TRUE(t.wait_until(shows_small)) << t.dump();
    t.resize(25, 80);
    std::vector<std::string> full = menu_rows(80);
    auto shows_full = [&] {
        for (int r = 1; r <= 25; ++r)
            if (t.row(r) != full[r - 1])
                return false;
        return t.cursor() == std::make_pair(25, 13);
    };
    ASSERT_TRUE(t.wait_until(shows_full)) << t.dump();
    // The resize was no key: the menu still waits, and j still leaves.
    t.send("j");
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
