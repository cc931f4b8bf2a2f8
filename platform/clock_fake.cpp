// The fake clock's calls: a reading, and a sleep that moves the time to its deadline.
#include "platform/clock_fake.h"

long clock_fake::now_ms() {
    ++reads;
    if (fails_from_read > 0 && reads >= fails_from_read)
        return -1;
    return now;
}

void clock_fake::sleep_until(long deadline_ms) {
    deadlines.push_back(deadline_ms);
    if (on_sleep)
        on_sleep(deadline_ms);
    if (now >= deadline_ms)
        return;
    now = sleep_step > 0 && deadline_ms - now > sleep_step ? now + sleep_step : deadline_ms;
}
