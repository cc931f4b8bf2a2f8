// Code page 737: its printable bytes against glibc's converter, the control bytes'
// glyphs, the way back from Unicode, and the compile-time texts.
#include "platform/cp737.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>

// glibc's own CP737 converter, an independent source for the printable bytes.
static char32_t iconv_code_point(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-32LE", "CP737");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    size_t il = 1, ol = 4;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return 0;
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(Cp737, PrintableBytesAgreeWithGlibc) {
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == 0x7F)
            continue;
        EXPECT_EQ(CP737_TO_UNICODE[b], iconv_code_point(static_cast<unsigned char>(b))) << "byte " << b;
    }
}

TEST(Cp737, ControlBytesHaveVisibleGlyphs) {
    // Every byte is drawn as a character; none may reach the terminal as a control code.
    for (int b = 0; b < 0x100; ++b) {
        char32_t cp = CP737_TO_UNICODE[b];
        EXPECT_TRUE(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) << "byte " << b;
    }
    EXPECT_EQ(CP737_TO_UNICODE[0x01], U'☺');
    EXPECT_EQ(CP737_TO_UNICODE[0x0A], U'◙');
    EXPECT_EQ(CP737_TO_UNICODE[0x0C], U'♀');
    EXPECT_EQ(CP737_TO_UNICODE[0x1A], U'→');
    EXPECT_EQ(CP737_TO_UNICODE[0x7F], U'⌂');
}

TEST(Cp737, ReverseMappingRoundTrips) {
    for (int b = 0x20; b < 0x100; ++b)
        EXPECT_EQ(cp737_from_unicode(CP737_TO_UNICODE[b]), b) << "byte " << b;
    // Typed control characters keep their value; characters outside the code page have none.
    EXPECT_EQ(cp737_from_unicode(0x03), 0x03);
    EXPECT_EQ(cp737_from_unicode(U'é'), -1);
    EXPECT_EQ(cp737_from_unicode(U'ΐ'), -1);
    EXPECT_EQ(cp737_from_unicode(U'€'), -1);
}

TEST(Cp737, CompileTimeTextsAndUtf8Output) {
    constexpr const char* text = u8"Καλημέρα, κόσμε! ╔═╗"_cp737;
    constexpr std::size_t length = text_length(text);
    ASSERT_EQ(length, 20u);
    EXPECT_EQ(text_byte(text, 0), 0x89u);
    char utf8[3 * 20];
    std::size_t n = cp737_to_utf8(text, length, utf8);
    EXPECT_EQ(std::string(utf8, n), "Καλημέρα, κόσμε! ╔═╗");
    // For a screen control codes become glyphs; for a printer they stay.
    const char controls[] = "\r\n\f\x1b\x7f";
    n = cp737_to_utf8(controls, 5, utf8);
    EXPECT_EQ(std::string(utf8, n), "♪◙♀←⌂");
    n = cp737_to_utf8(controls, 5, utf8, true);
    EXPECT_EQ(std::string(utf8, n), controls);
}
