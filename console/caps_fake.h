// A Caps Lock binding for tests over a flag byte laid out like the virtual console's
// lock flags, counting its calls and failing on request.
#pragma once

#include "console/caps.h"

struct caps_fake : caps_device {
    // The lock flags; CAPS_LOCK_FLAG is Caps Lock.
    unsigned char flags = 0;
    // Calls made, failed ones included.
    int reads = 0, writes = 0;
    // From now on the calls of that kind fail and change nothing.
    bool fail_reads = false, fail_writes = false;

    bool read(bool* on) override;
    bool write(bool on) override;
};

// A fresh fake in memory shared with the processes forked from now on, so that the
// parent of a death test sees what the dying child did to Caps Lock.
caps_fake* shared_caps_fake();
