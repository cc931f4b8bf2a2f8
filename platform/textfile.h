// File streams with the PC's text-mode reading: a carriage return before a line feed is
// dropped, a lone one kept, and a byte 0x1A ends the file. Binary mode reads every byte.
#pragma once

// Returned by file_getc at the end of the file or on a read error.
constexpr int FILE_END = -1;

// The stream reads the file in blocks of this size.
constexpr int FILE_BUFFER_SIZE = 4096;

// A stream over one open file, read through its own buffer.
struct file_stream {
    int fd = -1;
    bool binary = false;
    unsigned char buf[FILE_BUFFER_SIZE];
    long buf_start = 0;   // file offset of buf[0]
    int len = 0;          // bytes held in buf
    int pos = 0;          // next byte of buf to hand out
    bool at_end = false;  // the end of the file, or a 0x1A in text mode, was reached
    bool failed = false;  // a read failed
};

// Opens a regular file for reading; false when it cannot be opened or is anything else.
bool file_open(file_stream* s, const char* path, bool binary);
// Whether the stream is open.
bool file_is_open(const file_stream* s);
// Closes the stream; false when the close failed. The stream is released either way.
bool file_close(file_stream* s);
// The next character, or FILE_END.
int file_getc(file_stream* s);
// Reads up to n bytes of a binary stream into out; the count, short only at the end of
// the file, or -1 when a read failed.
long file_read(file_stream* s, void* out, long n);
// Reads a line of at most size - 1 characters, up to and including its line feed, and
// terminates it; null when nothing could be read.
char* file_gets(char* line, int size, file_stream* s);
// Goes back to the first byte; false on failure.
[[nodiscard]] bool file_rewind(file_stream* s);
// The position of the next character, or -1 when it cannot be reported.
long file_tell(file_stream* s);
// Returns to a position that file_tell reported; false on failure.
bool file_seek(file_stream* s, long position);
// The file's length in bytes, or -1 when it cannot be obtained.
long file_length(file_stream* s);
