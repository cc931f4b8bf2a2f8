// The drill tone and its binding: the wave (48 periods of a square wave at 650 Hz, about
// 74 ms), the tone_device the samples are played on, and the calls by which a drill opens
// the sound server and sounds the tone, or the terminal bell when no server answers.
#pragma once

#include <array>
#include <cstdint>

constexpr int TONE_RATE = 44100;  // samples per second
constexpr int TONE_HZ = 650;
constexpr int TONE_PERIODS = 48;
// Every sample whose time falls before the end of the last period.
constexpr int TONE_SAMPLES = (TONE_PERIODS * TONE_RATE + TONE_HZ - 1) / TONE_HZ;
// The tone's length in whole milliseconds, which the drill waits out on its clock.
constexpr int TONE_MS = (TONE_PERIODS * 1000 + TONE_HZ / 2) / TONE_HZ;
// The level of the high and (negated) the low part of the wave.
constexpr std::int16_t TONE_LEVEL = 8000;
static_assert(TONE_SAMPLES == 3257 && TONE_MS == 74);

// The samples of the tone, signed 16-bit mono at TONE_RATE.
extern const std::array<std::int16_t, TONE_SAMPLES> TONE_WAVE;

// Where the tone's samples are played.
struct tone_device {
    virtual ~tone_device() = default;
    // Connects to the sound server, or keeps the connection that stands; false when no
    // server answers.
    virtual bool open() = 0;
    // Hands the samples over to be played and returns at once; false when the connection
    // did not take them.
    virtual bool play(const std::int16_t* samples, int count) = 0;
};

// The sound server's binding (PulseAudio's protocol, which PipeWire also serves), with
// the library loaded when it is first opened.
tone_device* pulse_tone();
// The system's binding: the sound server's on Linux, the wave output on Windows.
tone_device* system_tone();
// The binding in use; the system's unless a test put another in place.
tone_device* current_tone();
// Puts a binding in place. Null puts the default back: the system's.
void tone_use(tone_device* device);

// Connects to the sound server for a drill, before its first character, so that no tone
// waits for a connection. When no server answers, the drill's tones are the terminal
// bell and the server is not asked again until the next drill.
void tone_prepare();
// Starts the drill tone and returns at once; it sounds for TONE_MS, which the caller waits
// out on its clock. When the server of the drill is gone, or none answered, it rings the
// terminal bell instead.
void tone_beep();
