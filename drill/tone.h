// The drill tone: 48 periods of a square wave at 650 Hz, high for the first third of each
// period and low for the rest, about 74 ms in all. It plays through the sound server, or
// as the terminal bell when no server answers.
#pragma once

#include <array>
#include <cstdint>

constexpr int TONE_RATE = 44100;  // samples per second
constexpr int TONE_HZ = 650;
constexpr int TONE_PERIODS = 48;
// Every sample whose time falls before the end of the last period.
constexpr int TONE_SAMPLES = (TONE_PERIODS * TONE_RATE + TONE_HZ - 1) / TONE_HZ;
// The tone's length in whole milliseconds, which the bell waits out instead.
constexpr int TONE_MS = (TONE_PERIODS * 1000 + TONE_HZ / 2) / TONE_HZ;
// The level of the high and (negated) the low part of the wave.
constexpr std::int16_t TONE_LEVEL = 8000;
// How long a sound server that did not answer is left alone before it is tried again.
constexpr long TONE_RETRY_MS = 10000;

static_assert(TONE_SAMPLES == 3257 && TONE_MS == 74);

// The samples of the tone, signed 16-bit mono at TONE_RATE.
extern const std::array<std::int16_t, TONE_SAMPLES> TONE_WAVE;

// Where the tone's samples are played.
struct tone_device {
    virtual ~tone_device() = default;
    // Plays the samples and returns once they have been heard; false when no sound server
    // took them.
    virtual bool play(const std::int16_t* samples, int count) = 0;
};

// The sound server's binding (PulseAudio's protocol, which PipeWire also serves).
tone_device* pulse_tone();
// The binding in use; the sound server's unless a test put another in place.
tone_device* current_tone();
// Puts a binding in place (null for the sound server's) and forgets any failure.
void tone_use(tone_device* device);

// Plays the drill tone and returns when it has ended. When no server answers it rings the
// terminal bell and waits the tone's length, and leaves the server alone for TONE_RETRY_MS.
void beep();
