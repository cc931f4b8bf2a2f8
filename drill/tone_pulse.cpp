#include <fcntl.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>
#include <unistd.h>

#include "drill/tone.h"

// The longest wait for a server to take the connection and the stream; a server on this
// machine answers in a few milliseconds, one that is gone refuses at once.
constexpr pa_usec_t CONNECT_LIMIT_US = 250 * PA_USEC_PER_MSEC;
// The longest wait for a tone to be heard, beyond its own length.
constexpr pa_usec_t DRAIN_MARGIN_US = 500 * PA_USEC_PER_MSEC;

// The connection to the server, kept from one tone to the next; all null while there is
// none. The loop runs only inside play, so the library does nothing between tones.
static pa_mainloop* loop;
static pa_context* context;
static pa_stream* stream;

// The library reports its own troubles on standard error, which is the terminal the
// screen is drawn on; while it works, standard error goes nowhere. The result is what
// restore_stderr needs.
static int silence_stderr() {
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
    return saved;
}

static void restore_stderr(int saved) {
    if (saved < 0)
        return;
    dup2(saved, STDERR_FILENO);
    close(saved);
}

static bool connection_failed() {
    pa_context_state_t c = pa_context_get_state(context);
    if (c == PA_CONTEXT_FAILED || c == PA_CONTEXT_TERMINATED)
        return true;
    if (!stream)
        return false;
    pa_stream_state_t s = pa_stream_get_state(stream);
    return s == PA_STREAM_FAILED || s == PA_STREAM_TERMINATED;
}

// Runs the loop until done holds; false when the connection fails or the deadline passes.
template <typename Done>
static bool run_until(Done done, pa_usec_t deadline) {
    while (!done()) {
        pa_usec_t now = pa_rtclock_now();
        if (connection_failed() || now >= deadline)
            return false;
        if (pa_mainloop_prepare(loop, static_cast<int>(deadline - now)) < 0 || pa_mainloop_poll(loop) < 0 ||
            pa_mainloop_dispatch(loop) < 0)
            return false;
    }
    return true;
}

static void disconnect() {
    if (stream) {
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }
    if (context) {
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
    if (loop) {
        pa_mainloop_free(loop);
        loop = nullptr;
    }
}

// Connects to the default server and opens a mono stream for the tone. Never starts a
// server of its own.
static bool connect() {
    pa_usec_t deadline = pa_rtclock_now() + CONNECT_LIMIT_US;
    loop = pa_mainloop_new();
    if (!loop)
        return false;
    context = pa_context_new(pa_mainloop_get_api(loop), "tutr");
    if (!context || pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    if (!run_until([] { return pa_context_get_state(context) == PA_CONTEXT_READY; }, deadline))
        return false;

    const pa_sample_spec format = {PA_SAMPLE_S16NE, TONE_RATE, 1};
    stream = pa_stream_new(context, "drill tone", &format, nullptr);
    if (!stream)
        return false;
    // Playback starts as soon as one tone is in the buffer, and no more than one is kept.
    const std::uint32_t tone_bytes = TONE_SAMPLES * sizeof(std::int16_t);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = tone_bytes;
    attr.prebuf = tone_bytes;
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        return false;
    return run_until([] { return pa_stream_get_state(stream) == PA_STREAM_READY; }, deadline);
}

static void drained(pa_stream*, int success, void* result) { *static_cast<int*>(result) = success ? 1 : 0; }

// Hands the samples to the server and waits until they have been played.
static bool play_samples(const std::int16_t* samples, int count) {
    if (pa_stream_write(stream, samples, count * sizeof samples[0], nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return false;
    int result = -1;
    pa_operation* drain = pa_stream_drain(stream, drained, &result);
    if (!drain)
        return false;
    pa_usec_t deadline = pa_rtclock_now() + static_cast<pa_usec_t>(count) * PA_USEC_PER_SEC / TONE_RATE + DRAIN_MARGIN_US;
    bool done = run_until([&] { return result >= 0; }, deadline);
    if (!done)
        pa_operation_cancel(drain);
    pa_operation_unref(drain);
    return done && result == 1;
}

// Whether the connection kept from the last tone still stands; the server may have gone
// or restarted since, which the events waiting on the connection tell.
static bool still_connected() {
    if (!stream)
        return false;
    while (pa_mainloop_iterate(loop, 0, nullptr) > 0) {
    }
    if (!connection_failed())
        return true;
    disconnect();
    return false;
}

// The binding: a connection lost or refused is dropped, and the next tone tries anew.
struct pulse_device : tone_device {
    bool play(const std::int16_t* samples, int count) override {
        int saved = silence_stderr();
        bool played = (still_connected() || connect()) && play_samples(samples, count);
        if (!played)
            disconnect();
        restore_stderr(saved);
        return played;
    }
};

tone_device* pulse_tone() {
    static pulse_device device;
    return &device;
}
