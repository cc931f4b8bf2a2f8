// The Caps Lock binding of a Linux virtual console, over the console's keyboard lock
// flags; the guard takes it when standard input is such a console.
#include <linux/kd.h>
#include <sys/ioctl.h>

#include "console/caps.h"

// Caps Lock through the virtual console's lock flags; the kernel's keyboard handler
// owns the other bits, so every write starts from a fresh read.
struct console_caps : caps_device {
    int fd = -1;

    // Reads the lock flags; false when fd is no virtual console.
    bool flags(unsigned char* f) { return ioctl(fd, KDGKBLED, f) == 0; }

    bool read(bool* on) override {
        unsigned char f;
        if (!flags(&f))
            return false;
        *on = (f & CAPS_LOCK_FLAG) != 0;
        return true;
    }

    bool write(bool on) override {
        unsigned char f;
        if (!flags(&f))
            return false;
        return ioctl(fd, KDSKBLED, static_cast<unsigned long>(caps_flags_with(f, on))) == 0;
    }
};

static console_caps console_binding;

caps_device* caps_console_device(int fd) {
    unsigned char f;
    console_binding.fd = fd;
    if (!console_binding.flags(&f))
        return nullptr;
    return &console_binding;
}
