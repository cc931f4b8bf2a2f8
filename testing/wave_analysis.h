// Measures square-wave tones in a recording, for the tests of the drill tone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

// One tone found in a recording.
struct tone_shape {
    int start = 0;         // first loud sample
    int length = 0;        // samples from the first loud one to the last
    int high_runs = 0;     // runs of positive samples: one per period
    double hz = 0;         // periods per second, from the first fall to the last
    double duty = 0;       // share of the samples that are positive
    double ms(int rate) const { return length * 1000.0 / rate; }
};

// Splits a recording into tones: loud samples with no gap of gap_ms or more between them.
inline std::vector<tone_shape> find_tones(const std::int16_t* s, int n, int rate, int loud = 1000, int gap_ms = 10) {
    std::vector<tone_shape> tones;
    int gap = rate * gap_ms / 1000;
    for (int i = 0; i < n;) {
        if (std::abs(s[i]) < loud) {
            ++i;
            continue;
        }
        int last = i;
        for (int j = i; j < n && j - last < gap; ++j)
            if (std::abs(s[j]) >= loud)
                last = j;
        tone_shape t;
        t.start = i;
        t.length = last - i + 1;
        int positive = 0, first_fall = -1, last_fall = -1, falls = 0;
        for (int k = i; k <= last; ++k) {
            if (s[k] > 0) {
                ++positive;
                if (k == i || s[k - 1] <= 0)
                    ++t.high_runs;
            } else if (k > i && s[k - 1] > 0) {
                if (first_fall < 0)
                    first_fall = k;
                last_fall = k;
                ++falls;
            }
        }
        // A run of positive samples at the very end has no fall, so no measured period.
        if (falls > 1)
            t.hz = static_cast<double>(rate) * (falls - 1) / (last_fall - first_fall);
        t.duty = static_cast<double>(positive) / t.length;
        tones.push_back(t);
        i = last + 1;
    }
    return tones;
}
