#include "practice/lines.h"

#include <set>

#include "console/cp737.h"
#include "practice/lessons.h"

// One word in so many gets a comma, and one in so many places a number, when the item
// has them.
constexpr unsigned COMMA_ONE_IN = 5;
constexpr unsigned NUMBER_ONE_IN = 5;
// The longest number, in digits.
constexpr unsigned NUMBER_DIGITS = 3;

std::vector<std::string> practice_words_from(const std::string& utf8_text) {
    std::vector<std::string> words;
    std::set<std::string> seen;
    std::size_t i = 0;
    std::string word;
    bool bad = false;
    while (i <= utf8_text.size()) {
        if (i == utf8_text.size() || utf8_text[i] == '\n') {
            if (!word.empty() && !bad && seen.insert(word).second)
                words.push_back(word);
            word.clear();
            bad = false;
            ++i;
            continue;
        }
        std::size_t before = i;
        char32_t cp = utf8_decode(utf8_text.data(), utf8_text.size(), i);
        // A malformed sequence is passed over a byte at a time.
        if (i == before)
            ++i;
        int b = cp == 0xFFFFFFFF ? -1 : cp737_from_unicode(cp);
        if (cp == '\r')
            continue;
        // A word is letters only: a space, a control code or a foreign character spoils it.
        if (b < 0x80)
            bad = true;
        else
            word += static_cast<char>(b);
    }
    return words;
}

std::vector<std::string> practice_words_for(const std::vector<std::string>& words, const std::string& keys) {
    std::vector<std::string> fitting;
    for (const std::string& w : words)
        if (practice_word_fits(w, keys))
            fitting.push_back(w);
    return fitting;
}

// A number below n, from the random source.
static unsigned below(practice_random* random, unsigned n) { return static_cast<unsigned>((*random)() % n); }

// A number of one to NUMBER_DIGITS of the digits in keys, without a leading zero.
static std::string number_from(const std::string& digits, practice_random* random) {
    std::string n;
    unsigned length = 1 + below(random, NUMBER_DIGITS);
    while (n.size() < length) {
        char d = digits[below(random, static_cast<unsigned>(digits.size()))];
        if (d == '0' && n.empty() && length > 1)
            continue;
        n += d;
    }
    return n;
}

std::string practice_line(const std::vector<std::string>& words, const std::string& keys, practice_random* random) {
    std::string digits;
    for (char c : keys)
        if (c >= '0' && c <= '9')
            digits += c;
    bool comma = keys.find(',') != std::string::npos;
    bool period = keys.find('.') != std::string::npos;
    std::size_t room = PRACTICE_LINE_LENGTH - (period ? 1 : 0);

    // The words in a random order, so that each is taken at most once.
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[below(random, static_cast<unsigned>(i))]);

    std::string line;
    // The shortest word has two letters: with less room than that and a space, the line is full.
    for (std::size_t next = 0; next < order.size() && line.size() + 3 <= room;) {
        std::string token;
        if (!digits.empty() && !line.empty() && below(random, NUMBER_ONE_IN) == 0)
            token = number_from(digits, random);
        else
            token = words[order[next++]];
        if (comma && below(random, COMMA_ONE_IN) == 0)
            token += ',';
        std::size_t needed = token.size() + (line.empty() ? 0 : 1);
        // A word that does not fit is skipped: a shorter one may still.
        if (line.size() + needed > room)
            continue;
        if (!line.empty())
            line += ' ';
        line += token;
    }
    if (!line.empty() && line.back() == ',')
        line.pop_back();
    if (period && !line.empty())
        line += '.';
    return line;
}
