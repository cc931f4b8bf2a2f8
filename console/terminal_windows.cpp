// The terminal binding on Windows: the console of Windows 10 and later (the console host
// and Windows Terminal), which takes UTF-8 and VT sequences. The program draws on a screen
// buffer of its own, so that the user's is left as it was; the grid goes out as the VT
// writer's frames. A console that shows VT sequences as text (wine's) is drawn cell by cell
// instead. Keys come from ReadConsoleInputW through the Windows key table. Ctrl-C and the
// closing of the window come through the console's control handler and end the run as
// SIGINT and SIGHUP do on Linux.
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/terminal.h"
#include "console/vkeys.h"
#include "console/vt_writer.h"
#include "platform/cp737.h"

// The numbers the run ends by: an interrupt (Ctrl-C, Ctrl-Break) and a hang-up (the
// window closed, the user logging off), as on Linux.
constexpr int TERMINAL_SIGINT = SIGINT;
constexpr int TERMINAL_SIGHUP = 1;
// Milliseconds a control event may wait for the run to end in order before it ends it at
// once.
constexpr DWORD SIGNAL_GRACE_MS = 1000;
// The output modes the program draws with: VT sequences, and no wrap or scroll when the
// last column is written; without VT sequences, the bell alone.
constexpr DWORD OUTPUT_MODES = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
constexpr DWORD CELL_OUTPUT_MODES = ENABLE_PROCESSED_OUTPUT;
// A cursor move that tells whether the console takes VT sequences: one that does moves its
// cursor to PROBE_ROW and PROBE_COL (0-based), one that does not writes the bytes as text.
constexpr const char* PROBE_MOVE = "\x1b[2;3H";
constexpr SHORT PROBE_ROW = 1, PROBE_COL = 2;
// The input modes: keys one at a time without echo, size changes as events, Ctrl-C to the
// control handler.
constexpr DWORD INPUT_MODES = ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT;
// How many input events are read at a time.
constexpr int EVENT_BATCH = 64;

// The console's input, the user's screen buffer and the program's.
static HANDLE input_handle = INVALID_HANDLE_VALUE, output_handle = INVALID_HANDLE_VALUE;
static HANDLE screen_handle = INVALID_HANDLE_VALUE;
// The console's modes and output code page as the program found them.
static DWORD saved_input_mode, saved_output_mode;
static UINT saved_output_cp;
static bool have_saved_modes;
// Set while the console is in the program's modes.
static volatile LONG console_taken;
// A control event that waits for the key wait or a pause to end the run in order.
static volatile LONG signal_waiting;
// Wakes the key wait when a control event comes; set once the run has ended in order.
static HANDLE wake_event, ended_event;

// Writes UTF-8 bytes to the console as UTF-16, which every console of Windows 10 takes
// whole; false when the console did not take them.
static bool write_console(const char* bytes, std::size_t n) {
    static wchar_t wide[VT_FRAME_MAX];
    int len = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(n), wide, VT_FRAME_MAX);
    for (int done = 0; done < len;) {
        DWORD w = 0;
        if (!WriteConsoleW(screen_handle, wide + done, static_cast<DWORD>(len - done), &w, nullptr) || w == 0)
            return false;
        done += static_cast<int>(w);
    }
    return true;
}

// Puts the console's modes back; safe from the control handler's thread and more than
// once. The output code page waits for the process's end (restore_code_page), so that the
// messages written after the console is given back read as UTF-8, as on Linux.
static void restore_modes() {
    if (InterlockedExchange(&console_taken, 0) == 0)
        return;
    SetConsoleActiveScreenBuffer(output_handle);
    if (have_saved_modes) {
        SetConsoleMode(input_handle, saved_input_mode);
        SetConsoleMode(output_handle, saved_output_mode);
    }
}

static void restore_code_page() {
    if (have_saved_modes)
        SetConsoleOutputCP(saved_output_cp);
}

// The console's control handler, on a thread of its own. The first event asks the run to
// end in order; when it has not within the grace, or a second event comes, the run ends
// here. The window's closing ends the process when the handler returns, so it waits.
static BOOL WINAPI on_control(DWORD event) {
    int sig = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TERMINAL_SIGINT : TERMINAL_SIGHUP;
    if (InterlockedCompareExchange(&signal_waiting, sig, 0) != 0 || !console_taken)
        terminal_end_by_signal(signal_waiting ? static_cast<int>(signal_waiting) : sig);
    SetEvent(wake_event);
    if (WaitForSingleObject(ended_event, SIGNAL_GRACE_MS) != WAIT_OBJECT_0)
        terminal_end_by_signal(sig);
    return TRUE;
}

// The console window's visible rows and columns; false when they cannot be read.
static bool window_size(int* rows, int* cols) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen_handle, &info))
        return false;
    *rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    *cols = info.srWindow.Right - info.srWindow.Left + 1;
    return *rows > 0 && *cols > 0;
}

// Whether the program's screen buffer takes VT sequences, tried with the probe's move.
static bool takes_vt_sequences() {
    if (!write_console(PROBE_MOVE, std::strlen(PROBE_MOVE)))
        return false;
    CONSOLE_SCREEN_BUFFER_INFO info;
    return GetConsoleScreenBufferInfo(screen_handle, &info) && info.dwCursorPosition.Y - info.srWindow.Top == PROBE_ROW &&
           info.dwCursorPosition.X - info.srWindow.Left == PROBE_COL;
}

struct windows_console : terminal_device {
    bool started = false;
    // Whether the grid goes out as VT sequences, else cell by cell.
    bool vt = false;
    vt_display display;
    int rows = SCREEN_ROWS, cols = SCREEN_COLS;
    // Set by a size event until the display has taken the new size.
    bool size_changed = false;
    const std::uint16_t* last_cells = nullptr;
    int last_cursor = 0;
    vkey_reader reader;
    // Events read and not yet decoded, and what is left of a key's repeat count.
    INPUT_RECORD events[EVENT_BATCH];
    int event_at = 0, event_end = 0, repeats = 0;
    key_code repeated = 0;

    void start() override {
        if (started)
            return;
        started = true;
        input_handle = GetStdHandle(STD_INPUT_HANDLE);
        output_handle = GetStdHandle(STD_OUTPUT_HANDLE);
        have_saved_modes = GetConsoleMode(input_handle, &saved_input_mode) &&
                           GetConsoleMode(output_handle, &saved_output_mode);
        saved_output_cp = GetConsoleOutputCP();
        wake_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        ended_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        screen_handle = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
        if (!have_saved_modes || screen_handle == INVALID_HANDLE_VALUE || !SetConsoleOutputCP(CP_UTF8) ||
            !SetConsoleMode(input_handle, INPUT_MODES) || !SetConsoleActiveScreenBuffer(screen_handle)) {
            if (have_saved_modes) {
                SetConsoleActiveScreenBuffer(output_handle);
                SetConsoleMode(input_handle, saved_input_mode);
                SetConsoleOutputCP(saved_output_cp);
            }
            std::fputs("tutr: the console cannot be set up\n", stderr);
            std::exit(1);
        }
        std::atexit(restore_code_page);
        console_taken = 1;
        SetConsoleCtrlHandler(on_control, TRUE);
        vt = SetConsoleMode(screen_handle, OUTPUT_MODES) && takes_vt_sequences();
        if (!vt)
            SetConsoleMode(screen_handle, CELL_OUTPUT_MODES);
        window_size(&rows, &cols);
        display.valid = false;
    }

    void show(const std::uint16_t* cells, int cursor) override {
        static char frame[VT_FRAME_MAX];
        if (!console_taken)
            return;
        last_cells = cells;
        last_cursor = cursor;
        int r, c;
        if (window_size(&r, &c) && (r != rows || c != cols)) {
            rows = r;
            cols = c;
            size_changed = true;
        }
        if (size_changed) {
            size_changed = false;
            display.valid = false;
        }
        if (!vt) {
            show_cells(cells, cursor);
            return;
        }
        std::size_t n = vt_frame(&display, cells, cursor, rows, cols, frame);
        if (!write_console(frame, n))
            display.valid = false;
    }

    // Draws the rows that changed through the console's cells, whose attributes are the
    // PC's, by the same small-window rule; for a console without VT sequences.
    void show_cells(const std::uint16_t* cells, int cursor) {
        CHAR_INFO line[SCREEN_COLS];
        int width = cols < SCREEN_COLS ? cols : SCREEN_COLS;
        for (int r = 0; r < SCREEN_ROWS; ++r) {
            int row = terminal_shown_row(r, rows);
            const std::uint16_t* from = cells + r * SCREEN_COLS;
            if (row < 0 || (display.valid && std::memcmp(display.shown + r * SCREEN_COLS, from, sizeof display.shown[0] * SCREEN_COLS) == 0))
                continue;
            std::memcpy(display.shown + r * SCREEN_COLS, from, sizeof display.shown[0] * SCREEN_COLS);
            for (int c = 0; c < width; ++c) {
                line[c].Char.UnicodeChar = static_cast<WCHAR>(CP737_TO_UNICODE[from[c] & 0xFF]);
                line[c].Attributes = static_cast<WORD>(from[c] >> 8);
            }
            SMALL_RECT at = {0, static_cast<SHORT>(row), static_cast<SHORT>(width - 1), static_cast<SHORT>(row)};
            WriteConsoleOutputW(screen_handle, line, {static_cast<SHORT>(width), 1}, {0, 0}, &at);
        }
        if (!display.valid) {
            // What lies right of the grid and below it is blank.
            DWORD done;
            for (int row = 0; row < rows; ++row) {
                int from = row < SCREEN_ROWS ? width : 0;
                if (from < cols) {
                    FillConsoleOutputCharacterW(screen_handle, L' ', cols - from, {static_cast<SHORT>(from), static_cast<SHORT>(row)}, &done);
                    FillConsoleOutputAttribute(screen_handle, 0x07, cols - from, {static_cast<SHORT>(from), static_cast<SHORT>(row)}, &done);
                }
            }
        }
        display.valid = true;
        int cr = terminal_shown_row(cursor / SCREEN_COLS, rows), cc = cursor % SCREEN_COLS;
        if (cr < 0)
            cr = rows >= 2 ? rows - 2 : 0;
        SetConsoleCursorPosition(screen_handle, {static_cast<SHORT>(cc < width ? cc : width - 1), static_cast<SHORT>(cr)});
    }

    // Takes the next event into the reader; the key it completes, or 0.
    key_code take_event(const INPUT_RECORD& e) {
        if (e.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            size_changed = true;
            return 0;
        }
        if (e.EventType != KEY_EVENT)
            return 0;
        const KEY_EVENT_RECORD& k = e.Event.KeyEvent;
        key_code key = vkey_read(&reader, {k.bKeyDown != 0, k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar),
                                           k.dwControlKeyState});
        if (key && k.wRepeatCount > 1) {
            repeated = key;
            repeats = k.wRepeatCount - 1;
        }
        return key;
    }

    key_code next_key(bool wait) override {
        if (!console_taken)
            return 0;
        for (;;) {
            if (signal_waiting)
                return 0;
            if (repeats > 0) {
                --repeats;
                return repeated;
            }
            if (size_changed && last_cells)
                show(last_cells, last_cursor);
            while (event_at < event_end)
                if (key_code k = take_event(events[event_at++]))
                    return k;
            DWORD waiting = 0;
            if (!GetNumberOfConsoleInputEvents(input_handle, &waiting)) {
                hang_up();
                return 0;
            }
            if (waiting == 0) {
                if (!wait)
                    return 0;
                // The wait sleeps until an event or a control event comes.
                HANDLE handles[2] = {input_handle, wake_event};
                if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_FAILED) {
                    hang_up();
                    return 0;
                }
                continue;
            }
            DWORD got = 0;
            if (!ReadConsoleInputW(input_handle, events, EVENT_BATCH, &got)) {
                hang_up();
                return 0;
            }
            event_at = 0;
            event_end = static_cast<int>(got);
        }
    }

    // The console went away: the run ends as on a hang-up.
    void hang_up() { InterlockedCompareExchange(&signal_waiting, TERMINAL_SIGHUP, 0); }

    void discard_keys() override {
        if (!console_taken)
            return;
        FlushConsoleInputBuffer(input_handle);
        event_at = event_end = repeats = 0;
        reader = vkey_reader{};
    }

    void sound_bell() override {
        if (console_taken)
            write_console("\a", 1);
    }

    void stop() override {
        restore_modes();
        SetEvent(ended_event);
    }

    int pending_signal() override { return static_cast<int>(signal_waiting); }
};

terminal_device* system_terminal() {
    static windows_console console;
    return &console;
}

const char* system_terminal_problem() {
    DWORD mode;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
        return "standard input is not a console; run tutr in a console window or Windows Terminal";
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return "standard output is not a console; run tutr in a console window or Windows Terminal";
    return nullptr;
}

// The run ends with the console given back and the status of a program ended by Ctrl-C,
// which is what Windows gives an interrupted console program.
void terminal_end_by_signal(int) {
    restore_modes();
    restore_code_page();
    SetEvent(ended_event);
    ExitProcess(STATUS_CONTROL_C_EXIT);
}
