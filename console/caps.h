// The Caps Lock guard: Caps Lock is held off while the program reads letters, and the
// user's state is put back on a normal exit.
#pragma once

// How the keyboard's Caps Lock state is read and set on this machine.
struct caps_lock_device {
    virtual ~caps_lock_device() = default;
    // Reads the state into on; false when it cannot be read.
    virtual bool read(bool* on) = 0;
    // Sets the state, leaving the other locks and shift keys alone; false on failure.
    virtual bool write(bool on) = 0;
};

// Puts a binding in place; null means there is none and the guard does nothing.
void caps_use(caps_lock_device* device);
// Records the Caps Lock state, once at start.
void caps_save();
// Switches Caps Lock off when it is on; writes nothing when it is off.
void caps_force_off();
// Sets Caps Lock to the recorded state, always writing.
void caps_restore();
