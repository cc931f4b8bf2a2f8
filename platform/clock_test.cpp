// The clock: whole milliseconds between two readings, and the system clock's sleep.
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(ClockElapsed, CountsWholeMillisecondsRoundedDown) {
    // From, to (seconds and nanoseconds of each), the milliseconds between them.
    static const struct {
        long from_s, from_ns, to_s, to_ns, ms;
    } CASES[] = {
        {0, 0, 0, 0, 0},
        {0, 0, 0, 999999, 0},
        {0, 0, 0, 1000000, 1},
        {5, 0, 6, 0, 1000},
        // The nanoseconds of the later reading are below those of the earlier one.
        {5, 900000000, 6, 100000, 100},
        {5, 999999999, 6, 0, 0},
        {5, 500000000, 6, 499999999, 999},
        {5, 500000000, 6, 500000000, 1000},
        {10, 999000000, 12, 998999999, 1999},
        // A later reading cannot come first on a monotonic clock, but rounds down all the same.
        {6, 0, 5, 999999999, -1},
    };
    for (const auto& c : CASES) {
        struct timespec from = {c.from_s, c.from_ns}, to = {c.to_s, c.to_ns};
        EXPECT_EQ(clock_elapsed_ms(from, to), c.ms)
            << c.from_s << "." << c.from_ns << " to " << c.to_s << "." << c.to_ns;
    }
}

TEST(ClockElapsed, CountsWholeMicrosecondsRoundedDown) {
    // From, to (seconds and nanoseconds of each), the microseconds between them.
    static const struct {
        long from_s, from_ns, to_s, to_ns, us;
    } CASES[] = {
        {0, 0, 0, 999, 0},          {0, 0, 0, 1000, 1},        {5, 900000000, 6, 100000, 100100},
        {5, 999999999, 6, 0, 0},    {5, 0, 7, 1500, 2000001},  {6, 0, 5, 999999999, -1},
    };
    for (const auto& c : CASES) {
        struct timespec from = {c.from_s, c.from_ns}, to = {c.to_s, c.to_ns};
        EXPECT_EQ(clock_elapsed_us(from, to), c.us)
            << c.from_s << "." << c.from_ns << " to " << c.to_s << "." << c.to_ns;
    }
}

TEST(SystemClock, ReadsMicrosecondsOfTheSameCountAsMilliseconds) {
    clock_device* c = system_clock();
    long ms_before = c->now_ms();
    long us = c->now_us();
    long ms_after = c->now_ms();
    EXPECT_GE(us / 1000, ms_before);
    EXPECT_LE(us / 1000, ms_after);
    long deadline = us + 1500;
    c->sleep_until_us(deadline);
    EXPECT_GE(c->now_us(), deadline);
}

TEST(SystemClock, SleepsUntilItReadsTheDeadline) {
    clock_device* c = system_clock();
    long start = c->now_ms();
    ASSERT_GE(start, 0);
    for (long d : {start + 3, start + 7, start + 12}) {
        c->sleep_until(d);
        EXPECT_GE(c->now_ms(), d);
    }
    long before = c->now_ms();
    c->sleep_until(before - 5);
    EXPECT_GE(c->now_ms(), before) << "a deadline that has passed returns at once";
}
