// An in-memory terminal for tests: keys come from a script, and every call is counted.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/terminal.h"

// Thrown when a test's program waits for a key that the script does not have.
struct script_exhausted : std::runtime_error {
    script_exhausted() : std::runtime_error("the program waited for a key beyond the script") {}
};

// A grid as the console holds or shows it: the 2000 cells, row by row.
using terminal_frame = std::vector<std::uint16_t>;

struct terminal_fake : terminal_device {
    // Keys already typed, waiting to be read; kbd_flush empties it.
    std::deque<key_code> typed;
    // Keys the user types one at a time whenever the program waits and nothing is typed.
    std::deque<key_code> script;
    // Called before every key read, with wait; lets a test type at a given moment.
    std::function<void(bool)> before_read;
    // Called when the program gives the terminal back.
    std::function<void()> on_stop;
    int starts = 0, shows = 0, polls = 0, waits = 0, flushes = 0, bells = 0, stops = 0;
    int cursor = 0;
    // The terminating signal that waits, as the real terminal's handlers would set it.
    int signal = 0;
    // The grid as last shown: what the user sees.
    terminal_frame seen = terminal_frame(SCREEN_CELLS);
    // With keep_frames, every grid shown and the cursor shown with it, in order.
    bool keep_frames = false;
    std::vector<terminal_frame> frames;
    std::vector<int> cursors;

    void start() override { ++starts; }
    void show(const std::uint16_t* cells, int c) override {
        ++shows;
        cursor = c;
        seen.assign(cells, cells + SCREEN_CELLS);
        if (keep_frames) {
            frames.push_back(seen);
            cursors.push_back(c);
        }
    }
    key_code next_key(bool wait) override {
        ++(wait ? waits : polls);
        if (before_read)
            before_read(wait);
        if (typed.empty() && wait) {
            if (script.empty())
                throw script_exhausted();
            typed.push_back(script.front());
            script.pop_front();
        }
        if (typed.empty())
            return 0;
        key_code k = typed.front();
        typed.pop_front();
        return k;
    }
    void discard_keys() override {
        ++flushes;
        typed.clear();
    }
    void sound_bell() override { ++bells; }
    void stop() override {
        ++stops;
        if (on_stop)
            on_stop();
    }
    int pending_signal() override { return signal; }
};

// The console's grid as it stands, shown or not.
terminal_frame console_grid();
// The text of a row of a grid, columns from..to, as UTF-8.
std::string frame_text(const terminal_frame& f, int row, int from = 1, int to = 80);
// The text of a row of the console's grid, columns from..to, as UTF-8.
std::string screen_text(int row, int from = 1, int to = 80);
// The 1-based row and column of the visible cursor.
std::pair<int, int> cursor_position(const terminal_fake& t);
