// The lesson-file stream against a model of the PC's text-mode reading, with reads cut
// short and interrupted, seeks back to reported positions and rewinds.
// Input: a length byte and the operations, then the file's bytes.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/disk.h"
#include "platform/fault.h"
#include "viewer/lesson_file.h"

// The model: a raw offset into the bytes, and whether text mode met its end mark.
struct text_model {
    const std::string* bytes;
    bool binary;
    long at = 0;
    bool ended = false;

    int getc() {
        long n = static_cast<long>(bytes->size());
        if (at >= n || ended)
            return FILE_END;
        unsigned char b = static_cast<unsigned char>((*bytes)[at]);
        if (!binary && b == 0x1A) {
            ended = true;
            return FILE_END;
        }
        if (!binary && b == 0x0D && at + 1 < n && (*bytes)[at + 1] == 0x0A) {
            at += 2;
            return 0x0A;
        }
        ++at;
        return b;
    }
};

// The size of each read, from the operations script; some are interrupted first.
static fuzz_script* read_sizes;
// Reads of those sizes.
struct cut_disk : disk_device {
    long read(int fd, void* buf, unsigned long n) override {
        std::uint8_t b = read_sizes->next();
        if (b == 0xFF) {
            errno = EINTR;
            return -1;
        }
        unsigned long want = b == 0 ? n : (b % 64) + 1;
        return static_cast<long>(::read(fd, buf, want < n ? want : n));
    }
};
static cut_disk disk;

static void check(bool holds) {
    if (!holds)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_script ops;
    std::string bytes;
    fuzz_split(data, size, &ops, &bytes);
    fuzz_script sizes = ops;
    read_sizes = &sizes;
    fuzz_devices();
    bool binary = ops.left > 0 && (ops.next() & 1);
    fuzz_open_lesson(bytes, binary);
    disk_use(&disk);
    text_model model{&bytes, binary};
    std::vector<long> marks = {0};
    while (ops.left > 0) {
        std::uint8_t op = ops.next();
        switch (op % 5) {
        case 0:
        case 1:
            check(file_getc(&lesson_file) == model.getc());
            break;
        case 2: {
            char line[81];
            int limit = 2 + op / 5 % 80;
            std::string want;
            for (int c; static_cast<int>(want.size()) < limit - 1 && (c = model.getc()) != FILE_END;) {
                want += static_cast<char>(c);
                if (c == 0x0A)
                    break;
            }
            char* got = file_gets(line, limit, &lesson_file);
            // A line may hold NUL bytes, so it is compared by the model's length.
            check(want.empty() ? got == nullptr
                               : got != nullptr && std::string(line, want.size()) == want && line[want.size()] == 0);
            break;
        }
        case 3: {
            long t = file_tell(&lesson_file);
            check(t == model.at);
            marks.push_back(t);
            break;
        }
        case 4: {
            long to = marks[op / 5 % marks.size()];
            check(to == 0 ? file_rewind(&lesson_file) : file_seek(&lesson_file, to));
            model.at = to;
            model.ended = false;
            break;
        }
        }
    }
    disk_use(nullptr);
    check(file_length(&lesson_file) == static_cast<long>(bytes.size()));
    file_close(&lesson_file);
    return 0;
}
