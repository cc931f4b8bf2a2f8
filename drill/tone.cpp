#include "drill/tone.h"

#include "console/console.h"
#include "platform/clock.h"

// Sample i is high while its phase i * TONE_HZ / TONE_RATE within the period is below a
// third; worked out in whole numbers, so that the 48 periods are exact on average.
static constexpr std::array<std::int16_t, TONE_SAMPLES> make_wave() {
    std::array<std::int16_t, TONE_SAMPLES> wave{};
    for (int i = 0; i < TONE_SAMPLES; ++i) {
        long phase = static_cast<long>(i) * TONE_HZ % TONE_RATE;
        wave[i] = phase * 3 < TONE_RATE ? TONE_LEVEL : static_cast<std::int16_t>(-TONE_LEVEL);
    }
    return wave;
}

constinit const std::array<std::int16_t, TONE_SAMPLES> TONE_WAVE = make_wave();

static tone_device* in_use;
// The clock reading before which a server that did not answer is not tried again; -1
// while none has failed.
static long retry_at = -1;

tone_device* current_tone() { return in_use ? in_use : pulse_tone(); }

void tone_use(tone_device* device) {
    in_use = device;
    retry_at = -1;
}

void beep() {
    clock_device* clock = current_clock();
    long start = clock->now_ms();
    // An unreadable clock cannot hold the server off; the pause after the tone ends the run.
    if (retry_at < 0 || start < 0 || start >= retry_at) {
        if (current_tone()->play(TONE_WAVE.data(), TONE_SAMPLES)) {
            retry_at = -1;
            return;
        }
        long now = clock->now_ms();
        if (now >= 0)
            retry_at = now + TONE_RETRY_MS;
    }
    con_bell();
    // The bell takes no time of its own; waiting the tone's length keeps the pace.
    if (start >= 0)
        clock->sleep_until(start + TONE_MS);
}
