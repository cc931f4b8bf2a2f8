// The system's reads on Linux: read(2), whose faults are errno values.
#include "platform/disk.h"

#include <unistd.h>

#include "platform/fault.h"

// The system's read(2).
struct linux_disk : disk_device {
    long read(int fd, void* buf, unsigned long n) override { return static_cast<long>(::read(fd, buf, n)); }
};

disk_device* system_disk() {
    static linux_disk disk;
    return &disk;
}

unsigned disk_fault_code(int err, bool is_write) { return fault_code_of_errno(err, is_write); }
