#include "practice/score.h"

#include <algorithm>

#include "drill/convert.h"
#include "drill/tone.h"

// Characters of a word, for the speed.
constexpr int WORD_CHARACTERS = 5;

std::vector<practice_column> practice_align(const std::string& expected, const std::string& typed) {
    const std::size_t n = expected.size(), m = typed.size();
    // cost[i][j]: fewest changes from the first i characters of the line to the first j typed.
    std::vector<std::vector<int>> cost(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i)
        cost[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j)
        cost[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            cost[i][j] = std::min({cost[i - 1][j - 1] + (expected[i - 1] == typed[j - 1] ? 0 : 1),
                                   cost[i - 1][j] + 1, cost[i][j - 1] + 1});
    // Back from the end: a pair where it costs no more, else a missed key, else an extra one.
    std::vector<practice_column> columns;
    std::size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 &&
            cost[i][j] == cost[i - 1][j - 1] + (expected[i - 1] == typed[j - 1] ? 0 : 1)) {
            columns.push_back({expected[i - 1], typed[j - 1]});
            --i;
            --j;
        } else if (i > 0 && cost[i][j] == cost[i - 1][j] + 1) {
            columns.push_back({expected[i - 1], 0});
            --i;
        } else {
            columns.push_back({0, typed[j - 1]});
            --j;
        }
    }
    std::reverse(columns.begin(), columns.end());
    return columns;
}

practice_score practice_count(const std::vector<practice_column>& columns) {
    practice_score s{0, 0, 0};
    for (const practice_column& c : columns) {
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
    int good = std::max(0, characters - errors);
    return (200 * good + characters) / (2 * characters);
}

std::vector<std::pair<char, int>> practice_missed_most(const std::vector<practice_column>& columns) {
    // Each missed character with its count, in the order first met.
    std::vector<std::pair<char, int>> missed;
    for (const practice_column& c : columns) {
        if (!c.expected || c.expected == c.typed)
            continue;
        auto at = std::find_if(missed.begin(), missed.end(), [&](const auto& p) { return p.first == c.expected; });
        if (at == missed.end())
            missed.push_back({c.expected, 1});
        else
            ++at->second;
    }
    std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (missed.size() > 3)
        missed.resize(3);
    return missed;
}

int practice_wpm_tenths(const std::string& line, int right, int pace_tenths) {
    long showings = 0;
    for (char c : line)
        showings += is_tonos_vowel(c) ? 2 : 1;
    long cycle_ms = 2L * 100 * pace_tenths + TONE_MS;
    long ms = showings * cycle_ms;
    if (ms <= 0)
        return 0;
    // right / WORD_CHARACTERS words in ms / 60000 minutes, in tenths, rounded.
    long a = right * 60000L * 10, b = WORD_CHARACTERS * ms;
    return static_cast<int>((2 * a + b) / (2 * b));
}
