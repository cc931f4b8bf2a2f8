#include "testing/e2e.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/fixtures.h"
#include "testing/pty_screen.h"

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
