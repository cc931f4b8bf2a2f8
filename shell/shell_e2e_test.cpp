#include <gtest/gtest.h>
#include <sys/wait.h>

#include "testing/pty_screen.h"

// The real program, started in its build folder, shows the menu and leaves on j.
TEST(ShellEndToEnd, MenuShowsAndJLeavesWithTheModesRestored) {
    pty_screen t;
    t.start({TUTR_BINARY}, TUTR_BUILD_DIR);
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13); })) << t.dump();
    t.send("j");
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(same_modes(t.modes_before, t.modes()));
}
