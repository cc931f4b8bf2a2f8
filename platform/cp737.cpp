// Code page 737 text written out as UTF-8, for standard error, the printer and the tests.
#include "platform/cp737.h"

std::size_t cp737_to_utf8(const char* s, std::size_t n, char* out, bool keep_controls) {
    std::size_t len = 0;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        bool control = b < 0x20 || b == 0x7F;
        len += utf8_encode(keep_controls && control ? b : CP737_TO_UNICODE[b], out + len);
    }
    return len;
}
