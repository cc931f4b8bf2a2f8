// The system's clock on Linux: CLOCK_MONOTONIC, slept on with an absolute deadline.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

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
