#include "practice/lessons.h"

#include "console/cp737.h"
#include "drill/convert.h"

// section, keys
const practice_lesson practice_lessons[PRACTICE_LESSONS] = {
    {1, u8"φξγηδκ"_cp737},
    {2, u8"σλα;"_cp737},
    {3, u8"ρθτυει"_cp737},
    {4, u8"ςοπ"_cp737},
    {5, u8"ωμβνψ,"_cp737},
    {6, u8"χζ."_cp737},
    {8, u8"4756382910"_cp737},
};

constexpr const char* LESSON_NAME = u8"Μάθημα "_cp737;
constexpr const char* LESSONS_NAME = u8"Μαθήματα "_cp737;
constexpr const char* ALL_LETTERS_NAME = u8"Όλα τα γράμματα"_cp737;
// How the tonos key is named in a list of keys.
constexpr const char* TONOS_NAME = u8"τόνος"_cp737;

// Whether c is a letter, as the word list holds them.
static bool is_letter(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b >= 0x80;
}

// The keys of lessons first..last (1-based), each one once.
static std::string keys_of(int first, int last) {
    std::string keys;
    for (int k = first; k <= last; ++k)
        keys += practice_lessons[k - 1].keys;
    return keys;
}

// The keys spaced for reading, the tonos by its name.
static std::string key_list(const std::string& keys) {
    std::string out;
    for (char c : keys) {
        if (!out.empty())
            out += ' ';
        if (c == PRACTICE_TONOS_KEY)
            out += TONOS_NAME;
        else
            out += c;
    }
    return out;
}

practice_item practice_item_at(int index) {
    if (index == PRACTICE_ITEMS - 1) {
        std::string letters;
        for (char c : keys_of(1, PRACTICE_LESSONS))
            if (is_letter(c) || c == PRACTICE_TONOS_KEY)
                letters += c;
        return {"all", ALL_LETTERS_NAME, letters};
    }
    int lesson = PRACTICE_FIRST_LESSON + index;
    std::string number = std::to_string(lesson);
    if (index == 0 && lesson > 1) {
        std::string keys = keys_of(1, lesson);
        return {number, LESSONS_NAME + std::string("1-") + number + ": " + key_list(keys), keys};
    }
    return {number, LESSON_NAME + number + ": " + key_list(practice_lessons[lesson - 1].keys), keys_of(1, lesson)};
}

bool practice_word_fits(const std::string& word, const std::string& keys) {
    if (word.empty())
        return false;
    for (char c : word) {
        if (is_tonos_vowel(c)) {
            if (keys.find(PRACTICE_TONOS_KEY) == std::string::npos)
                return false;
            c = plain_vowel(c);
        }
        if (!is_letter(c) || keys.find(c) == std::string::npos)
            return false;
    }
    return true;
}
