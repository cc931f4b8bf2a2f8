// The system's clock on Linux: CLOCK_MONOTONIC, slept on with an absolute deadline.
#include "platform/clock.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

// A monotonic clock counted from its first reading.
struct monotonic_clock : clock_device {
    struct timespec origin {};
    bool have_origin = false;

    // Reads the clock; false when it cannot be read.
    bool read(struct timespec* t) {
        if (clock_gettime(CLOCK_MONOTONIC, t) != 0)
            return false;
        if (!have_origin) {
            origin = *t;
            have_origin = true;
        }
        return true;
    }

    long now_ms() override {
        struct timespec t;
        return read(&t) ? clock_elapsed_ms(origin, t) : -1;
    }

    long now_us() override {
        struct timespec t;
        return read(&t) ? clock_elapsed_us(origin, t) : -1;
    }

    // Whether the sleeps have been made to end at their deadline.
    bool punctual = false;

    void sleep_until_us(long deadline_us) override {
        // The system lets a sleep run on by up to 50 us to gather wake-ups; the drill's
        // paces are kept to their deadline instead, each cycle alike.
        if (!punctual) {
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            punctual = true;
        }
        struct timespec t = origin;
        t.tv_sec += deadline_us / 1000000;
        t.tv_nsec += (deadline_us % 1000000) * 1000L;
        if (t.tv_nsec >= 1000000000L) {
            t.tv_sec += 1;
            t.tv_nsec -= 1000000000L;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
        }
    }

    void sleep_until(long deadline_ms) override { sleep_until_us(deadline_ms * 1000); }
};

clock_device* system_clock() {
    static monotonic_clock c;
    return &c;
}
