// The disk binding: the system's read(2), and the binding in use.
#include "platform/disk.h"

#include <unistd.h>

// The system's read(2).
struct system_disk : disk_device {
    long read(int fd, void* buf, unsigned long n) override { return static_cast<long>(::read(fd, buf, n)); }
};

static system_disk system_binding;
// The binding in use.
static disk_device* binding = &system_binding;

disk_device* current_disk() { return binding; }

void disk_use(disk_device* device) { binding = device ? device : &system_binding; }
