#include "console/caps.h"

// The binding in use; null when the machine offers none.
static caps_lock_device* device;
// The state recorded by caps_save.
static bool saved_on;
// Whether caps_save could read a state to put back.
static bool saved_valid;

// A binding that fails is dropped, so that the guard then costs nothing.
static void drop_device() { device = nullptr; }

void caps_use(caps_lock_device* d) {
    device = d;
    saved_valid = false;
}

void caps_save() {
    if (device && !device->read(&saved_on))
        drop_device();
    saved_valid = device != nullptr;
}

void caps_force_off() {
    bool on;
    if (!device)
        return;
    if (!device->read(&on) || (on && !device->write(false)))
        drop_device();
}

void caps_restore() {
    if (device && saved_valid && !device->write(saved_on))
        drop_device();
}
