#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>

#include "testing/pty_screen.h"

// No sound server answers at this address, so the tone is the terminal bell.
static const std::string NO_SERVER = "PULSE_SERVER=unix:/nonexistent-tutr-server/pa.sock";

// The drill of page 1 of lesson 1, typed and ended early, shows on page 2 above what was
// typed, turned into Greek.
TEST(DrillEndToEnd, TypedTextAppearsInGreekUnderTheDrillTextOnTheNextPage) {
    const std::string drill_text = "φ φ φ ξ ξ ξ φφξφξξ ξφξφ ξ ξ φ φ ξφξξφξφφ  φ ξ";
    pty_screen t;
    t.start({TUTR_BINARY}, TUTR_BUILD_DIR, {NO_SERVER});
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13); })) << t.dump();
    t.send("b");
    ASSERT_TRUE(t.wait_for(1, "ΜΑΘΗΜΑ 1")) << t.dump();
    ASSERT_TRUE(t.wait_for(1, "ΣΕΛΙΔΑ  1")) << t.dump();

    t.send(" ");
    ASSERT_TRUE(t.wait_until([&] {
        return t.row(22, 32, 44) == "╔═══════════╗" && t.row(24, 32, 44) == "╚═══════════╝";
    })) << t.dump();
    // The first character stands in the middle of the box for most of a second.
    ASSERT_TRUE(t.wait_until([&] { return t.row(23, 32, 44) == "║     φ     ║"; }, 2000)) << t.dump();
    auto started = std::chrono::steady_clock::now();
    t.send("kalhm;era");
    t.send("\x1b[6~");

    ASSERT_TRUE(t.wait_for(8, "καλημέρα", 10000)) << t.dump();
    auto took = std::chrono::steady_clock::now() - started;
    // The rest of the page may still be on its way.
    t.settle(200);
    EXPECT_NE(t.row(1).find("ΣΕΛΙΔΑ  2"), std::string::npos) << t.dump();
    EXPECT_EQ(t.row(4).substr(0, std::string("'Επρεπε να γράψετε:").size()), "'Επρεπε να γράψετε:") << t.dump();
    EXPECT_EQ(t.row(5).substr(0, drill_text.size()), drill_text) << t.dump();
    EXPECT_EQ(t.row(7).substr(0, std::string("Γράψατε:").size()), "Γράψατε:") << t.dump();
    EXPECT_EQ(t.row(8).substr(0, std::string("καλημέρα ").size()), "καλημέρα ") << t.dump();
    // Ten keys are read five a cycle, so Page Down acts at the end of the second cycle.
    EXPECT_GT(took, std::chrono::milliseconds(1600)) << "Page Down was read too early";
    // Without a sound server every tone rang the terminal bell.
    EXPECT_NE(t.output.find('\a'), std::string::npos);

    t.send("\x1bOP");
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13); })) << t.dump();
    t.send("j");
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
