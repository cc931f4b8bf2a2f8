// The clock binding the drill is paced by: milliseconds since the program started and a
// sleep until a deadline, the system's monotonic clock by default.
#pragma once

#include <ctime>

struct clock_device {
    virtual ~clock_device() = default;
    // Milliseconds since the start, or -1 when the clock cannot be read.
    virtual long now_ms() = 0;
    // Sleeps until the clock reads at least deadline_ms.
    virtual void sleep_until(long deadline_ms) = 0;
    // Microseconds since the start, or -1; a clock of whole milliseconds gives those.
    virtual long now_us() {
        long ms = now_ms();
        return ms < 0 ? -1 : ms * 1000;
    }
    // Sleeps until the clock reads at least deadline_us; a clock of whole milliseconds
    // sleeps to the next whole one.
    virtual void sleep_until_us(long deadline_us) { sleep_until((deadline_us + 999) / 1000); }
};

// The system's monotonic clock (clock_linux.cpp, clock_windows.cpp).
clock_device* system_clock();
// The clock in use; the system's unless a test put another in place.
clock_device* current_clock();
// Puts a clock in place. Null puts the default back: the system's.
void clock_use(clock_device* c);

// Whole microseconds from one reading of a clock to a later one, rounded down.
long clock_elapsed_us(const struct timespec& from, const struct timespec& to);
// Whole milliseconds from one reading of a clock to a later one, rounded down.
long clock_elapsed_ms(const struct timespec& from, const struct timespec& to);
