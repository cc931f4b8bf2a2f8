#include "practice/record.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "practice/score.h"

// The folder under the state folder, and the file in it.
constexpr const char* RECORD_FOLDER = "/tutr";
constexpr const char* RECORD_FILE = "/practice";
// The state folder under the home folder when XDG_STATE_HOME names none.
constexpr const char* DEFAULT_STATE = "/.local/state";
// Characters of the date and time.
constexpr std::size_t WHEN_LENGTH = PRACTICE_WHEN_SIZE - 1;

int practice_record_line(const practice_record& r, char line[PRACTICE_RECORD_SIZE]) {
    int n = std::snprintf(line, PRACTICE_RECORD_SIZE, "%s %s %d %d %d\n", r.when, r.item, r.pace_tenths,
                          r.characters, r.errors);
    return n < PRACTICE_RECORD_SIZE ? n : PRACTICE_RECORD_SIZE - 1;
}

void practice_record_time(std::time_t t, char when[PRACTICE_WHEN_SIZE]) {
    std::tm local{};
    localtime_r(&t, &local);
    if (std::strftime(when, PRACTICE_WHEN_SIZE, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        when[0] = 0;
}

bool practice_record_parse(const char* line, std::size_t n, practice_record* r) {
    // A line too long for a record is none.
    char text[PRACTICE_RECORD_SIZE];
    if (n >= sizeof text)
        return false;
    std::memcpy(text, line, n);
    text[n] = 0;
    int y, mo, d, h, mi, s, pace, chars, errors, end = -1;
    char item[PRACTICE_ITEM_SIZE];
    static_assert(PRACTICE_ITEM_SIZE == 16, "the width of %15s below");
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d %15s %d %d %d%n", &y, &mo, &d, &h, &mi, &s, item, &pace, &chars,
                    &errors, &end) != 10 ||
        end != static_cast<int>(n))
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || pace < 1 || chars < 1 || errors < 0)
        return false;
    std::size_t when = n < WHEN_LENGTH ? n : WHEN_LENGTH;
    std::memcpy(r->when, text, when);
    r->when[when] = 0;
    std::memcpy(r->item, item, sizeof item);
    r->pace_tenths = pace;
    r->characters = chars;
    r->errors = errors;
    return true;
}

void practice_records_from(const char* text, std::size_t n, practice_record_sink take, void* data) {
    std::size_t start = 0;
    // Text after the last newline was never finished.
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] != '\n')
            continue;
        practice_record r;
        if (practice_record_parse(text + start, i - start, &r))
            take(r, data);
        start = i + 1;
    }
}

void practice_records_read(const char* path, practice_record_sink take, void* data) {
    int fd = path[0] ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
        return;
    // One line at a time: one too long for a record is read to its end and skipped.
    char line[PRACTICE_RECORD_SIZE];
    std::size_t length = 0;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (ssize_t k = 0; k < n; ++k) {
            if (buffer[k] != '\n') {
                if (length < sizeof line)
                    line[length++] = buffer[k];
                continue;
            }
            practice_record r;
            if (practice_record_parse(line, length, &r))
                take(r, data);
            length = 0;
        }
    }
    close(fd);
}

void practice_figures_add(practice_figures* f, const char* item, const practice_record& r) {
    if (std::strcmp(r.item, item) != 0)
        return;
    f->last = practice_accuracy(r.characters, r.errors);
    if (f->last > f->best)
        f->best = f->last;
}

bool practice_record_path(char path[PRACTICE_PATH_SIZE]) {
    int n = -1;
    // A relative XDG_STATE_HOME is not to be used.
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (state && state[0] == '/')
        n = std::snprintf(path, PRACTICE_PATH_SIZE, "%s%s%s", state, RECORD_FOLDER, RECORD_FILE);
    else if (home && home[0] == '/')
        n = std::snprintf(path, PRACTICE_PATH_SIZE, "%s%s%s%s", home, DEFAULT_STATE, RECORD_FOLDER, RECORD_FILE);
    if (n < 0 || n >= PRACTICE_PATH_SIZE) {
        path[0] = 0;
        return false;
    }
    return true;
}

// Makes every folder of path above its file that is missing.
static bool make_folders(const char* path) {
    char folder[PRACTICE_PATH_SIZE];
    std::size_t n = std::strlen(path);
    if (n >= sizeof folder)
        return false;
    std::memcpy(folder, path, n + 1);
    for (char* slash = std::strchr(folder + 1, '/'); slash; slash = std::strchr(slash + 1, '/')) {
        *slash = 0;
        bool made = mkdir(folder, 0700) == 0 || errno == EEXIST;
        *slash = '/';
        if (!made)
            return false;
    }
    return true;
}

// The record file open for appending, or -1.
static int open_append(const char* path) {
    if (!path[0] || !make_folders(path))
        return -1;
    return open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

bool practice_record_ready(const char* path) {
    int fd = open_append(path);
    if (fd < 0)
        return false;
    return close(fd) == 0;
}

bool practice_record_append(const char* path, const practice_record& r) {
    int fd = open_append(path);
    if (fd < 0)
        return false;
    // One write of the whole line: a short one leaves a torn line that the reader skips.
    // A line torn before is ended first, so that it does not spoil this one.
    char line[1 + PRACTICE_RECORD_SIZE];
    struct stat st;
    char last = '\n';
    int torn = fstat(fd, &st) == 0 && st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
    line[0] = '\n';
    std::size_t n = static_cast<std::size_t>(torn + practice_record_line(r, line + torn));
    ssize_t written = write(fd, line, n);
    bool closed = close(fd) == 0;
    return written == static_cast<ssize_t>(n) && closed;
}
