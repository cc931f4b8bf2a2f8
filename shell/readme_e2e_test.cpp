// The README's two screens, the menu and a drill's result, against a real run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "testing/e2e.h"
#include "testing/fixtures.h"
#include "testing/pty_screen.h"

// The README shows two real screens of the tutor between marker lines. This test takes
// them from a real run and fails when the README's copies are stale; with
// TUTR_UPDATE_README=1 in the environment it writes the fresh ones into the README.

// The screen as README text: each row with its trailing blanks cut.
static std::string capture(pty_screen& t) {
    std::string out;
    for (int r = 1; r <= 25; ++r) {
        std::string row = t.row(r);
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
    }
    return out;
}

// Replaces the block between "<!-- name -->" and "<!-- /name -->" in text; false if absent.
static bool replace_block(std::string& text, const std::string& name, const std::string& body) {
    std::string open = "<!-- " + name + " -->\n", close = "<!-- /" + name + " -->";
    std::size_t a = text.find(open), b = text.find(close);
    if (a == std::string::npos || b == std::string::npos || b < a)
        return false;
    text.replace(a + open.size(), b - a - open.size(), "```\n" + body + "```\n");
    return true;
}

TEST(Readme, ShowsTheRealMenuAndDrillResultScreens) {
    pty_screen t;
    t.start({TUTR_BINARY}, TUTR_BUILD_DIR, {"PULSE_SERVER=unix:/nonexistent"});
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13) && t.row(25, 1, 3) != "   "; }))
        << t.dump();
    std::string menu = capture(t);
    t.send("b");
    ASSERT_TRUE(t.wait_until([&] { return t.row(1, 64, 79) == "ΣΕΛΙΔΑ  1 ΑΠΟ  7" && t.cursor().second == 80; }))
        << t.dump();
    t.send(" fff jjj");
    t.settle(3500);
    t.send(PGDN);
    ASSERT_TRUE(t.wait_until([&] { return t.row(1, 64, 79) == "ΣΕΛΙΔΑ  2 ΑΠΟ  7" && t.cursor().second == 80; }, 8000))
        << t.dump();
    ASSERT_NE(t.row(8).find("φφφ ξξξ"), std::string::npos) << t.dump();
    std::string drill = capture(t);
    t.send(F1);
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13); })) << t.dump();
    t.send("j");
    EXPECT_TRUE(exited_with(t.wait_exit(), 0));

    std::string readme = read_file(TUTR_SOURCE_DIR "/README.md"), fresh = readme;
    ASSERT_TRUE(replace_block(fresh, "menu", menu)) << "README.md lacks the menu markers";
    ASSERT_TRUE(replace_block(fresh, "drill", drill)) << "README.md lacks the drill markers";
    const char* update = std::getenv("TUTR_UPDATE_README");
    if (update && std::string(update) == "1")
        write_file(TUTR_SOURCE_DIR "/README.md", fresh);
    else
        EXPECT_EQ(readme, fresh) << "the README's screens are stale: run this test with TUTR_UPDATE_README=1";
}
