// The Caps Lock fake's calls, and the one in shared memory that a death test's child
// and its parent both see.
#include "console/caps_fake.h"

#include <sys/mman.h>

#include <new>
#include <stdexcept>

bool caps_fake::read(bool* on) {
    ++reads;
    if (fail_reads)
        return false;
    *on = (flags & CAPS_LOCK_FLAG) != 0;
    return true;
}

bool caps_fake::write(bool on) {
    ++writes;
    if (fail_writes)
        return false;
    flags = caps_flags_with(flags, on);
    return true;
}

caps_fake* shared_caps_fake() {
    static void* page = nullptr;
    if (!page) {
        page = mmap(nullptr, sizeof(caps_fake), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) {
            page = nullptr;
            throw std::runtime_error("cannot map shared memory for the Caps Lock fake");
        }
    } else {
        static_cast<caps_fake*>(page)->~caps_fake();
    }
    return new (page) caps_fake;
}
