// The drill tone: the wave, made at compile time, the binding in use, and the choice for
// each drill between the sound server and the terminal bell.
#include "drill/tone.h"

#include "console/console.h"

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
// Whether the tones of this drill go to the server.
static bool server_open;

tone_device* current_tone() { return in_use ? in_use : system_tone(); }

void tone_use(tone_device* device) {
    in_use = device;
    server_open = false;
}

void tone_prepare() { server_open = current_tone()->open(); }

void tone_beep() {
    if (server_open && current_tone()->play(TONE_WAVE.data(), TONE_SAMPLES))
        return;
    // A server lost in the middle of a drill is not looked for again until the next one:
    // connecting would cost the pace its time.
    server_open = false;
    con_bell();
}
