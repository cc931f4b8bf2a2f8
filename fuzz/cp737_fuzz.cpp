// The code page 737 mapping at the screen's edge: whatever bytes a lesson file holds, no
// C0, C1 or bidirectional control reaches the terminal, and each byte is one character.
// Also the way back: a code point read from the terminal maps to a byte that shows it.
#include <cstdint>
#include <cstdlib>

#include "platform/cp737.h"

static void check(bool holds) {
    if (!holds)
        std::abort();
}

// Whether a code point changes the terminal's state or the text's direction.
static bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static char out[4 * 4096];
    std::size_t n = size < 4096 ? size : 4096;
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t len = cp737_to_utf8(text, n, out);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < len; ++chars) {
        char32_t cp = utf8_decode(out, len, i);
        check(cp != 0xFFFFFFFF && !is_control(cp));
        check(cp == CP737_TO_UNICODE[data[chars]]);
    }
    check(chars == n);
    // The screen's table itself, as the terminal binding reads it cell by cell.
    for (std::size_t i = 0; i < n; ++i)
        check(!is_control(CP737_TO_UNICODE[data[i]]));
    // From the terminal: a decoded code point has a byte that shows it, or none.
    for (std::size_t i = 0; i < size;) {
        char32_t cp = utf8_decode(data, size, i);
        if (cp == 0xFFFFFFFF) {
            ++i;
            continue;
        }
        int b = cp737_from_unicode(cp);
        if (b < 0)
            continue;
        check(b < 0x100);
        check(cp < 0x20 || cp == 0x7F ? b == static_cast<int>(cp) : CP737_TO_UNICODE[b] == cp);
    }
    return 0;
}
