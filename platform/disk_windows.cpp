// The system's reads on Windows: ReadFile on the descriptor's handle, whose faults are the
// system's error codes.
#include <windows.h>

#include <cerrno>
#include <io.h>

#include "platform/disk.h"
#include "platform/fault.h"

struct windows_disk : disk_device {
    long read(int fd, void* buf, unsigned long n) override {
        DWORD got = 0;
        if (ReadFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), buf, static_cast<DWORD>(n), &got, nullptr))
            return static_cast<long>(got);
        DWORD err = GetLastError();
        if (err == ERROR_HANDLE_EOF || err == ERROR_BROKEN_PIPE)
            return 0;
        // The hook retries an EINTR unasked; the system code of the same number (too many
        // open files) is no fault of a read, and counts as a general failure.
        errno = err == EINTR ? ERROR_GEN_FAILURE : static_cast<int>(err);
        return -1;
    }
};

disk_device* system_disk() {
    static windows_disk disk;
    return &disk;
}

unsigned disk_fault_code(int err, bool is_write) {
    return fault_code_of_windows_error(static_cast<unsigned long>(err), is_write);
}
