// The drill's waits on the clock binding, one of them also on the keyboard, and the clock's
// way out: a clock that cannot be read gives the terminal back and ends the run with
// status 3.
#include "drill/pause.h"

#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "platform/clock.h"

// The clock cannot be read: the run cannot be paced, so it ends abnormally. The terminal
// is given back first, so that the messages land on the user's screen and stay there.
[[noreturn]] static void clock_unavailable() {
    con_restore();
    std::fputs("\nError:  Processor time not available\n", stderr);
    std::fputs("Abnormal program termination\n", stderr);
    std::fflush(stderr);
    std::_Exit(3);
}

// The longest sleep of a key wait on a terminal that did not wait for its deadline: well
// under the tenth of a second in which a key must be acted on.
constexpr long PAUSE_KEY_SLICE_MS = 20;

// Reads the clock, ending the run when it cannot be read.
static long clock_reading(clock_device* clock) {
    long now = clock->now_ms();
    if (now == -1)
        clock_unavailable();
    return now;
}

// The same in microseconds.
static long clock_reading_us(clock_device* clock) {
    long now = clock->now_us();
    if (now == -1)
        clock_unavailable();
    return now;
}

void pause_tenths(std::int16_t n) {
    clock_device* clock = current_clock();
    long start = clock_reading(clock);
    // The first reading of at least n * 100 ms after the start meets the comparison.
    long deadline = start + 100L * n;
    while ((clock_reading(clock) - start) / 1000.0 < n / 10.0) {
        clock->sleep_until(deadline);
        // An interrupt that came during the sleep ends the run here.
        con_check_signal();
    }
}

long pause_clock() { return clock_reading(current_clock()); }

void pause_until(long deadline_ms) {
    clock_device* clock = current_clock();
    while (clock_reading(clock) < deadline_ms) {
        clock->sleep_until(deadline_ms);
        // An interrupt that came during the sleep ends the run here.
        con_check_signal();
    }
}

long pause_clock_us() { return clock_reading_us(current_clock()); }

void pause_until_us(long deadline_us) {
    clock_device* clock = current_clock();
    while (clock_reading_us(clock) < deadline_us) {
        clock->sleep_until_us(deadline_us);
        // An interrupt that came during the sleep ends the run here.
        con_check_signal();
    }
}

key_code pause_until_key_us(long deadline_us) {
    clock_device* clock = current_clock();
    for (long now; (now = clock_reading_us(clock)) < deadline_us;) {
        // The keyboard is waited on for the whole milliseconds left; the rest is slept.
        long left_ms = (deadline_us - now) / 1000;
        if (key_code k = kbd_wait_within(static_cast<int>(left_ms)))
            return k;
        // A terminal that returned before the deadline without a key (one that cannot
        // wait, or one woken by a resize) is asked again after a short sleep.
        long after = clock_reading_us(clock) + PAUSE_KEY_SLICE_MS * 1000L;
        clock->sleep_until_us(after < deadline_us ? after : deadline_us);
        con_check_signal();
    }
    return 0;
}
