// The lesson file's checker: the layout that the readers rely on, and the fit of every
// page on the screen, with and without the drill block.
#pragma once

#include <string>
#include <vector>

// The rules a lesson file can break.
enum class lesson_rule {
    control_char,  // a control character other than a line end or a page-end form feed
    page_end,      // a form feed that is not alone on its line, or has no line feed behind it
    page_count,    // not as many page-end lines as the menu, the sections and the print block need
    line_length,   // a line of 80 characters or more
    title_line,    // a missing title line, one over 64 characters, or text in its first nine
    fit,           // text that reaches row 25, the footer's row
    hidden_row,    // text on row 24, which a terminal of 24 rows does not show
    drill_block,   // a page after a drill page too short to show the drill block
    drill_box,     // text in the cells that the drill box covers
    menu,          // a menu page that is not 25 lines, lacks a line for a key it acts on, or whose prompt
                   // does not end in column 12 or does not name the keys
    print_block,   // a missing print block, a missing end line, text behind it, or over 60 lines
};

// One fault: the rule, the line of the file (from 1; 0 for the file as a whole), and a
// message that names the page and its line.
struct lesson_fault {
    lesson_rule rule;
    int file_line;
    std::string message;
};

// Every fault of the lesson file held in bytes (code page 737), in file order.
std::vector<lesson_fault> check_lesson(const std::string& bytes);
