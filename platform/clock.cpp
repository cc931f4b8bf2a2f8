// The clock binding in use (the system's clock unless a test put another in place), and
// the difference of two times in milliseconds or microseconds.
#include "platform/clock.h"

#include <ctime>

long clock_elapsed_ms(const struct timespec& from, const struct timespec& to) {
    // The nanoseconds are added up before the division: a negative difference of the
    // nanosecond fields would otherwise be rounded towards zero, a millisecond ahead.
    long ns = (to.tv_sec - from.tv_sec) * 1000000000L + (to.tv_nsec - from.tv_nsec);
    return ns >= 0 ? ns / 1000000L : -((-ns + 999999L) / 1000000L);
}

long clock_elapsed_us(const struct timespec& from, const struct timespec& to) {
    long ns = (to.tv_sec - from.tv_sec) * 1000000000L + (to.tv_nsec - from.tv_nsec);
    return ns >= 0 ? ns / 1000L : -((-ns + 999L) / 1000L);
}

static clock_device* in_use;

clock_device* current_clock() { return in_use ? in_use : system_clock(); }

void clock_use(clock_device* c) { in_use = c; }
