// The device-fault hook: the one place where a failing disk or printer operation asks
// the program whether to retry it or to let it fail.
#pragma once

#include <cerrno>
#include <cstdint>

// What failed, in the numbering of the PC's critical-error call.
struct device_fault {
    bool is_disk;          // a disk drive; otherwise a character device
    std::uint8_t drive;    // 0 for A:, 2 for C:; disks only
    bool is_write;         // the failed operation was a write
    unsigned error_code;   // kind of fault, 0..15
    char device_name[8];   // space-padded, unterminated; character devices only
};

constexpr int DEVERR_RETRY = 1;
constexpr int DEVERR_FAIL = 3;

// A handler answers DEVERR_RETRY or DEVERR_FAIL.
using deverr_handler = int (*)(const device_fault& fault);

// Puts a handler in force and returns the one it replaces. Null puts the default back:
// none, as the program starts, and every fault fails.
deverr_handler deverr_install(deverr_handler handler);

// Which kind of device an operation talks to.
enum fault_source { DISK_READ, DISK_WRITE, PRINTER_WRITE };

// The fault record for an operation of that kind that failed with err, the system's
// number of the fault (see disk_device::read).
device_fault describe_fault(fault_source source, int err);

// The critical-error code of a disk fault given as an errno value, and as a Windows
// system error code; pure tables, built and tested on every system.
unsigned fault_code_of_errno(int err, bool is_write);
unsigned fault_code_of_windows_error(unsigned long err, bool is_write);
// The critical-error code of a fault of the system's reads: the table of the system's
// numbers (defined beside the system's disk binding).
unsigned disk_fault_code(int err, bool is_write);

// Asks the handler in force about a fault; with none installed the answer is fail.
int deverr_ask(const device_fault& fault);

// Runs op (a result >= 0, or -1 with errno set) until it succeeds, or until the handler
// in force answers fail; then returns -1 with errno as the operation left it. A template,
// so that the operation's closure needs no heap.
template <typename Op>
long device_call(fault_source source, Op op) {
    for (;;) {
        long r = op();
        if (r >= 0)
            return r;
        int err = errno;
        // An interrupted call is no fault of the device.
        if (err != EINTR && deverr_ask(describe_fault(source, err)) != DEVERR_RETRY) {
            errno = err;
            return -1;
        }
    }
}

// A read of a file through the disk binding, and through the hook on a fault.
long device_read(int fd, void* buf, unsigned long n);
