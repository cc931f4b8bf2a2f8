#include "console/cp737.h"

std::size_t cp737_to_utf8(const char* s, std::size_t n, char* out) {
    std::size_t len = 0;
    for (std::size_t i = 0; i < n; ++i)
        len += utf8_encode(CP737_TO_UNICODE[static_cast<unsigned char>(s[i])], out + len);
    return len;
}
