// The end-to-end helpers: how a program ended, in words, for exited_with and killed_by;
// copies of the program with or without its lesson file; the way into the first drill.
#include "testing/e2e.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>

#include "testing/fixtures.h"
#include "testing/pty_screen.h"

// How a program with this wait status ended, in words.
static std::string how_it_ended(int wait_status) {
    if (wait_status == -1)
        return "it had not ended in time";
    if (WIFEXITED(wait_status))
        return "it exited with status " + std::to_string(WEXITSTATUS(wait_status));
    if (WIFSIGNALED(wait_status))
        return std::string("it was ended by signal ") + strsignal(WTERMSIG(wait_status));
    return "wait status " + std::to_string(wait_status);
}

::testing::AssertionResult exited_with(int wait_status, int code) {
    if (wait_status != -1 && WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == code)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected an exit with status " << code << ", but "
                                         << how_it_ended(wait_status);
}

::testing::AssertionResult killed_by(int wait_status, int sig) {
    if (wait_status != -1 && WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == sig)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected an end by signal " << strsignal(sig) << ", but "
                                         << how_it_ended(wait_status);
}

std::string program_copy(bool with_lesson) {
    std::string dir = temp_folder();
    write_file(dir + "/tutr", read_file(TUTR_BINARY));
    chmod((dir + "/tutr").c_str(), 0755);
    if (with_lesson)
        write_file(dir + "/TUTR.TXT", read_file(TUTR_BUILD_DIR "/TUTR.TXT"));
    return dir;
}

void start_first_drill(pty_screen& t) {
    t.send("b");
    ASSERT_TRUE(t.wait_for(1, "ΣΕΛΙΔΑ  1")) << t.dump();
    t.send(" ");
    ASSERT_TRUE(t.wait_for(22, "╔═══════════╗")) << t.dump();
}
