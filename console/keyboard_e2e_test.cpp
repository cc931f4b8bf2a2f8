#include <curses.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <term.h>

#include "testing/pty_screen.h"

// What a terminal of the given type sends for a key, as its terminfo entry says.
static std::string key_string(const char* term, const char* capability) {
    int err = 0;
    if (setupterm(term, -1, &err) != OK)
        return "";
    const char* s = tigetstr(capability);
    std::string out = s && s != reinterpret_cast<const char*>(-1) ? s : "";
    del_curterm(cur_term);
    return out;
}

// The keys of the pages work in every terminal the tutor is run in, each with the
// sequences its own terminal type sends.
TEST(KeyboardEndToEnd, PageKeysAndF1InEachTerminalType) {
    for (const char* term : {"xterm-256color", "screen", "tmux-256color", "linux", "rxvt-unicode-256color"}) {
        std::string f1 = key_string(term, "kf1"), pgdn = key_string(term, "knp"), pgup = key_string(term, "kpp");
        if (f1.empty() || pgdn.empty() || pgup.empty()) {
            ADD_FAILURE() << "no terminfo entry for " << term << " (package ncurses-term)";
            continue;
        }
        pty_screen t;
        t.start({TUTR_BINARY}, TUTR_BUILD_DIR, {std::string("TERM=") + term});
        auto page = [&](const char* indicator) {
            return t.wait_until([&] { return t.row(1, 64, 79) == indicator && t.cursor() == std::make_pair(25, 80); });
        };
        ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13); })) << term << "\n" << t.dump();
        t.send("c");
        ASSERT_TRUE(page("ΣΕΛΙΔΑ  1 ΑΠΟ  7")) << term << "\n" << t.dump();
        t.send(pgdn);
        ASSERT_TRUE(page("ΣΕΛΙΔΑ  2 ΑΠΟ  7")) << term << "\n" << t.dump();
        t.send(pgup);
        ASSERT_TRUE(page("ΣΕΛΙΔΑ  1 ΑΠΟ  7")) << term << "\n" << t.dump();
        t.send(f1);
        ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13); })) << term << "\n" << t.dump();
        t.send("j");
        int status = t.wait_exit();
        ASSERT_TRUE(WIFEXITED(status)) << term;
        EXPECT_EQ(WEXITSTATUS(status), 0) << term;
    }
}

// Greek letters, a lone Escape and a letter outside the code page are no menu keys.
TEST(KeyboardEndToEnd, GreekLettersAndEscapeAreNoMenuKeys) {
    pty_screen t;
    t.start({TUTR_BINARY}, TUTR_BUILD_DIR);
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13); })) << t.dump();
    std::string menu = t.dump();
    t.send("αβ\x1b" "é");
    t.settle(200);
    EXPECT_EQ(t.dump(), menu);
    t.send("j");
    EXPECT_EQ(WEXITSTATUS(t.wait_exit()), 0);
}
