// The Caps Lock guard: Caps Lock is held off while the program reads letters, and the
// user's state is put back on the way out (con_restore). The binding's shape, the
// bindings of the virtual console and of X, and the choice between them for this machine.
#pragma once

// How the keyboard's Caps Lock state is read and set on this machine.
struct caps_device {
    virtual ~caps_device() = default;
    // Reads the state into on; false when it cannot be read.
    virtual bool read(bool* on) = 0;
    // Sets the state, leaving the other locks and shift keys alone; false on failure.
    virtual bool write(bool on) = 0;
};

// Caps Lock in the lock flags of the Linux virtual console; the other bits are Scroll
// Lock, Num Lock and the defaults, which the guard never changes.
constexpr unsigned char CAPS_LOCK_FLAG = 0x04;

// The lock flags with Caps Lock set to on and every other bit as it was.
constexpr unsigned char caps_flags_with(unsigned char flags, bool on) {
    return static_cast<unsigned char>(on ? flags | CAPS_LOCK_FLAG : flags & ~CAPS_LOCK_FLAG);
}

// The virtual console's binding on the terminal fd, or null when fd is not a virtual
// console.
caps_device* caps_console_device(int fd);
// The X11 binding on the named display, or null when the name is empty, the X library
// cannot be loaded or the display does not answer.
caps_device* caps_x11_device(const char* display_name);
// The binding of this session, chosen once at start: on Linux the virtual console on
// standard input, else the X11 display, else none; on Windows the console's keyboard.
caps_device* caps_choose_device();

// Puts a binding in place. Null puts the default back: none, as the program starts, and the
// guard does nothing.
void caps_use(caps_device* device);
// The binding in place; null when there is none.
caps_device* current_caps();
// Records the Caps Lock state, once at start; later calls keep the first record.
void caps_save();
// Switches Caps Lock off when it is on; writes nothing when it is off.
void caps_force_off();
// Sets Caps Lock to the recorded state, always writing.
void caps_restore();
