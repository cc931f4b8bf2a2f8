// A tone binding for tests: it records each connection and tone and, when it answers,
// may move a fake clock by the time a real server takes to take the samples.
#pragma once

#include <functional>

#include "drill/tone.h"
#include "platform/clock_fake.h"

struct tone_fake : tone_device {
    // Whether a server takes the connection and the samples.
    bool answers = true;
    int opens = 0;
    int plays = 0;
    const std::int16_t* last_samples = nullptr;
    int last_count = 0;
    // Moved by play_ms at each tone that is heard; may be null.
    clock_fake* clock = nullptr;
    long play_ms = 0;
    // Called at each tone before it is played.
    std::function<void()> on_play;

    bool open() override;
    bool play(const std::int16_t* samples, int count) override;
};
