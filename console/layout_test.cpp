// The Greek layout's lookups: the tonos dropped from a vowel, and a choice key typed in
// the Greek layout read as the Latin letter of its key.
#include "console/layout.h"

#include <gtest/gtest.h>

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

// A choice by letter in the Greek layout: the small letters become the Latin letters of
// their keys; accented vowels, capitals, Latin letters and extended keys stay as they are.
TEST(GreekLayout, AChoiceKeyIsTheLatinLetterOfItsKey) {
    auto byte = [](const char* cp737) { return static_cast<key_code>(static_cast<unsigned char>(cp737[0])); };
    const struct {
        key_code in, out;
    } cases[] = {
        {byte(u8"α"_cp737), 'a'}, {byte(u8"β"_cp737), 'b'}, {byte(u8"ψ"_cp737), 'c'},
        {byte(u8"ξ"_cp737), 'j'}, {byte(u8"ς"_cp737), 'w'}, {byte(u8"ω"_cp737), 'v'},
        {byte(u8"ά"_cp737), byte(u8"ά"_cp737)}, {byte(u8"Α"_cp737), byte(u8"Α"_cp737)},
        {'a', 'a'}, {'j', 'j'}, {KEY_SPACE, KEY_SPACE}, {KEY_F1, KEY_F1}, {KEY_PGDN, KEY_PGDN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(latin_layout_key(c.in), c.out) << std::hex << c.in;
}
