// The printer "prn": a stream whose text goes to a device, with text-mode line ends.
// On Linux the device is the system's print queue; the job is handed over at the close.
#pragma once

#include <cstddef>

// Where a print job goes.
struct printer_device {
    virtual ~printer_device() = default;
    // Starts a job; false when there is no printer to be reached.
    virtual bool begin() = 0;
    // Adds bytes to the job; -1 with errno set on failure.
    virtual long send(const char* bytes, std::size_t n) = 0;
    // Hands the job over; -1 with errno set when it was not taken. After a failure the same
    // whole job can be handed over again.
    virtual long submit() = 0;
    // Drops the job.
    virtual void discard() = 0;
};

// The system's print queue, reached through lp.
printer_device* print_queue();
// Puts a device in place of the print queue; null puts the print queue back.
void printer_use(printer_device* device);

// An open printer stream.
struct print_stream {
    bool open = false;
    bool failed = false;  // a write failed for good: the job is never handed over
};

// Opens the printer for writing in text mode; false when it cannot be opened.
bool printer_open(print_stream* s);
// Whether the stream is open.
bool printer_is_open(const print_stream* s);
// Writes a text; each line feed goes out as carriage return and line feed. False when the
// device failed and the handler answered fail.
bool printer_puts(print_stream* s, const char* text);
// Closes the stream, handing over the job unless a write failed, so that no printout
// comes out in part; false when the job was not handed over. The stream is released.
bool printer_close(print_stream* s);
