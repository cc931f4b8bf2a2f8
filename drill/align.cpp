// The alignment with the fewest changes of what was typed with its text, found back
// from the end of a table of costs, and the stretch of the text that the typing stands for.
#include "drill/align.h"

#include <cstring>

// cost[i][j]: fewest changes from the first i characters of the text to the first j typed.
// No count exceeds the two lengths together, which a byte holds.
static unsigned char align_cost[ALIGN_MAX_KEYS + 1][ALIGN_MAX_KEYS + 1];
static_assert(2 * ALIGN_MAX_KEYS <= 255);

// The length of text, at most ALIGN_MAX_KEYS.
static int keys_length(const char* text) {
    int n = 0;
    while (n < ALIGN_MAX_KEYS && text[n])
        ++n;
    return n;
}

static int smallest(int a, int b) { return a < b ? a : b; }

// Fills align_cost for the first n characters of expected and the first m typed.
static void fill_cost(const char* expected, int n, const char* typed, int m) {
    auto& cost = align_cost;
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

int align_typed_stretch(const char* text, const char* typed) {
    const int n = keys_length(text), m = keys_length(typed);
    fill_cost(text, n, typed, m);
    int best = 0;
    for (int i = 1; i <= n; ++i)
        if (align_cost[i][m] <= align_cost[best][m])
            best = i;
    return best;
}

void align_keys(const char* expected, const char* typed, key_alignment* out) {
    const int n = keys_length(expected), m = keys_length(typed);
    auto& cost = align_cost;
    fill_cost(expected, n, typed, m);
    // Back from the end: a pair where it costs no more, else a missed key, else an extra
    // one. The columns are found last first, so they are put in from the end.
    int i = n, j = m;
    int count = 0;
    align_column* column = out->column;
    const int last = 2 * ALIGN_MAX_KEYS - 1;
    while (i > 0 || j > 0) {
        align_column& c = column[last - count++];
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
