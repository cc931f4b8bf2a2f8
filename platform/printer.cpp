// The "prn" stream: text-mode lines through the printer binding in use (the print queue
// unless a test put another in place), the job handed over whole at the close, and its
// faults sent to the fault hook.
#include "platform/printer.h"

#include <cerrno>
#include <cstring>

#include "platform/fault.h"

// The device in use.
static printer_device* device;

void printer_use(printer_device* d) { device = d; }

printer_device* current_printer() { return device; }

static printer_device* current() { return device ? device : print_queue(); }

bool printer_open(print_stream* s) {
    s->open = current()->begin();
    s->failed = false;
    return s->open;
}

bool printer_is_open(const print_stream* s) { return s->open; }

// Sends bytes through the fault hook.
static bool send(const char* bytes, std::size_t n) {
    return device_call(PRINTER_WRITE, [&] { return current()->send(bytes, n); }) >= 0;
}

bool printer_puts(print_stream* s, const char* text) {
    if (!s->open || s->failed)
        return false;
    for (const char* p = text; *p;) {
        const char* lf = std::strchr(p, '\n');
        std::size_t n = lf ? static_cast<std::size_t>(lf - p) : std::strlen(p);
        if ((n > 0 && !send(p, n)) || (lf && !send("\r\n", 2))) {
            s->failed = true;
            return false;
        }
        if (lf == nullptr)
            break;
        p = lf + 1;
    }
    return true;
}

bool printer_close(print_stream* s) {
    if (!s->open)
        return false;
    s->open = false;
    bool no_destination = false;
    bool ok = !s->failed && device_call(PRINTER_WRITE, [&] {
                  long r = current()->submit();
                  // No destination at all is no fault to retry: the printer is not there.
                  if (r < 0 && errno == PRINTER_NO_DESTINATION) {
                      no_destination = true;
                      return 0L;
                  }
                  return r;
              }) >= 0;
    ok = ok && !no_destination;
    if (!ok)
        current()->discard();
    return ok;
}
