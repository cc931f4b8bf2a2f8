// The drill tone on Windows: the samples through winmm's wave output, one buffer handed
// over per tone.
#include <windows.h>
#include <mmsystem.h>

#include "drill/tone.h"

struct wave_out_tone : tone_device {
    HWAVEOUT device = nullptr;
    WAVEHDR header{};
    bool prepared = false;

    bool open() override {
        if (device)
            return true;
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = TONE_RATE;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = TONE_RATE * 2;
        if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
            device = nullptr;
            return false;
        }
        return true;
    }

    // Takes the last buffer back, stopping it if it still plays.
    void release() {
        if (!prepared)
            return;
        if (!(header.dwFlags & WHDR_DONE))
            waveOutReset(device);
        waveOutUnprepareHeader(device, &header, sizeof header);
        prepared = false;
    }

    bool play(const std::int16_t* samples, int count) override {
        if (!device)
            return false;
        release();
        header = WAVEHDR{};
        header.lpData = reinterpret_cast<LPSTR>(const_cast<std::int16_t*>(samples));
        header.dwBufferLength = static_cast<DWORD>(count) * sizeof samples[0];
        if (waveOutPrepareHeader(device, &header, sizeof header) != MMSYSERR_NOERROR)
            return false;
        prepared = true;
        if (waveOutWrite(device, &header, sizeof header) != MMSYSERR_NOERROR) {
            release();
            waveOutClose(device);
            device = nullptr;
            return false;
        }
        return true;
    }
};

tone_device* system_tone() {
    static wave_out_tone tone;
    return &tone;
}
