// What the fuzz targets share: the input split into a script and a lesson file, the
// lesson file opened from memory, and the disk, printer and fault answers driven by the
// fault script, with the terminal fake as the display.
#include "fuzz/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "console/caps_fake.h"
#include "drill/tone_fake.h"
#include "platform/clock_fake.h"
#include "platform/disk.h"
#include "platform/fault.h"
#include "platform/printer.h"
#include "viewer/lesson_file.h"

void fuzz_split(const std::uint8_t* data, std::size_t size, fuzz_script* script, std::string* lesson) {
    std::size_t n = size > 0 ? data[0] : 0;
    if (n > size - (size > 0))
        n = size - (size > 0);
    script->at = data + (size > 0);
    script->left = n;
    lesson->assign(reinterpret_cast<const char*>(data) + (size > 0) + n, size - (size > 0) - n);
}

void fuzz_open_lesson(const std::string& bytes, bool binary) {
    // One file in memory serves every run; it is opened again by its path each time.
    static int fd = memfd_create("fuzz-lesson", 0);
    static char path[64];
    if (fd < 0)
        std::abort();
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    if (file_is_open(&lesson_file))
        file_close(&lesson_file);
    if (!file_open(&lesson_file, path, binary))
        std::abort();
}

// The script in force for faults, or null for none.
static fuzz_script* faults;

// A byte of the fault script says, for each read or print submission, whether it fails.
static bool fault_now() { return faults && (faults->next() & 0x0F) == 0x0F; }

// Reads that fail where the script says.
struct scripted_disk : disk_device {
    long read(int fd, void* buf, unsigned long n) override {
        if (fault_now()) {
            errno = EIO;
            return -1;
        }
        return static_cast<long>(::read(fd, buf, n));
    }
};
static scripted_disk disk;

static int scripted_answer(const device_fault&) {
    return faults && (faults->next() & 1) ? DEVERR_RETRY : DEVERR_FAIL;
}

// A printer that takes every job in memory, or fails as the script says.
struct fuzz_printer : printer_device {
    std::string job;
    int jobs = 0;
    bool begin() override {
        job.clear();
        return !fault_now();
    }
    long send(const char* bytes, std::size_t n) override {
        if (fault_now()) {
            errno = EIO;
            return -1;
        }
        job.append(bytes, n);
        return static_cast<long>(n);
    }
    long submit() override {
        if (fault_now()) {
            errno = EIO;
            return -1;
        }
        ++jobs;
        return 0;
    }
    void discard() override { job.clear(); }
};

static fuzz_printer printer;

void fuzz_faults_use(fuzz_script* script) {
    faults = script;
    disk_use(script ? &disk : nullptr);
    deverr_install(scripted_answer);
}

int fuzz_printed_jobs() { return printer.jobs; }

terminal_fake* fuzz_devices() {
    static terminal_fake term;
    static clock_fake clock;
    static tone_fake tone;
    static caps_fake caps;
    term.typed.clear();
    term.script.clear();
    term.before_read = nullptr;
    term.on_stop = [] { throw program_ended{}; };
    terminal_use(&term);
    // The fakes' records would grow from run to run; the time itself runs on.
    term.starts = term.shows = term.polls = term.waits = term.flushes = term.bells = term.stops = 0;
    clock.deadlines.clear();
    clock.reads = 0;
    tone.plays = 0;
    caps.reads = caps.writes = 0;
    tone.clock = &clock;
    clock_use(&clock);
    tone_use(&tone);
    caps_use(&caps);
    printer.jobs = 0;
    printer_use(&printer);
    fuzz_faults_use(nullptr);
    return &term;
}
