// The sums of a practice line: what was typed aligned with the line by the fewest
// changes, the stretch of the line it stands for, the errors and accuracy, the keys missed
// most and the speed, timed or one's own, in characters and words a minute.
#include "practice/score.h"

#include <cstdint>
#include <cstring>

#include "console/layout.h"
#include "drill/tone.h"

// Characters of a word, for the speed.
constexpr int WORD_CHARACTERS = 5;

// cost[i][j]: fewest changes from the first i characters of the line to the first j typed.
// No count exceeds the two lengths together, which a byte holds.
static unsigned char score_cost[PRACTICE_MAX_KEYS + 1][PRACTICE_MAX_KEYS + 1];
static_assert(2 * PRACTICE_MAX_KEYS <= 255);

// The length of text, at most PRACTICE_MAX_KEYS.
static int keys_length(const char* text) {
    int n = 0;
    while (n < PRACTICE_MAX_KEYS && text[n])
        ++n;
    return n;
}

static int smallest(int a, int b) { return a < b ? a : b; }

// Fills score_cost for the first n characters of expected and the first m typed.
static void fill_cost(const char* expected, int n, const char* typed, int m) {
    auto& cost = score_cost;
    for (int i = 0; i <= n; ++i)
        cost[i][0] = static_cast<unsigned char>(i);
    for (int j = 0; j <= m; ++j)
        cost[0][j] = static_cast<unsigned char>(j);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j)
            cost[i][j] = static_cast<unsigned char>(
                smallest(cost[i - 1][j - 1] + (expected[i - 1] == typed[j - 1] ? 0 : 1),
                         smallest(cost[i - 1][j] + 1, cost[i][j - 1] + 1)));
}

int practice_typed_stretch(const char* line, const char* typed) {
    const int n = keys_length(line), m = keys_length(typed);
    fill_cost(line, n, typed, m);
    int best = 0;
    for (int i = 1; i <= n; ++i)
        if (score_cost[i][m] <= score_cost[best][m])
            best = i;
    return best;
}

void practice_align(const char* expected, const char* typed, practice_alignment* out) {
    const int n = keys_length(expected), m = keys_length(typed);
    auto& cost = score_cost;
    fill_cost(expected, n, typed, m);
    // Back from the end: a pair where it costs no more, else a missed key, else an extra
    // one. The columns are found last first, so they are put in from the end.
    int i = n, j = m;
    int count = 0;
    practice_column* column = out->column;
    const int last = 2 * PRACTICE_MAX_KEYS - 1;
    while (i > 0 || j > 0) {
        practice_column& c = column[last - count++];
        if (i > 0 && j > 0 && cost[i][j] == cost[i - 1][j - 1] + (expected[i - 1] == typed[j - 1] ? 0 : 1)) {
            c = {expected[i - 1], typed[j - 1]};
            --i;
            --j;
        } else if (i > 0 && cost[i][j] == cost[i - 1][j] + 1) {
            c = {expected[i - 1], 0};
            --i;
        } else {
            c = {0, typed[j - 1]};
            --j;
        }
    }
    std::memmove(column, column + last + 1 - count, static_cast<std::size_t>(count) * sizeof *column);
    out->count = count;
}

practice_score practice_count(const practice_alignment& alignment) {
    practice_score s{0, 0, 0};
    for (int k = 0; k < alignment.count; ++k) {
        const practice_column& c = alignment.column[k];
        if (c.expected)
            ++s.characters;
        if (c.expected && c.expected == c.typed)
            ++s.right;
        else
            ++s.errors;
    }
    return s;
}

int practice_accuracy(int characters, int errors) {
    if (characters <= 0)
        return 0;
    // In 64 bits, where no pair of ints read from a record can overflow the sums.
    std::int64_t c = characters, e = errors > 0 ? errors : 0;
    std::int64_t good = c > e ? c - e : 0;
    return static_cast<int>((200 * good + c) / (2 * c));
}

int practice_missed_most(const practice_alignment& alignment, practice_miss most[PRACTICE_MISSED_MOST]) {
    // Each missed character with its count, in the order first met: at most one for each
    // byte value.
    practice_miss missed[256];
    int kinds = 0;
    auto count = [&](char key) {
        int at = 0;
        while (at < kinds && missed[at].key != key)
            ++at;
        if (at == kinds)
            missed[kinds++] = {key, 0};
        ++missed[at].count;
    };
    for (int k = 0; k < alignment.count; ++k) {
        const practice_column& c = alignment.column[k];
        if (!c.expected || c.expected == c.typed)
            continue;
        bool tonos = is_tonos_vowel(c.expected);
        if (c.typed == 0 ? tonos : tonos != is_tonos_vowel(c.typed))
            count(LAYOUT_TONOS_KEY);
        if (c.typed == 0 || plain_vowel(c.expected) != plain_vowel(c.typed))
            count(plain_vowel(c.expected));
    }
    // The most first; of equal counts the first met, since only a larger count goes ahead.
    int told = 0;
    for (; told < PRACTICE_MISSED_MOST && told < kinds; ++told) {
        int best = told;
        for (int k = told + 1; k < kinds; ++k)
            if (missed[k].count > missed[best].count)
                best = k;
        practice_miss m = missed[best];
        std::memmove(missed + told + 1, missed + told, static_cast<std::size_t>(best - told) * sizeof *missed);
        missed[told] = m;
        most[told] = m;
    }
    return told;
}

int practice_wpm_tenths(const char* line, int right, int pace_tenths) {
    long showings = 0;
    for (const char* c = line; *c; ++c)
        showings += is_tonos_vowel(*c) ? 2 : 1;
    long cycle_ms = 2L * 100 * pace_tenths + TONE_MS;
    long ms = showings * cycle_ms;
    if (ms <= 0)
        return 0;
    // right / WORD_CHARACTERS words in ms / 60000 minutes, in tenths, rounded.
    long a = right * 60000L * 10, b = WORD_CHARACTERS * ms;
    return static_cast<int>((2 * a + b) / (2 * b));
}

// Per minute over ms, in units of per characters, times scale, rounded; 0 when no time passed.
static int per_minute(long characters, long ms, long per, long scale) {
    if (ms <= 0 || characters <= 0)
        return 0;
    long a = characters * 60000L * scale, b = per * ms;
    return static_cast<int>((2 * a + b) / (2 * b));
}

int practice_cpm(int characters, long ms) { return per_minute(characters, ms, 1, 1); }

int practice_free_wpm_tenths(int characters, long ms) { return per_minute(characters, ms, WORD_CHARACTERS, 10); }

int practice_net_wpm_tenths(int characters, int errors, long ms) {
    return practice_free_wpm_tenths(characters > errors ? characters - errors : 0, ms);
}
