// A clock for tests: time moves only when the program sleeps or the test moves it.
#pragma once

#include <functional>
#include <vector>

#include "platform/clock.h"

struct clock_fake : clock_device {
    long now = 0;
    // The reading (counted from 1) from which on the clock cannot be read; 0 for never.
    int fails_from_read = 0;
    // The most one sleep moves the time; 0 to move it all the way to the deadline.
    long sleep_step = 0;
    int reads = 0;
    // The deadline of every sleep, in order.
    std::vector<long> deadlines;
    // Called at each sleep before the time moves, with the deadline.
    std::function<void(long)> on_sleep;

    long now_ms() override;
    void sleep_until(long deadline_ms) override;
};
