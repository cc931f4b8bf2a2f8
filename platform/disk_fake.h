// A disk binding for tests over the real files: it counts what it hands over, can hand
// it over in small pieces, and fails where a test says.
#pragma once

#include <unistd.h>

#include <cerrno>

#include "platform/disk.h"

struct disk_fake : disk_device {
    // The most bytes one read hands over; 0 for as many as asked.
    unsigned long piece = 0;
    // The reads from this one on (counted from 1) fail as a damaged disk does; 0 for none.
    int fail_from = 0;
    // Reads made, failed ones included, and the bytes handed over.
    int reads = 0;
    long bytes = 0;

    long read(int fd, void* buf, unsigned long n) override {
        if (++reads >= fail_from && fail_from > 0) {
            errno = EIO;
            return -1;
        }
        long got = static_cast<long>(::read(fd, buf, piece > 0 && piece < n ? piece : n));
        if (got > 0)
            bytes += got;
        return got;
    }
};
