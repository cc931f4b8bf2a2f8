// The tone fake's calls: each connection and tone recorded, and the fake clock moved by
// the time a server takes.
#include "drill/tone_fake.h"

bool tone_fake::open() {
    ++opens;
    return answers;
}

bool tone_fake::play(const std::int16_t* samples, int count) {
    ++plays;
    last_samples = samples;
    last_count = count;
    if (on_play)
        on_play();
    if (answers && clock)
        clock->now += play_ms;
    return answers;
}
