// The practice lines: reading the word list (bounded, whole words only, no repeats), the
// index of its words that fit an item's keys, and lines of them drawn at random, with
// commas and numbers when the item has them. The random source lives here too.
#include "practice/lines.h"

#include <cstdio>
#include <cstring>

#include "platform/cp737.h"
#include "practice/lessons.h"

// One word in so many gets a comma, and one in so many places a number, when the item
// has them.
constexpr unsigned COMMA_ONE_IN = 5;
constexpr unsigned NUMBER_ONE_IN = 5;
// The longest number, in digits.
constexpr int NUMBER_DIGITS = 3;
// The longest line of the list that may hold a word: three bytes a character at most in
// UTF-8, a space and a class of two digits, and a carriage return.
constexpr std::size_t MAX_LINE_BYTES = 3 * PRACTICE_MAX_WORD + 4;
static_assert((PRACTICE_WORD_SLOTS & (PRACTICE_WORD_SLOTS - 1)) == 0 && PRACTICE_WORD_SLOTS > PRACTICE_MAX_WORDS);

// The words in the order a line takes them, so that each is taken at most once.
static int lines_order[PRACTICE_MAX_WORDS];

std::uint64_t practice_next(practice_random* random) {
    std::uint64_t z = (random->state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// The list without words.
static void clear_list(practice_word_list* list) {
    list->used = 0;
    list->words.count = 0;
    std::memset(list->slot, 0, sizeof list->slot);
}

// FNV-1a of a word.
static std::uint32_t hash_of(const char* word) {
    std::uint32_t h = 2166136261u;
    for (const char* c = word; *c; ++c)
        h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    return h;
}

// The frequency class at the end of a line of the list ("word 3"), cut off n; the last
// class when the line has none. Digits beyond a class's two, or a class out of range,
// stay on the line and so spoil it as a word.
static int split_class(const char* line, std::size_t* n) {
    std::size_t end = *n;
    while (end > 0 && line[end - 1] == '\r')
        --end;
    std::size_t digits = 0;
    while (digits < end && digits < 3 && line[end - 1 - digits] >= '0' && line[end - 1 - digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 2 || digits == end || line[end - 1 - digits] != ' ')
        return PRACTICE_CLASSES - 1;
    int value = 0;
    for (std::size_t i = end - digits; i < end; ++i)
        value = 10 * value + (line[i] - '0');
    if (value >= PRACTICE_CLASSES)
        return PRACTICE_CLASSES - 1;
    *n = end - digits - 1;
    return value;
}

// Adds one UTF-8 line of the list as a word, when it is one, is not there yet, and the
// list has room for it.
static void add_line(practice_word_list* list, const char* line, std::size_t n) {
    int frequency_class = split_class(line, &n);
    if (n > MAX_LINE_BYTES)
        return;
    char word[PRACTICE_MAX_WORD + 1];
    int length = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t before = i;
        char32_t cp = utf8_decode(line, n, i);
        // A malformed sequence is passed over a byte at a time.
        if (i == before)
            ++i;
        if (cp == '\r')
            continue;
        int b = cp == 0xFFFFFFFF ? -1 : cp737_from_unicode(cp);
        // A word is letters only: a space, a control code or a foreign character spoils it.
        if (b < 0x80 || length == PRACTICE_MAX_WORD)
            return;
        word[length++] = static_cast<char>(b);
    }
    if (length == 0)
        return;
    word[length] = 0;
    unsigned s = hash_of(word) & (PRACTICE_WORD_SLOTS - 1);
    for (; list->slot[s]; s = (s + 1) & (PRACTICE_WORD_SLOTS - 1))
        if (std::strcmp(list->words.word[list->slot[s] - 1], word) == 0)
            return;
    if (list->words.count == PRACTICE_MAX_WORDS || list->used + length + 1 > PRACTICE_WORD_BYTES)
        return;
    char* at = list->text + list->used;
    std::memcpy(at, word, static_cast<std::size_t>(length) + 1);
    list->used += length + 1;
    list->words.frequency_class[list->words.count] = static_cast<unsigned char>(frequency_class);
    list->words.word[list->words.count++] = at;
    list->slot[s] = list->words.count;
}

void practice_words_from(const char* utf8_text, std::size_t n, practice_word_list* list) {
    clear_list(list);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        if (i == n || utf8_text[i] == '\n') {
            add_line(list, utf8_text + start, i - start);
            start = i + 1;
        }
    }
}

bool practice_words_read(const char* path, practice_word_list* list) {
    clear_list(list);
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    // One line at a time; a line too long to be a word is read to its end and left out.
    char line[MAX_LINE_BYTES + 1];
    std::size_t n = 0;
    for (int c; (c = std::getc(f)) != EOF;) {
        if (c == '\n') {
            add_line(list, line, n);
            n = 0;
        } else if (n < sizeof line) {
            line[n++] = static_cast<char>(c);
        }
    }
    add_line(list, line, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

void practice_words_for(const practice_words& words, const char* keys, practice_words* out) {
    out->count = 0;
    for (int i = 0; i < words.count; ++i)
        if (practice_word_fits(words.word[i], keys)) {
            out->frequency_class[out->count] = words.frequency_class[i];
            out->word[out->count++] = words.word[i];
        }
}

// A number below n, from the random source.
static unsigned below(practice_random* random, unsigned n) { return static_cast<unsigned>(practice_next(random) % n); }

// A number of one to NUMBER_DIGITS of the count digits, without a leading zero, into
// number; its length.
static int number_from(const char* digits, int count, practice_random* random, char* number) {
    int length = 1 + static_cast<int>(below(random, NUMBER_DIGITS));
    int n = 0;
    while (n < length) {
        char d = digits[below(random, static_cast<unsigned>(count))];
        if (d == '0' && n == 0 && length > 1)
            continue;
        number[n++] = d;
    }
    return n;
}

int practice_line(const practice_words& words, const char* keys, practice_random* random, char* line) {
    char digits[10];
    int digit_count = 0;
    for (const char* c = keys; *c; ++c)
        if (*c >= '0' && *c <= '9' && digit_count < 10)
            digits[digit_count++] = *c;
    bool comma = std::strchr(keys, ',') != nullptr;
    bool period = std::strchr(keys, '.') != nullptr;
    int room = PRACTICE_LINE_LENGTH - (period ? 1 : 0);

    for (int i = 0; i < words.count; ++i)
        lines_order[i] = i;
    int length = 0;
    // The shortest word has two letters: with less room than that and a space, the line is full.
    for (int next = 0; next < words.count && length + 3 <= room;) {
        // A word or a number, and perhaps its comma.
        char token[PRACTICE_LINE_LENGTH + 2];
        int n;
        if (digit_count > 0 && length > 0 && below(random, NUMBER_ONE_IN) == 0) {
            n = number_from(digits, digit_count, random, token);
        } else {
            // The next word of a random order.
            int pick = next + static_cast<int>(below(random, static_cast<unsigned>(words.count - next)));
            int w = lines_order[pick];
            lines_order[pick] = lines_order[next];
            lines_order[next++] = w;
            std::size_t size = std::strlen(words.word[w]);
            if (size > PRACTICE_LINE_LENGTH)
                continue;
            n = static_cast<int>(size);
            std::memcpy(token, words.word[w], size);
        }
        if (comma && below(random, COMMA_ONE_IN) == 0)
            token[n++] = ',';
        int needed = n + (length == 0 ? 0 : 1);
        // A word that does not fit is skipped: a shorter one may still.
        if (length + needed > room)
            continue;
        if (length > 0)
            line[length++] = ' ';
        std::memcpy(line + length, token, static_cast<std::size_t>(n));
        length += n;
    }
    if (length > 0 && line[length - 1] == ',')
        --length;
    if (period && length > 0)
        line[length++] = '.';
    line[length] = 0;
    return length;
}
