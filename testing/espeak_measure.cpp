// espeak-ng started to synthesize into memory, its samples counted for each text.
#include "testing/espeak_measure.h"

#include <cstring>

#include "platform/speech_espeak.h"

static espeak_calls calls;
static bool started, failed;
// The library's sample rate, and the samples of the utterance being measured.
static int sample_rate;
static long samples;

static int count_samples(short* wave, int count, espeak_event*) {
    if (wave)
        samples += count;
    return 0;
}

long espeak_synth_ms(const char* text, int wpm) {
    if (!started && !failed) {
        failed = espeak_load(&calls) == nullptr;
        if (!failed) {
            sample_rate = calls.initialize(ESPEAK_OUTPUT_SYNCHRONOUS, 0, nullptr, ESPEAK_INITIALIZE_DONT_EXIT);
            failed = sample_rate <= 0 || calls.set_voice_by_name(ESPEAK_GREEK_VOICE) != ESPEAK_OK;
        }
        if (!failed)
            calls.set_synth_callback(count_samples);
        started = !failed;
    }
    if (failed)
        return -1;
    calls.set_parameter(ESPEAK_RATE, wpm, 0);
    samples = 0;
    if (calls.synth(text, std::strlen(text) + 1, 0, ESPEAK_POS_CHARACTER, 0, ESPEAK_CHARS_UTF8, nullptr, nullptr) !=
        ESPEAK_OK)
        return -1;
    return samples * 1000 / sample_rate;
}
