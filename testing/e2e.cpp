#include "testing/e2e.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/fixtures.h"

std::string program_copy(bool with_lesson) {
    std::string dir = temp_folder();
    write_file(dir + "/tutr", read_file(TUTR_BINARY));
    chmod((dir + "/tutr").c_str(), 0755);
    if (with_lesson)
        write_file(dir + "/TUTR.TXT", read_file(TUTR_BUILD_DIR "/TUTR.TXT"));
    return dir;
}
