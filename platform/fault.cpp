// The device-fault hook: the handler installed (main installs the device-error dialog),
// the fault described from errno as a disk or printer fault, and the reads of the disk
// retried while the handler says so.
#include "platform/fault.h"

#include <cerrno>
#include <cstring>

#include "platform/disk.h"

// The handler in force; with none, every fault fails.
static deverr_handler current_handler;

deverr_handler deverr_install(deverr_handler handler) {
    deverr_handler old = current_handler;
    current_handler = handler;
    return old;
}

// errno value, error code of the critical-error call (write and read fault differ for EIO).
static const struct {
    int err;
    unsigned code;
} ERRNO_CODES[] = {
    {EROFS, 0}, {ENOMEDIUM, 2}, {ENXIO, 2}, {ENODEV, 2}, {EBADMSG, 4}, {EUCLEAN, 4}, {ESTALE, 15},
};

device_fault describe_fault(fault_source source, int err) {
    device_fault f;
    std::memset(&f, 0, sizeof f);
    std::memset(f.device_name, ' ', sizeof f.device_name);
    f.is_write = source != DISK_READ;
    if (source == PRINTER_WRITE) {
        std::memcpy(f.device_name, "PRN", 3);
        f.error_code = 2;
        return f;
    }
    f.is_disk = true;
    f.drive = 2;
    f.error_code = err == EIO ? (f.is_write ? 10 : 11) : 12;
    for (const auto& e : ERRNO_CODES)
        if (e.err == err)
            f.error_code = e.code;
    return f;
}

int deverr_ask(const device_fault& fault) { return current_handler ? current_handler(fault) : DEVERR_FAIL; }

long device_read(int fd, void* buf, unsigned long n) {
    disk_device* disk = current_disk();
    return device_call(DISK_READ, [&] { return disk->read(fd, buf, n); });
}
