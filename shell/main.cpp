/*
 * Runs the tutor from the command line to its exit status. Arguments are settled first, then the
 * terminal, then Caps Lock, and only after that is the lesson file checked and opened for the
 * menu. A refused command line gives status 2 and an unsuitable terminal 1, both told in plain
 * text on standard error before the terminal is put to use.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/caps.h"
#include "console/console.h"
#include "console/curses_terminal.h"
#include "deverr/deverr.h"
#include "lesson_sum.h"
#include "platform/clock.h"
#include "practice/practice.h"
#include "shell/shell.h"
#include "viewer/lesson_file.h"
#include "viewer/lesson_lookup.h"

// The end-to-end test compares the first line word for word, so a new option changes it there too.
static const char* const USAGE =
    "Usage: tutr [-h | --help | -V | --version | -p | --practice [--seed N]]\n"
    "A touch-typing tutor for the Greek keyboard, in a UTF-8 terminal of 80 x 25 (or 80 x 24).\n"
    "On the menu, a to i open a section and j leaves. On a page, Page Down and Page Up\n"
    "turn the pages, F1 returns to the menu, and the space bar starts a drill.\n"
    "The keyboard may be in its Greek or its Latin layout; ; is the accent key.\n"
    "--practice (-p) practises lines of real words with the keys of a lesson, shows\n"
    "the errors of each line and keeps the results; --seed N repeats the same lines.\n"
    "See tutr(1).\n";

// Exit status of a command line the tutor does not take.
constexpr int USAGE_STATUS = 2;

// Answers -h/--help and -V/--version and passes the practice mode's arguments; any other
// argument ends the run before the screen is touched.
static void answer_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // The first deciding argument wins: "--version --bogus" prints the version with status 0,
        // while "-x --help" is refused with status 2.
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(USAGE, stdout);
            std::exit(0);
        }
        if (std::strcmp(argv[i], "-V") == 0 || std::strcmp(argv[i], "--version") == 0) {
            std::printf("tutr %s\n", TUTR_VERSION);
            std::exit(0);
        }
        // The practice mode's own arguments; practice_arguments reads them.
        if (std::strcmp(argv[i], "-p") == 0 || std::strcmp(argv[i], "--practice") == 0)
            continue;
        if (std::strcmp(argv[i], "--seed") == 0) {
            // Steps over the number, so that it is not refused as unknown. With --seed last, i
            // reaches argc and the loop ends; practice_arguments then reports the missing number.
            ++i;
            continue;
        }
        std::fprintf(stderr, "tutr: unknown argument '%s'\n", argv[i]);
        std::fputs(USAGE, stderr);
        std::exit(USAGE_STATUS);
    }
}

int main(int argc, char** argv) {
    answer_arguments(argc, argv);
    practice_options practice;
    if (!practice_arguments(argc, argv, &practice)) {
        std::fputs("tutr: --seed needs a whole number\n", stderr);
        return USAGE_STATUS;
    }
    if (const char* problem = curses_terminal_problem()) {
        std::fprintf(stderr, "tutr: %s\n", problem);
        return 1;
    }
    deverr_install(critical_error_handler);
    terminal_use(curses_terminal());
    current_clock()->now_ms();
    caps_use(caps_choose_device());
    // Must come before the menu, which forces Caps Lock off at its first wait: the state read here
    // is the one put back at the end.
    caps_save();
    if (practice.wanted)
        run_practice(practice);
    show_please_wait();
    const char* path = find_lesson_file();
    if (check_lesson_file(path, LESSON_SUM) != 0)
        fatal_error(FATAL_MESSAGE);
    if (!file_open(&lesson_file, path, false))
        fatal_error(FATAL_MESSAGE);
    run_menu();
    exit_program();
    return 0;
}
