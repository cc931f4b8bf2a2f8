// The system's clock on Windows: the performance counter, slept on with a waitable timer
// set to the deadline, of high resolution where the system has it.
#include <windows.h>

#include "platform/clock.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// The performance counter, counted from its first reading.
struct performance_clock : clock_device {
    LARGE_INTEGER origin{}, frequency{};
    bool have_origin = false;
    HANDLE timer = nullptr;

    long now_ms() override {
        LARGE_INTEGER t;
        if (!QueryPerformanceCounter(&t))
            return -1;
        if (!have_origin) {
            if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
                return -1;
            origin = t;
            have_origin = true;
        }
        return static_cast<long>((t.QuadPart - origin.QuadPart) * 1000 / frequency.QuadPart);
    }

    void sleep_until(long deadline_ms) override {
        long now = now_ms();
        if (now < 0 || now >= deadline_ms)
            return;
        if (timer == nullptr) {
            timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
            if (timer == nullptr)
                timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
        // The counter's milliseconds are whole; the rest of the deadline's millisecond is
        // slept out by the loop of the caller, which reads the clock again.
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(deadline_ms - now) * 10000;
        if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
            WaitForSingleObject(timer, INFINITE);
        else
            Sleep(static_cast<DWORD>(deadline_ms - now));
    }
};

clock_device* system_clock() {
    static performance_clock c;
    return &c;
}
