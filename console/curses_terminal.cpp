#include "console/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <string.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include "console/cp737.h"
#include "console/keys.h"

// Terminal modes before the program took the terminal over.
static struct termios saved_modes;
static bool have_saved_modes;
// Set while the terminal is in the program's modes.
static volatile sig_atomic_t terminal_taken;
// What puts the display back (attributes, cursor, keypad, alternate screen), prepared
// at start so that a signal handler only has to write it.
static char restore_sequence[256];
static size_t restore_length;

// Curses' colour numbers for the PC's colours 0..7.
static const short PC_TO_CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                            COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

static void add_capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1))
        return;
    size_t n = strlen(s);
    if (restore_length + n < sizeof restore_sequence) {
        memcpy(restore_sequence + restore_length, s, n);
        restore_length += n;
    }
}

void curses_emergency_restore() {
    if (!terminal_taken)
        return;
    terminal_taken = 0;
    if (restore_length > 0 && write(STDOUT_FILENO, restore_sequence, restore_length) < 0)
        return;
    if (have_saved_modes)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_modes);
}

// Restores the terminal and lets the signal end the process as its default would.
static void on_fatal_signal(int sig) {
    curses_emergency_restore();
    signal(sig, SIG_DFL);
    raise(sig);
}

static void install_signal_handlers() {
    static const int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_fatal_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : SIGNALS)
        sigaction(sig, &sa, nullptr);
}

// Makes the library write UTF-8: the user's locale when it is UTF-8, else C.UTF-8.
static void choose_utf8_locale() {
    setlocale(LC_ALL, "");
    if (strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
}

static attr_t curses_attribute(std::uint8_t a, short* pair) {
    int fg = a & 7, bg = (a >> 4) & 7;
    attr_t extra = (a & 0x08 ? A_BOLD : 0) | (a & 0x80 ? A_BLINK : 0);
    *pair = 0;
    if (fg == 7 && bg == 0)
        return extra;
    if (fg == 0 && bg == 7)
        return extra | A_REVERSE;
    if (!has_colors())
        return extra | (bg != 0 ? A_REVERSE : 0);
    *pair = static_cast<short>(1 + bg * 8 + fg);
    init_pair(*pair, PC_TO_CURSES_COLOUR[fg], PC_TO_CURSES_COLOUR[bg]);
    return extra;
}

struct curses_display : terminal {
    bool started = false;
    // The cells as last sent, to send only what changed.
    std::uint16_t shown[SCREEN_CELLS];
    bool shown_valid = false;
    const std::uint16_t* last_cells = nullptr;
    int last_cursor = 0;

    void start() override {
        if (started)
            return;
        started = true;
        have_saved_modes = tcgetattr(STDIN_FILENO, &saved_modes) == 0;
        choose_utf8_locale();
        if (newterm(nullptr, stdout, stdin) == nullptr)
            return;
        add_capability("sgr0");
        add_capability("cnorm");
        add_capability("rmkx");
        add_capability("rmcup");
        terminal_taken = 1;
        install_signal_handlers();
        cbreak();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        set_escdelay(25);
        if (has_colors()) {
            start_color();
            use_default_colors();
        }
        curs_set(1);
        shown_valid = false;
    }

    void show(const std::uint16_t* cells, int cursor) override {
        if (!terminal_taken)
            return;
        last_cells = cells;
        last_cursor = cursor;
        int rows = LINES < SCREEN_ROWS ? LINES : SCREEN_ROWS;
        int cols = COLS < SCREEN_COLS ? COLS : SCREEN_COLS;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                int i = r * SCREEN_COLS + c;
                if (shown_valid && shown[i] == cells[i])
                    continue;
                shown[i] = cells[i];
                wchar_t wc[2] = {static_cast<wchar_t>(CP737_TO_UNICODE[cells[i] & 0xFF]), 0};
                short pair;
                attr_t at = curses_attribute(static_cast<std::uint8_t>(cells[i] >> 8), &pair);
                cchar_t cc;
                setcchar(&cc, wc, at, pair, nullptr);
                mvadd_wch(r, c, &cc);
            }
        shown_valid = true;
        int cr = cursor / SCREEN_COLS, cc = cursor % SCREEN_COLS;
        move(cr < rows ? cr : rows - 1, cc < cols ? cc : cols - 1);
        refresh();
    }

    // After a resize the whole grid is sent again to a cleared screen.
    void redraw() {
        clear();
        shown_valid = false;
        if (last_cells)
            show(last_cells, last_cursor);
    }

    key_code next_key(bool wait) override {
        if (!terminal_taken)
            return 0;
        timeout(wait ? -1 : 0);
        for (;;) {
            wint_t ch;
            int status = get_wch(&ch);
            if (status == ERR) {
                if (!wait)
                    return 0;
                // A closed input would otherwise spin; a hang-up signal ends us soon.
                usleep(20000);
                continue;
            }
            if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
                redraw();
                continue;
            }
            key_code k = key_from_terminal(status == KEY_CODE_YES, static_cast<unsigned>(ch));
            if (k != 0)
                return k;
        }
    }

    void discard_keys() override {
        if (terminal_taken)
            flushinp();
    }

    void sound_bell() override {
        if (terminal_taken)
            beep();
    }

    void stop() override {
        if (!terminal_taken)
            return;
        endwin();
        terminal_taken = 0;
        if (have_saved_modes)
            tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
    }
};

terminal* curses_terminal() {
    static curses_display display;
    return &display;
}
