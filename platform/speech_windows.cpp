// The system's speech on Windows: none yet, so --speak is refused before the screen is
// touched, as on a Linux machine without speech.
#include "platform/speech.h"

int system_speech(speech_device* const** bindings) {
    *bindings = nullptr;
    return 0;
}

void system_speech_release() {}

const char* system_speech_missing() { return "the Windows program has no speech"; }
