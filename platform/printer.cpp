#include "platform/printer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/cp737.h"
#include "platform/fault.h"

extern char** environ;

// The title the job carries in the queue.
static const char* const JOB_TITLE = "tutr";

// Whether an executable lp lies on the search path.
static bool lp_available() {
    const char* path = std::getenv("PATH");
    if (path == nullptr || *path == 0)
        return false;
    char candidate[PATH_MAX];
    for (const char* p = path;; ++p) {
        const char* end = std::strchr(p, ':');
        std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (n > 0 && n + 4 < sizeof candidate) {
            std::memcpy(candidate, p, n);
            std::memcpy(candidate + n, "/lp", 4);
            if (access(candidate, X_OK) == 0)
                return true;
        }
        if (end == nullptr)
            return false;
        p = end;
    }
}

// The print queue: the job is spooled, as UTF-8, in an anonymous memory file, which
// becomes lp's standard input at the close. lp is started directly, with fixed arguments.
struct lp_queue : printer_device {
    int spool = -1;

    bool begin() override {
        discard();
        if (!lp_available())
            return false;
        spool = memfd_create("tutr-print-job", MFD_CLOEXEC);
        return spool >= 0;
    }

    long send(const char* bytes, std::size_t n) override {
        char utf8[3 * 80];
        for (std::size_t done = 0; done < n;) {
            std::size_t chunk = n - done < 80 ? n - done : 80;
            std::size_t len = cp737_to_utf8(bytes + done, chunk, utf8, true);
            for (std::size_t w = 0; w < len;) {
                ssize_t r = write(spool, utf8 + w, len - w);
                if (r < 0)
                    return -1;
                w += static_cast<std::size_t>(r);
            }
            done += chunk;
        }
        return static_cast<long>(n);
    }

    long submit() override {
        if (spool < 0 || lseek(spool, 0, SEEK_SET) != 0)
            return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, spool, STDIN_FILENO);
        // lp's own messages must not land on the tutor's screen.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* const argv[] = {const_cast<char*>("lp"), const_cast<char*>("-t"), const_cast<char*>(JOB_TITLE),
                              nullptr};
        pid_t pid;
        int err = posix_spawnp(&pid, "lp", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (err != 0) {
            errno = err;
            return -1;
        }
        int status;
        while (waitpid(pid, &status, 0) < 0)
            if (errno != EINTR)
                return -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            errno = EIO;
            return -1;
        }
        discard();
        return 0;
    }

    void discard() override {
        if (spool >= 0)
            close(spool);
        spool = -1;
    }
};

printer_device* print_queue() {
    static lp_queue queue;
    return &queue;
}

// The device in use.
static printer_device* device;

void printer_use(printer_device* d) { device = d; }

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
    bool ok = !s->failed && device_call(PRINTER_WRITE, [] { return current()->submit(); }) >= 0;
    if (!ok)
        current()->discard();
    return ok;
}
