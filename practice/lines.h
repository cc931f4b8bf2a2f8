// The practice lines: real words from the word list, at random, with only the keys of
// the chosen item.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The name of the word list, beside the lesson file.
constexpr const char* PRACTICE_WORDS_NAME = "practice_words.txt";
// The length a line is filled to, in characters.
constexpr int PRACTICE_LINE_LENGTH = 60;

// The random source of the lines; one seed gives the same lines on every machine.
using practice_random = std::mt19937;

// The words of a UTF-8 word list, one a line, as cp737; each word once, empty lines and
// words with a character outside code page 737 left out.
std::vector<std::string> practice_words_from(const std::string& utf8_text);
// The words that fit the keys (see practice_word_fits).
std::vector<std::string> practice_words_for(const std::vector<std::string>& words, const std::string& keys);
// A line of words, each at most once, filled up to PRACTICE_LINE_LENGTH. When keys hold
// the comma, some words are followed by one; the period ends the line; digits bring
// numbers among the words.
std::string practice_line(const std::vector<std::string>& words, const std::string& keys, practice_random* random);
