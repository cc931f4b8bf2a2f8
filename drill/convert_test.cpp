#include "drill/convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// What a typed key sequence becomes: the keys, the cp737 text expected.
static const struct {
    const char* typed;
    const char* greek;
} CONVERSIONS[] = {
    {"", ""},
    {"kalhm;era", u8"καλημέρα"_cp737},
    {"logow", u8"λογος"_cp737},
    {"abgdezhuiklmnjoprstyfxcvw", u8"αβγδεζηθικλμνξοπρστυφχψως"_cp737},
    {";a;e;h;i;o;y;v", u8"άέήίόύώ"_cp737},
    {"q", "q"},
    {"Kal 12.3", u8"Kαλ 12.3"_cp737},
    {";b", "X"},
    {"; a", u8"Xα"_cp737},
    {";w", "X"},
    {";;a", u8"Xά"_cp737},
    {";;;", "XX"},
    {"a;", u8"α"_cp737},
    {";A", "X"},
    {";", ""},
    {u8"ρ;ά"_cp737, u8"ρX"_cp737},
    {"ABC~", "ABC~"},
};

TEST(GreekFromLatin, ConvertsTypedKeysInPlace) {
    for (const auto& c : CONVERSIONS) {
        char buffer[64];
        std::strcpy(buffer, c.typed);
        // Bytes behind the input show that nothing is written past its end.
        std::memset(buffer + std::strlen(c.typed) + 1, '#', sizeof buffer - std::strlen(c.typed) - 1);
        greek_from_latin(buffer);
        EXPECT_EQ(std::string(buffer), std::string(c.greek)) << "typed: " << c.typed;
        EXPECT_EQ(buffer[std::strlen(c.typed) + 1], '#') << "typed: " << c.typed;
    }
}

TEST(PlainVowel, DropsTheTonosOfEachAccentedVowel) {
    // Vowel with tonos, the same vowel without it, as cp737 bytes.
    static const unsigned char VOWELS[][2] = {
        {0xE1, 0x98}, {0xE2, 0x9C}, {0xE3, 0x9E}, {0xE5, 0xA0}, {0xE6, 0xA6}, {0xE7, 0xAC}, {0xE9, 0xE0},
    };
    for (const auto& v : VOWELS) {
        EXPECT_EQ(static_cast<unsigned char>(plain_vowel(static_cast<char>(v[0]))), v[1]) << int(v[0]);
        EXPECT_TRUE(is_tonos_vowel(static_cast<char>(v[0]))) << int(v[0]);
    }
    // The diaeresis vowels between them and the plain vowels take no tonos.
    for (int b : {0xE4, 0xE8, 0x98, 0x00, 0x3B})
        EXPECT_FALSE(is_tonos_vowel(static_cast<char>(b))) << b;
}
