#include "shell/shell.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "console/caps.h"
#include "console/console.h"
#include "drill/convert.h"
#include "viewer/lesson.h"
#include "viewer/viewer.h"

file_stream lesson_file;

constexpr const char* PLEASE_WAIT =
    u8"* Παρακαλώ περιμένετε *                                                         "_cp737;
static_assert(text_length(PLEASE_WAIT) == 80);

// Blanks the start of row 25 on the way out.
constexpr const char* EXIT_BLANKING = "                           ";
static_assert(text_length(EXIT_BLANKING) == 27);

void fatal_error(const char* message) {
    if (file_is_open(&lesson_file))
        file_close(&lesson_file);
    con_goto_cursor(25, 1);
    caps_restore();
    con_shutdown();
    std::size_t n = std::strlen(message);
    char utf8[3 * 256 + 4];
    if (n > 256)
        n = 256;
    std::size_t len = cp737_to_utf8(message, n, utf8);
    std::fputs("\n\n", stderr);
    std::fwrite(utf8, 1, len, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    // A run that ends on a fault of its lesson file has failed.
    std::exit(1);
}

void show_please_wait() {
    con_goto(25, 1);
    con_puts(PLEASE_WAIT);
    con_goto_cursor(25, 24);
    // The slow work that follows reads no keys, so the line goes to the terminal now.
    con_show();
}

// Whether path names a file that can be read.
static bool readable(const char* path) { return access(path, R_OK) == 0; }

const char* find_lesson_file() {
    static char path[PATH_MAX + 32];
    const char* name = section_names[0];
    if (readable(name))
        return name;
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        char* slash = std::strrchr(exe, '/');
        if (slash) {
            *slash = 0;
            std::snprintf(path, sizeof path, "%s/%s", exe, name);
            if (readable(path))
                return path;
            std::snprintf(path, sizeof path, "%s/../share/tutr/%s", exe, name);
            if (readable(path))
                return path;
        }
    }
    return name;
}

int check_lesson_file(const char* name, std::uint32_t expected) {
    file_stream s;
    if (!file_open(&s, name, true))
        fatal_error(FATAL_MESSAGE);
    long length = file_length(&s);
    if (length < 0) {
        file_close(&s);
        fatal_error(FATAL_MESSAGE);
    }
    std::uint32_t sum = 0;
    for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(length); ++i) {
        int b = file_getc(&s);
        if (b == FILE_END) {
            file_close(&s);
            fatal_error(FATAL_MESSAGE);
        }
        sum = sum_step(sum, i, static_cast<unsigned char>(b));
    }
    if (!file_close(&s))
        fatal_error(FATAL_MESSAGE);
    return sum == expected ? 0 : 1;
}

// Leaves on key j: blanks the start of row 25, parks the cursor, puts Caps Lock back.
[[noreturn]] static void exit_program() {
    con_goto(25, 1);
    con_puts(EXIT_BLANKING);
    con_goto_cursor(24, 1);
    caps_restore();
    con_shutdown();
    std::exit(0);
}

// A menu key as the Latin layout sends it: the Greek letters on a to j choose as they do.
static key_code menu_key(key_code k) {
    char keys[2];
    if (k <= 0xFF && latin_keys_of_greek(static_cast<unsigned char>(k), keys) == 1 && keys[0] >= 'a' &&
        keys[0] <= 'z')
        return static_cast<key_code>(keys[0]);
    return k;
}

void run_menu() {
    for (;;) {
        if (!file_rewind(&lesson_file))
            fatal_error(FATAL_MESSAGE);
        show_page(MENU_SECTION, 1, nullptr);
        con_goto_cursor(25, 13);
        kbd_flush();
        for (;;) {
            caps_force_off();
            // Waiting blocks instead of polling, so that the menu uses no CPU.
            key_code k = menu_key(kbd_wait());
            if (k >= 'a' && k <= 'i') {
                view_section(k - 'a');
                break;
            }
            if (k == 'j')
                exit_program();
        }
    }
}
