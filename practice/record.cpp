#include "practice/record.h"

#include <algorithm>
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
// Longest item id a record may hold.
constexpr std::size_t MAX_ITEM = 15;

std::string practice_record_line(const practice_record& r) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %s %d %d %d\n", r.when.c_str(), r.item.c_str(), r.pace_tenths,
                  r.characters, r.errors);
    return line;
}

std::string practice_record_time(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The record of one line without its newline, or false.
static bool parse_record(const std::string& line, practice_record* r) {
    int y, mo, d, h, mi, s, pace, chars, errors, end = -1;
    char item[MAX_ITEM + 1];
    if (std::sscanf(line.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d %15s %d %d %d%n", &y, &mo, &d, &h, &mi, &s, item, &pace,
                    &chars, &errors, &end) != 10 ||
        end != static_cast<int>(line.size()))
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || pace < 1 || chars < 1 || errors < 0)
        return false;
    *r = {line.substr(0, 19), item, pace, chars, errors};
    return true;
}

std::vector<practice_record> practice_records_from(const std::string& text) {
    std::vector<practice_record> records;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        // Text after the last newline was never finished.
        if (nl == std::string::npos)
            break;
        practice_record r;
        if (parse_record(text.substr(start, nl - start), &r))
            records.push_back(r);
        start = nl + 1;
    }
    return records;
}

practice_figures practice_figures_of(const std::vector<practice_record>& records, const std::string& item) {
    practice_figures f;
    for (const practice_record& r : records) {
        if (r.item != item)
            continue;
        f.last = practice_accuracy(r.characters, r.errors);
        f.best = std::max(f.best, f.last);
    }
    return f;
}

std::string practice_record_path() {
    // A relative XDG_STATE_HOME is not to be used.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + RECORD_FOLDER + RECORD_FILE;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + DEFAULT_STATE + RECORD_FOLDER + RECORD_FILE;
    return "";
}

// Makes every folder of path above its file that is missing.
static bool make_folders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The record file open for appending, or -1.
static int open_append(const std::string& path) {
    if (path.empty() || !make_folders(path))
        return -1;
    return open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

bool practice_record_ready(const std::string& path) {
    int fd = open_append(path);
    if (fd < 0)
        return false;
    return close(fd) == 0;
}

bool practice_record_append(const std::string& path, const practice_record& r) {
    int fd = open_append(path);
    if (fd < 0)
        return false;
    // One write of the whole line: a short one leaves a torn line that the reader skips.
    // A line torn before is ended first, so that it does not spoil this one.
    std::string line = practice_record_line(r);
    struct stat st;
    char last = '\n';
    if (fstat(fd, &st) == 0 && st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        line.insert(0, 1, '\n');
    ssize_t n = write(fd, line.data(), line.size());
    bool closed = close(fd) == 0;
    return n == static_cast<ssize_t>(line.size()) && closed;
}

std::vector<practice_record> practice_records_read(const std::string& path) {
    std::string text;
    int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return practice_records_from(text);
}
