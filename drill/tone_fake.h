// A tone binding for tests: it records each tone and, when it answers, moves a fake clock
// by the tone's length as a real server would take it.
#pragma once

#include <functional>

#include "drill/tone.h"
#include "platform/clock_fake.h"

struct fake_tone : tone_device {
    // Whether a server takes the samples.
    bool answers = true;
    int plays = 0;
    const std::int16_t* last_samples = nullptr;
    int last_count = 0;
    // Moved by TONE_MS at each tone that is heard; may be null.
    fake_clock* clock = nullptr;
    // Called at each tone before it is played.
    std::function<void()> on_play;

    bool play(const std::int16_t* samples, int count) override;
};
