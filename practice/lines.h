// The practice lines: real words from the word list, at random, with only the keys of
// the chosen item.
#pragma once

#include <cstddef>
#include <cstdint>

#include "practice/lessons.h"

// The name of the word list, beside the lesson file.
constexpr const char* PRACTICE_WORDS_NAME = "practice_words.txt";
// The length a line is filled to, in characters.
constexpr int PRACTICE_LINE_LENGTH = 60;
// The bounds of the word list: most words, most bytes of their text (cp737, each word
// ended by a NUL), the longest word in characters. What lies beyond them is left out.
constexpr int PRACTICE_MAX_WORDS = 4096;
constexpr int PRACTICE_WORD_BYTES = 32 * 1024;
constexpr int PRACTICE_MAX_WORD = 32;
// The most bytes of the word list that are read: far beyond what fills the index.
constexpr long PRACTICE_LIST_LIMIT = 4L * 1024 * 1024;
// Slots of the table that finds a word already in the list: a power of two, twice the words.
constexpr int PRACTICE_WORD_SLOTS = 2 * PRACTICE_MAX_WORDS;

// Frequency classes of the words: 0 for the commonest, each class about half as frequent
// in real Greek as the one before; the last for a word the corpus lacks, and for a word of
// the list without a class.
constexpr int PRACTICE_CLASSES = 16;

// Words by their starts, each a cp737 text ended by a NUL that outlives the index, and
// their frequency classes.
struct practice_words {
    int count;
    const char* word[PRACTICE_MAX_WORDS];
    unsigned char frequency_class[PRACTICE_MAX_WORDS];
};

// The word list: its words' text in one buffer, and the index of their starts.
struct practice_word_list {
    char text[PRACTICE_WORD_BYTES];
    int used;                          // bytes of text taken
    practice_words words;
    std::uint16_t slot[PRACTICE_WORD_SLOTS];  // 1 + the word's index by its hash, 0 for none
};

// The random source of the lines (splitmix64); one seed gives the same lines on every
// machine.
struct practice_random {
    std::uint64_t state;
};
// The next number of the random source.
std::uint64_t practice_next(practice_random* random);

// The words of a UTF-8 word list of n bytes, one a line, as cp737, into list: each word
// once, with the frequency class that may follow it after a space; empty lines, comments
// (#) and words with a character outside code page 737 left out.
void practice_words_from(const char* utf8_text, std::size_t n, practice_word_list* list);
// The same from a file, read until the list is full or PRACTICE_LIST_LIMIT bytes have
// been read; false when it cannot be read or is not a regular file (a FIFO is not
// waited on).
bool practice_words_read(const char* path, practice_word_list* list);
// The words that fit the keys (see practice_word_fits), into out.
void practice_words_for(const practice_words& words, const char* keys, practice_words* out);
// A line of the item's words, each at most once, filled up to PRACTICE_LINE_LENGTH, into
// line (room for PRACTICE_LINE_LENGTH and the NUL); its length. The words are drawn by
// their frequency classes, about a quarter from the commonest; at least half of them
// hold a letter the item adds, and each such letter comes twice where words hold it.
// When the item has the comma, it stands before a word that opens a clause; the period
// ends the line; digits bring numbers among the words.
int practice_line(const practice_words& words, const practice_item& item, practice_random* random, char* line);
