#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/caps.h"
#include "console/console.h"
#include "console/curses_terminal.h"
#include "deverr/deverr.h"
#include "lesson_sum.h"
#include "platform/clock.h"
#include "shell/shell.h"

static const char* const USAGE =
    "Usage: tutr [-h | --help | -V | --version]\n"
    "A touch-typing tutor for the Greek keyboard, in a UTF-8 terminal of 80 x 25 (or 80 x 24).\n"
    "On the menu, a to i open a section and j leaves. On a page, Page Down and Page Up\n"
    "turn the pages, F1 returns to the menu, and the space bar starts a drill.\n"
    "The keyboard may be in its Greek or its Latin layout; ; is the accent key.\n"
    "See tutr(1).\n";

// Exit status of a command line the tutor does not take.
constexpr int USAGE_STATUS = 2;

// Answers -h/--help and -V/--version; any other argument ends the run before the screen is
// touched.
static void answer_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(USAGE, stdout);
            std::exit(0);
        }
        if (std::strcmp(argv[i], "-V") == 0 || std::strcmp(argv[i], "--version") == 0) {
            std::printf("tutr %s\n", TUTR_VERSION);
            std::exit(0);
        }
        std::fprintf(stderr, "tutr: unknown argument '%s'\n", argv[i]);
        std::fputs(USAGE, stderr);
        std::exit(USAGE_STATUS);
    }
}

int main(int argc, char** argv) {
    answer_arguments(argc, argv);
    if (const char* problem = curses_terminal_problem()) {
        std::fprintf(stderr, "tutr: %s\n", problem);
        return 1;
    }
    deverr_install(critical_error_handler);
    con_attach(curses_terminal());
    current_clock()->now_ms();
    caps_use(caps_choose_device());
    caps_save();
    show_please_wait();
    const char* path = find_lesson_file();
    if (check_lesson_file(path, LESSON_SUM) != 0)
        fatal_error(FATAL_MESSAGE);
    if (!file_open(&lesson_file, path, false))
        fatal_error(FATAL_MESSAGE);
    run_menu();
}
