// The Caps Lock guard: the state saved at the start, held off at every wait for a key,
// and put back by con_restore, over the binding each system chooses (caps_choose_device).
// A binding that fails is dropped.
#include "console/caps.h"

// The binding in use; null when the machine offers none or its binding has failed.
static caps_device* device;
// The state recorded by caps_save.
static bool saved_on;
// Whether caps_save has recorded a state to put back.
static bool saved_valid;

// A binding that fails is dropped: the guard then behaves as if there were none, and
// the program goes on undisturbed.
static void drop_device() { device = nullptr; }

void caps_use(caps_device* d) {
    device = d;
    saved_valid = false;
}

caps_device* current_caps() { return device; }

void caps_save() {
    if (!device || saved_valid)
        return;
    if (device->read(&saved_on))
        saved_valid = true;
    else
        drop_device();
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
