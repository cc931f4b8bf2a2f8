// The system's monotonic clock, counted from its first reading, and the clock binding in
// use.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

long clock_elapsed_ms(const struct timespec& from, const struct timespec& to) {
    // The nanoseconds are added up before the division: a negative difference of the
    // nanosecond fields would otherwise be rounded towards zero, a millisecond ahead.
    long ns = (to.tv_sec - from.tv_sec) * 1000000000L + (to.tv_nsec - from.tv_nsec);
    return ns >= 0 ? ns / 1000000L : -((-ns + 999999L) / 1000000L);
}

// A monotonic clock counted from its first reading.
struct monotonic_clock : clock_device {
    struct timespec origin {};
    bool have_origin = false;

    long now_ms() override {
        struct timespec t;
        if (clock_gettime(CLOCK_MONOTONIC, &t) != 0)
            return -1;
        if (!have_origin) {
            origin = t;
            have_origin = true;
        }
        return clock_elapsed_ms(origin, t);
    }

    void sleep_until(long deadline_ms) override {
        struct timespec t = origin;
        t.tv_sec += deadline_ms / 1000;
        t.tv_nsec += (deadline_ms % 1000) * 1000000L;
        if (t.tv_nsec >= 1000000000L) {
            t.tv_sec += 1;
            t.tv_nsec -= 1000000000L;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
        }
    }
};

clock_device* system_clock() {
    static monotonic_clock c;
    return &c;
}

static clock_device* in_use;

clock_device* current_clock() { return in_use ? in_use : system_clock(); }

void clock_use(clock_device* c) { in_use = c; }
