// The file streams: buffered reads through the disk binding, the PC's text-mode reading,
// lines, and positions reported and returned to. Only a regular file opens.
#include "platform/textfile.h"

#include <cstring>

#include "platform/fault.h"
#include "platform/os.h"

bool file_open(file_stream* s, const char* path, bool binary) {
    int fd = os_open_regular(path);
    if (fd < 0)
        return false;
    s->fd = fd;
    s->binary = binary;
    s->buf_start = 0;
    s->len = s->pos = 0;
    s->at_end = s->failed = false;
    return true;
}

bool file_is_open(const file_stream* s) { return s->fd >= 0; }

bool file_close(file_stream* s) {
    int fd = s->fd;
    s->fd = -1;
    return fd >= 0 && os_close(fd);
}

// Makes sure a raw byte is buffered; false at the end of the file or on a failed read.
static bool fill(file_stream* s) {
    if (s->pos < s->len)
        return true;
    if (s->at_end || s->failed || s->fd < 0)
        return false;
    s->buf_start += s->len;
    s->len = s->pos = 0;
    long n = device_read(s->fd, s->buf, sizeof s->buf);
    if (n < 0)
        s->failed = true;
    else if (n == 0)
        s->at_end = true;
    else
        s->len = static_cast<int>(n);
    return n > 0;
}

int file_getc(file_stream* s) {
    if (!fill(s))
        return FILE_END;
    int b = s->buf[s->pos++];
    if (s->binary)
        return b;
    if (b == 0x1A) {
        // Text mode stops here for good; the byte stays unread.
        --s->pos;
        s->at_end = true;
        s->len = s->pos;
        return FILE_END;
    }
    if (b == 0x0D && fill(s) && s->buf[s->pos] == 0x0A) {
        ++s->pos;
        return 0x0A;
    }
    return b;
}

long file_read(file_stream* s, void* out, long n) {
    auto* to = static_cast<unsigned char*>(out);
    long got = 0;
    while (got < n && fill(s)) {
        long k = s->len - s->pos < n - got ? s->len - s->pos : n - got;
        std::memcpy(to + got, s->buf + s->pos, static_cast<std::size_t>(k));
        s->pos += static_cast<int>(k);
        got += k;
    }
    return s->failed ? -1 : got;
}

char* file_gets(char* line, int size, file_stream* s) {
    int n = 0;
    while (n < size - 1) {
        int c = file_getc(s);
        if (c == FILE_END)
            break;
        line[n++] = static_cast<char>(c);
        if (c == 0x0A)
            break;
    }
    line[n] = 0;
    return n == 0 || s->failed ? nullptr : line;
}

bool file_rewind(file_stream* s) { return file_seek(s, 0); }

long file_tell(file_stream* s) {
    if (s->fd < 0 || os_tell(s->fd) < 0)
        return -1;
    return s->buf_start + s->pos;
}

bool file_seek(file_stream* s, long position) {
    if (s->fd < 0 || position < 0 || os_seek(s->fd, position) < 0)
        return false;
    s->buf_start = position;
    s->len = s->pos = 0;
    s->at_end = s->failed = false;
    return true;
}

long file_length(file_stream* s) {
    return s->fd < 0 ? -1 : os_file_length(s->fd);
}
