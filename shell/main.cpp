#include "console/caps.h"
#include "console/console.h"
#include "console/curses_terminal.h"
#include "deverr/deverr.h"
#include "lesson_sum.h"
#include "platform/clock.h"
#include "shell/shell.h"

int main() {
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
