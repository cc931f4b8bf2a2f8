// The print queue on Windows: the job kept in memory and handed at the close to the
// spooler of the default printer, as a TEXT job in the system's ANSI code page.
#include <windows.h>
#include <winspool.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp737.h"
#include "platform/printer.h"

// The title the job carries in the queue, and its data type: plain text.
static wchar_t JOB_TITLE[] = L"tutr";
static wchar_t JOB_DATATYPE[] = L"TEXT";
// The longest name of a printer that the spooler gives.
constexpr DWORD PRINTER_NAME_SIZE = 256;

// The spooler hands the job over at once; the settings of lp's wait are kept for the
// tests' sake and have nothing to wait for.
static int time_limit_ms = LP_TIME_LIMIT_MS;
static void (*wait_tick)();

void printer_set_time_limit(int ms) { time_limit_ms = ms > 0 ? ms : LP_TIME_LIMIT_MS; }
void printer_set_wait_tick(void (*tick)()) { wait_tick = tick; }

struct spooler_queue : printer_device {
    // The job's text as UTF-16, grown as it comes.
    wchar_t* text = nullptr;
    std::size_t length = 0, room = 0;
    wchar_t name[PRINTER_NAME_SIZE];

    // No default printer is a printer that cannot be opened.
    bool begin() override {
        discard();
        DWORD size = PRINTER_NAME_SIZE;
        return GetDefaultPrinterW(name, &size) != 0;
    }

    long send(const char* bytes, std::size_t n) override {
        if (length + n > room) {
            std::size_t grown = (length + n) * 2;
            void* p = std::realloc(text, grown * sizeof text[0]);
            if (p == nullptr) {
                errno = ENOMEM;
                return -1;
            }
            text = static_cast<wchar_t*>(p);
            room = grown;
        }
        for (std::size_t i = 0; i < n; ++i)
            text[length++] = static_cast<wchar_t>(CP737_TO_UNICODE[static_cast<unsigned char>(bytes[i])]);
        return static_cast<long>(n);
    }

    // The job's bytes in the ANSI code page, which the TEXT print processor reads; null
    // when they cannot be made.
    char* ansi_bytes(int* n) {
        *n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        char* bytes = *n > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(*n))) : nullptr;
        if (bytes)
            WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), bytes, *n, nullptr, nullptr);
        return bytes;
    }

    long submit() override {
        HANDLE printer;
        if (!OpenPrinterW(name, &printer, nullptr)) {
            errno = PRINTER_NO_DESTINATION;
            return -1;
        }
        int n = 0;
        char* bytes = length > 0 ? ansi_bytes(&n) : nullptr;
        DOC_INFO_1W doc{JOB_TITLE, nullptr, JOB_DATATYPE};
        DWORD written = 0;
        bool ok = (length == 0 || bytes) && StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) != 0;
        if (ok) {
            ok = StartPagePrinter(printer) && (n == 0 || WritePrinter(printer, bytes, static_cast<DWORD>(n), &written)) &&
                 written == static_cast<DWORD>(n);
            ok = EndPagePrinter(printer) && ok;
            ok = EndDocPrinter(printer) && ok;
        }
        ClosePrinter(printer);
        std::free(bytes);
        if (!ok) {
            errno = EIO;
            return -1;
        }
        discard();
        return 0;
    }

    void discard() override {
        std::free(text);
        text = nullptr;
        length = room = 0;
    }
};

printer_device* print_queue() {
    static spooler_queue queue;
    return &queue;
}
