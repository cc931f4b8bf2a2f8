// The device-fault hook: the handler installed (main installs the device-error dialog),
// the fault described from the system's number as a disk or printer fault (the errno
// table and the Windows table side by side), and the reads of the disk retried while the
// handler says so.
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

// The critical-error call's codes that the tables name.
constexpr unsigned CODE_WRITE_PROTECTED = 0;
constexpr unsigned CODE_UNKNOWN_UNIT = 1;
constexpr unsigned CODE_NOT_READY = 2;
constexpr unsigned CODE_CRC = 4;
constexpr unsigned CODE_UNKNOWN_MEDIUM = 7;
constexpr unsigned CODE_WRITE_FAULT = 10;
constexpr unsigned CODE_READ_FAULT = 11;
constexpr unsigned CODE_GENERAL_FAILURE = 12;
constexpr unsigned CODE_DISK_CHANGED = 15;

// Faults of a medium whose errno values Linux has and the C library of Windows lacks;
// there nothing sets them, and their rows below never match.
#ifndef ENOMEDIUM
#define ENOMEDIUM (-1)
#endif
#ifndef EUCLEAN
#define EUCLEAN (-1)
#endif
#ifndef ESTALE
#define ESTALE (-1)
#endif

// errno value, error code of the critical-error call (write and read fault differ for EIO).
static const struct {
    int err;
    unsigned code;
} ERRNO_CODES[] = {
    {EROFS, CODE_WRITE_PROTECTED}, {ENOMEDIUM, CODE_NOT_READY}, {ENXIO, CODE_NOT_READY},
    {ENODEV, CODE_NOT_READY},      {EBADMSG, CODE_CRC},         {EUCLEAN, CODE_CRC},
    {ESTALE, CODE_DISK_CHANGED},
};

// The Windows system error codes of the table below. Those from write-protected to wrong
// disk are the critical-error codes 0 to 15 in their order, moved up by 19.
constexpr unsigned long WIN_ERROR_WRITE_PROTECT = 19;
constexpr unsigned long WIN_ERROR_WRONG_DISK = 34;
constexpr unsigned long WIN_ERROR_MEDIA_CHANGED = 1110;
constexpr unsigned long WIN_ERROR_NO_MEDIA_IN_DRIVE = 1112;
constexpr unsigned long WIN_ERROR_IO_DEVICE = 1117;
constexpr unsigned long WIN_ERROR_DEVICE_NOT_CONNECTED = 1167;
constexpr unsigned long WIN_ERROR_FILE_CORRUPT = 1392;
constexpr unsigned long WIN_ERROR_DISK_CORRUPT = 1393;
constexpr unsigned long WIN_ERROR_UNRECOGNIZED_MEDIA = 1785;
constexpr unsigned long WIN_ERROR_DEVICE_REMOVED = 1617;
constexpr unsigned long WIN_ERROR_DEV_NOT_EXIST = 55;

// Windows system error code past the critical-error block, error code of the
// critical-error call (write and read fault differ for an I/O device error).
static const struct {
    unsigned long err;
    unsigned code;
} WINDOWS_ERROR_CODES[] = {
    {WIN_ERROR_MEDIA_CHANGED, CODE_DISK_CHANGED},   {WIN_ERROR_NO_MEDIA_IN_DRIVE, CODE_NOT_READY},
    {WIN_ERROR_DEVICE_NOT_CONNECTED, CODE_NOT_READY}, {WIN_ERROR_DEVICE_REMOVED, CODE_NOT_READY},
    {WIN_ERROR_DEV_NOT_EXIST, CODE_UNKNOWN_UNIT},   {WIN_ERROR_FILE_CORRUPT, CODE_CRC},
    {WIN_ERROR_DISK_CORRUPT, CODE_CRC},             {WIN_ERROR_UNRECOGNIZED_MEDIA, CODE_UNKNOWN_MEDIUM},
};

unsigned fault_code_of_errno(int err, bool is_write) {
    if (err == EIO)
        return is_write ? CODE_WRITE_FAULT : CODE_READ_FAULT;
    for (const auto& e : ERRNO_CODES)
        if (e.err == err)
            return e.code;
    return CODE_GENERAL_FAILURE;
}

unsigned fault_code_of_windows_error(unsigned long err, bool is_write) {
    if (err >= WIN_ERROR_WRITE_PROTECT && err <= WIN_ERROR_WRONG_DISK)
        return static_cast<unsigned>(err - WIN_ERROR_WRITE_PROTECT);
    if (err == WIN_ERROR_IO_DEVICE)
        return is_write ? CODE_WRITE_FAULT : CODE_READ_FAULT;
    for (const auto& e : WINDOWS_ERROR_CODES)
        if (e.err == err)
            return e.code;
    return CODE_GENERAL_FAILURE;
}

device_fault describe_fault(fault_source source, int err) {
    device_fault f;
    std::memset(&f, 0, sizeof f);
    std::memset(f.device_name, ' ', sizeof f.device_name);
    f.is_write = source != DISK_READ;
    if (source == PRINTER_WRITE) {
        std::memcpy(f.device_name, "PRN", 3);
        f.error_code = CODE_NOT_READY;
        return f;
    }
    f.is_disk = true;
    f.drive = 2;
    f.error_code = disk_fault_code(err, f.is_write);
    return f;
}

int deverr_ask(const device_fault& fault) { return current_handler ? current_handler(fault) : DEVERR_FAIL; }

long device_read(int fd, void* buf, unsigned long n) {
    disk_device* disk = current_disk();
    return device_call(DISK_READ, [&] { return disk->read(fd, buf, n); });
}
