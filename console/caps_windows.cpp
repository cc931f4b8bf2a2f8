// Caps Lock on Windows: read from the keyboard's state, switched by a press and release of
// the Caps Lock key sent as input.
#include <windows.h>

#include "console/caps.h"

struct windows_caps : caps_device {
    bool read(bool* on) override {
        *on = (GetKeyState(VK_CAPITAL) & 1) != 0;
        return true;
    }

    bool write(bool on) override {
        bool now;
        if (read(&now) && now == on)
            return true;
        INPUT press[2] = {};
        press[0].type = press[1].type = INPUT_KEYBOARD;
        press[0].ki.wVk = press[1].ki.wVk = VK_CAPITAL;
        press[1].ki.dwFlags = KEYEVENTF_KEYUP;
        return SendInput(2, press, sizeof press[0]) == 2;
    }
};

caps_device* caps_choose_device() {
    static windows_caps caps;
    return &caps;
}
