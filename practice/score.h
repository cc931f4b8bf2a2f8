// The sums of a practice line: what was typed aligned with the line, the errors, the
// accuracy, the keys missed most and the speed.
#pragma once

#include <string>
#include <vector>

// One column of the alignment: the line's character and the typed one; 0 where one of
// them has none (a key missed, or a key too many).
struct practice_column {
    char expected;
    char typed;
};

// The alignment with the fewest changes (missed, extra or wrong keys) that turns the line
// into what was typed; of equal ones, the one that keeps wrong keys in place.
std::vector<practice_column> practice_align(const std::string& expected, const std::string& typed);

// The figures of one line.
struct practice_score {
    int characters;  // of the line
    int right;       // typed as they stand in the line
    int errors;      // keys missed, too many or wrong
};
practice_score practice_count(const std::vector<practice_column>& columns);
// Per cent of the line without errors, rounded, never below 0.
int practice_accuracy(int characters, int errors);
// Up to three of the line's characters missed or typed wrong most often, the most first;
// of equal counts, the one met first. Each with its count.
std::vector<std::pair<char, int>> practice_missed_most(const std::vector<practice_column>& columns);
// Tenths of a word (five characters) a minute: the right characters over the time the
// line took to show at pace_tenths. An accented vowel takes two showings.
int practice_wpm_tenths(const std::string& line, int right, int pace_tenths);
