// The disk binding: how the program's files are read on this machine.
#pragma once

struct disk_device {
    virtual ~disk_device() = default;
    // Reads up to n bytes of fd into buf, as read(2): the count, 0 at the end, or -1 with
    // errno set to the system's number of the fault: an errno value on Linux, the system
    // error code (GetLastError's) on Windows.
    virtual long read(int fd, void* buf, unsigned long n) = 0;
};

// The system's reads: read(2) on Linux, ReadFile on Windows.
disk_device* system_disk();
// The binding in use; the system's unless a test put another in place.
disk_device* current_disk();
// Puts a binding in place. Null puts the default back: the system's.
void disk_use(disk_device* device);
