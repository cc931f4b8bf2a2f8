// The speech in use: found for --speak, each text converted from the code page and
// handed to the binding, a lost service asked again or given up for espeak-ng, and the
// end of the run.
#include "platform/speech.h"

#include "platform/cp737.h"

static speech_device* in_use;
// Called once when the speech is lost for good.
static void (*lost_hook)();

speech_device* current_speech() { return in_use; }

void speech_use(speech_device* device) { in_use = device; }

bool speech_start() {
    speech_device* const* bindings;
    int count = system_speech(&bindings);
    for (int i = 0; i < count; ++i)
        if (bindings[i]->open()) {
            speech_use(bindings[i]);
            return true;
        }
    return false;
}

void speech_say_utf8(const char* text, speech_priority priority) {
    if (!in_use || *text == 0)
        return;
    if (in_use->say(text, priority))
        return;
    // The service went away: once more on the same binding, which connects anew, then on
    // each of the system's bindings after it (espeak-ng's after speech-dispatcher's). When
    // none takes it the tutor falls silent, as it was before --speak.
    if (in_use->open() && in_use->say(text, priority))
        return;
    speech_device* const* bindings;
    int count = system_speech(&bindings);
    int after = 0;
    while (after < count && bindings[after] != in_use)
        ++after;
    for (int i = after + 1; i < count; ++i)
        if (bindings[i]->open() && bindings[i]->say(text, priority)) {
            in_use = bindings[i];
            return;
        }
    in_use = nullptr;
    if (lost_hook)
        lost_hook();
}

void speech_on_loss(void (*told)()) { lost_hook = told; }

void speech_say(const char* cp737_text, speech_priority priority) {
    if (!in_use)
        return;
    static char utf8[SPEECH_TEXT_SIZE];
    int n = 0;
    for (const char* c = cp737_text; *c; ++c) {
        // A line feed stays one; the code page's glyphs of the other control bytes are
        // nothing to say.
        unsigned char b = static_cast<unsigned char>(*c);
        char32_t cp = b == '\n' ? U'\n' : b < 0x20 ? U' ' : CP737_TO_UNICODE[b];
        char bytes[4];
        int k = utf8_encode(cp, bytes);
        if (n + k >= SPEECH_TEXT_SIZE)
            break;
        for (int i = 0; i < k; ++i)
            utf8[n++] = bytes[i];
    }
    utf8[n] = 0;
    speech_say_utf8(utf8, priority);
}

void speech_cancel() {
    if (in_use)
        in_use->cancel();
}

void speech_end() {
    speech_cancel();
    system_speech_release();
}
