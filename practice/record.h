// The kept results of practice: one line of text for each line practised, appended to a
// file in the user's state folder.
#pragma once

#include <ctime>
#include <string>
#include <vector>

// One finished line.
struct practice_record {
    std::string when;  // local date and time, as 2026-12-24T10:30:00
    std::string item;  // the item's id
    int pace_tenths;
    int characters;
    int errors;
};

// The record as its line of the file, newline included.
std::string practice_record_line(const practice_record& r);
// The date and time of t in the records' form.
std::string practice_record_time(std::time_t t);
// The records of a file's text; a line that does not parse (a torn last line among them)
// is skipped.
std::vector<practice_record> practice_records_from(const std::string& text);

// The best and the last accuracy of an item, or -1 where it has no record.
struct practice_figures {
    int best = -1;
    int last = -1;
};
practice_figures practice_figures_of(const std::vector<practice_record>& records, const std::string& item);

// The file of the records: $XDG_STATE_HOME/tutr/practice, or ~/.local/state/tutr/practice;
// empty when neither can be named.
std::string practice_record_path();
// Makes the record file's folder and opens the file for appending; false when it cannot be
// written.
bool practice_record_ready(const std::string& path);
// Appends the record with one write; false when it was not written whole.
bool practice_record_append(const std::string& path, const practice_record& r);
// The records kept in the file; none when it cannot be read.
std::vector<practice_record> practice_records_read(const std::string& path);
