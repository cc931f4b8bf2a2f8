// espeak-ng's binding: libespeak-ng loaded when speech is first asked for, its Greek
// voice, the sound played by the library's own thread on the sound server.
#include "platform/speech_espeak.h"

#include <dlfcn.h>

#include "platform/library_quiet.h"
#include "platform/speech.h"

template <typename F>
static bool find_call(void* library, const char* name, F* fn) {
    void* p = dlsym(library, name);
    *fn = reinterpret_cast<F>(p);
    return p != nullptr;
}

void* espeak_load(espeak_calls* calls) {
    void* library = dlopen(ESPEAK_NAME, RTLD_NOW | RTLD_LOCAL);
    if (library && find_call(library, "espeak_Initialize", &calls->initialize) &&
        find_call(library, "espeak_SetVoiceByName", &calls->set_voice_by_name) &&
        find_call(library, "espeak_SetParameter", &calls->set_parameter) &&
        find_call(library, "espeak_Synth", &calls->synth) &&
        find_call(library, "espeak_SetSynthCallback", &calls->set_synth_callback) &&
        find_call(library, "espeak_Cancel", &calls->cancel))
        return library;
    if (library)
        dlclose(library);
    return nullptr;
}

static espeak_calls es;
// Whether the library is loaded with its Greek voice, and whether that was tried and failed.
static bool ready;
static bool unavailable;
// The rate last set.
static int rate_set = ESPEAK_RATE_NORMAL;
// Standard error as the program had it, while it goes nowhere; -1 when it is in place.
static int saved_stderr = -1;

// Loads the library and starts it with the Greek voice.
static bool start() {
    void* library = espeak_load(&es);
    if (!library)
        return false;
    // The library keeps its thread and its voice data to the end of the run once it has
    // started, so a failed start is not undone by unloading it.
    return es.initialize(ESPEAK_OUTPUT_PLAYBACK, 0, nullptr, ESPEAK_INITIALIZE_DONT_EXIT) > 0 &&
           es.set_voice_by_name(ESPEAK_GREEK_VOICE) == ESPEAK_OK;
}

struct espeak_device : speech_device {
    bool open() override {
        if (ready || unavailable)
            return ready;
        library_quiet q = quiet_begin();
        ready = start();
        quiet_end(q);
        unavailable = !ready;
        if (ready && saved_stderr < 0)
            saved_stderr = stderr_away();
        return ready;
    }

    bool say(const char* text, speech_priority priority) override {
        if (!ready)
            return false;
        library_quiet q = quiet_begin();
        es.cancel();
        int rate = priority == speech_priority::key ? SPEECH_KEY_WPM : ESPEAK_RATE_NORMAL;
        if (rate != rate_set && es.set_parameter(ESPEAK_RATE, rate, 0) == ESPEAK_OK)
            rate_set = rate;
        std::size_t size = 0;
        while (text[size])
            ++size;
        bool said = es.synth(text, size + 1, 0, ESPEAK_POS_CHARACTER, 0, ESPEAK_CHARS_UTF8, nullptr, nullptr) == ESPEAK_OK;
        quiet_end(q);
        return said;
    }

    void cancel() override {
        if (ready)
            es.cancel();
    }
};

static espeak_device espeak_binding;

void espeak_release() {
    if (saved_stderr < 0)
        return;
    stderr_back(saved_stderr);
    saved_stderr = -1;
}

speech_device* espeak_speech() { return &espeak_binding; }
