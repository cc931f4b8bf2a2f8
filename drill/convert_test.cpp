// The conversion of typed keys to Greek text, and the Greek layout's characters turned
// back into the Latin keys of their positions.
#include "drill/convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/layout.h"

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

// A character typed in the Greek layout is stored as the Latin layout's keys on the same
// key positions, so that the conversion gives back what was typed.
TEST(GreekLayout, EveryGreekCharacterBecomesTheLatinKeysOfItsPosition) {
    auto keys_of = [](const char* utf8) {
        char keys[2];
        int n = latin_keys_of_greek(static_cast<unsigned char>(utf8[0]), keys);
        return std::string(keys, static_cast<std::size_t>(n < 0 ? 0 : n));
    };
    // Named positions of the layout, then every small letter, every accented vowel and
    // every other Greek character of the code page.
    const struct {
        const char* greek;
        const char* keys;
    } named[] = {
        {u8"φ"_cp737, "f"},  {u8"ς"_cp737, "w"},  {u8"θ"_cp737, "u"},  {u8"ψ"_cp737, "c"},
        {u8"ω"_cp737, "v"},  {u8"ξ"_cp737, "j"},  {u8"η"_cp737, "h"},  {u8"υ"_cp737, "y"},
        {u8"ά"_cp737, ";a"}, {u8"ώ"_cp737, ";v"}, {u8"ύ"_cp737, ";y"}, {u8"Φ"_cp737, u8"Φ"_cp737},
        {u8"ϊ"_cp737, u8"ϊ"_cp737}, {u8"ϋ"_cp737, u8"ϋ"_cp737}, {u8"Ώ"_cp737, u8"Ώ"_cp737},
    };
    for (const auto& c : named)
        EXPECT_EQ(keys_of(c.greek), c.keys) << c.keys;
    std::string all = std::string(greek_letters) + tonos_vowels + u8"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩϊϋΆΈΉΊΌΎΏ"_cp737;
    ASSERT_EQ(all.size(), 25u + 7u + 24u + 2u + 7u);
    for (char g : all) {
        char keys[3] = {};
        int n = latin_keys_of_greek(static_cast<unsigned char>(g), keys);
        ASSERT_GE(n, 1) << int(static_cast<unsigned char>(g));
        // Every stored key is one a Latin-layout user could have sent, or the character
        // itself; the conversion turns the keys back into the character.
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE((keys[i] >= 0x20 && keys[i] <= 0x7E) || keys[i] == g);
        greek_from_latin(keys);
        EXPECT_EQ(std::string(keys), std::string(1, g)) << int(static_cast<unsigned char>(g));
    }
    // Bytes that are no Greek character give no keys.
    for (int b : {0x00, 0x20, int('a'), int(';'), 0x7F, 0xB0, 0xCD, 0xDF, 0xF1, 0xFF}) {
        char keys[2];
        EXPECT_EQ(latin_keys_of_greek(static_cast<unsigned char>(b), keys), 0) << b;
    }
}
