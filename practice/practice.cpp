// The practice mode: the choice of an item and a pace, the line shown in the drill's box
// and typed, the result screen with the errors marked and the figures, and the records
// kept. main loads the word list through it and runs it; it returns to main on j or Esc.
#include "practice/practice.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "console/caps.h"
#include "console/console.h"
#include "console/layout.h"
#include "drill/drill.h"
#include "platform/cp737.h"
#include "practice/lessons.h"
#include "practice/lines.h"
#include "practice/record.h"
#include "practice/score.h"
#include "viewer/lesson_lookup.h"

// The attributes of ordinary and of marked (reverse video) cells.
constexpr int NORMAL_ATTR = 0x07;
constexpr int MARKED_ATTR = 0x70;

// The paces offered: tenths of a second each character is shown, and the box stays empty.
// tenths, what is said of it
constexpr struct {
    int tenths;
    const char* note;
} PACES[] = {
    {10, u8"πιο αργά από τα μαθήματα"_cp737},
    {8, u8"ο ρυθμός των μαθημάτων"_cp737},
    {7, ""},
    {6, ""},
    {5, ""},
    {4, u8"ο πιο γρήγορος"_cp737},
};
constexpr int PACE_COUNT = sizeof PACES / sizeof PACES[0];
static_assert(PACE_COUNT <= 9 && PRACTICE_ITEMS <= 9);

constexpr const char* TITLE_TOP = u8"╔═════════════════════════════════════════════════════════════╗"_cp737;
constexpr const char* TITLE = u8"║       Εξάσκηση με λέξεις στα πλήκτρα που έχετε μάθει        ║"_cp737;
constexpr const char* TITLE_BOTTOM = u8"╚═════════════════════════════════════════════════════════════╝"_cp737;
static_assert(text_length(TITLE_TOP) == 63 && text_length(TITLE) == 63 && text_length(TITLE_BOTTOM) == 63);

constexpr const char* CHOOSE_ITEM = u8"Διαλέξτε τι θα εξασκήσετε:"_cp737;
constexpr const char* FIGURES_HEADING = u8"καλύτερη τελευταία"_cp737;
constexpr const char* NO_FIGURE = "  -";
constexpr const char* EXIT_ITEM = u8"Έξοδος από το πρόγραμμα"_cp737;
constexpr const char* ITEMS_NOTE = u8"Κάθε μάθημα έχει και τα γράμματα των προηγούμενων. Οι αριθμοί δείχνουν"_cp737;
constexpr const char* ITEMS_NOTE_2 = u8"την ακρίβεια στις προηγούμενες φορές."_cp737;
constexpr const char* NOT_KEPT = u8"Τα αποτελέσματα δεν κρατούνται: το αρχείο τους δεν μπορεί να γραφτεί."_cp737;
constexpr const char* ITEM_PROMPT = u8"Επιλογή:"_cp737;
constexpr const char* READING_RECORDS = u8"Διαβάζονται τα προηγούμενα αποτελέσματα, παρακαλώ περιμένετε."_cp737;

constexpr const char* CHOOSE_PACE = u8"Διαλέξτε τον ρυθμό: πόσα δευτερόλεπτα μένει κάθε χαρακτήρας στο"_cp737;
constexpr const char* CHOOSE_PACE_2 = u8"πλαίσιο. Άλλα τόσα μένει ύστερα άδειο."_cp737;
constexpr const char* PACE_FOOTER = u8"F1: Επιστροφή στην επιλογή"_cp737;

constexpr const char* LINE_NOTE = u8"Γράψτε ό,τι δείχνει το πλαίσιο, όπως στις ασκήσεις των μαθημάτων."_cp737;
constexpr const char* LINE_FOOTER = u8"Page Down: Τέλος της γραμμής  F1: Επιστροφή στην επιλογή"_cp737;

constexpr const char* RESULT_HEADING = u8"Έπρεπε να γράψετε, και από κάτω τι γράψατε:"_cp737;
constexpr const char* RIGHT_LABEL = u8"Σωστοί χαρακτήρες:"_cp737;
constexpr const char* OF_WORD = u8"από"_cp737;
constexpr const char* ERRORS_LABEL = u8"Λάθη:"_cp737;
constexpr const char* ACCURACY_LABEL = u8"Ακρίβεια:"_cp737;
constexpr const char* MISSED_LABEL = u8"Συχνότερα λάθη:"_cp737;
constexpr const char* NO_MISSES = u8"κανένα"_cp737;
constexpr const char* SPACE_NAME = u8"διάστημα"_cp737;
constexpr const char* SPEED_LABEL = u8"Ταχύτητα:"_cp737;
constexpr const char* SPEED_UNIT = u8"λέξεις το λεπτό σε αυτόν τον ρυθμό"_cp737;
constexpr const char* RESULT_FOOTER = u8"Διάστημα: Επόμενη γραμμή  F1: Επιστροφή στην επιλογή"_cp737;
constexpr const char* PACE_UNIT = u8"δευτ."_cp737;

// The word list cannot be read: the practice cannot run.
constexpr const char* NO_WORDS = "tutr: cannot read the word list %s\n";

// Where the choice and the figures begin.
constexpr int ITEM_ROW = 8;
constexpr int KEY_COL = 10;
constexpr int NAME_COL = 14;
constexpr int BEST_COL = 65;
constexpr int LAST_COL = 74;
// The row of the notes below the choice: results not kept, records being read.
constexpr int NOTE_ROW = 22;
// Columns of the aligned line on one row.
constexpr int ALIGN_WIDTH = 78;
constexpr int ALIGN_ROW = 5;
constexpr int FIGURES_COL = 22;

// Room for the path of the word list with its NUL, and for the message that names it.
constexpr int WORDS_PATH_SIZE = 4096;
constexpr int NO_WORDS_SIZE = 64 + WORDS_PATH_SIZE;

// The items, the words of the list and those of the item practised, the record file and
// whether its trouble is still to be told.
static practice_item items[PRACTICE_ITEMS];
static practice_word_list all_words;
static practice_words item_words;
static char record_path[PRACTICE_PATH_SIZE];
// The alignment of the last line's result.
static practice_alignment result_alignment;
static bool records_kept = true;
static bool not_kept_told = false;

static void put_at(int row, int col, const char* text) {
    con_goto(row, col);
    con_puts(text);
}

// The letter that chooses row i of a list, on its own.
static void put_choice(int row, int i) {
    char key[2] = {static_cast<char>('a' + i), 0};
    put_at(row, KEY_COL, key);
}

static void draw_title() {
    con_set_attr(NORMAL_ATTR);
    con_clear_screen();
    put_at(2, 8, TITLE_TOP);
    put_at(3, 8, TITLE);
    put_at(4, 8, TITLE_BOTTOM);
}

// A figure as "95 %", right-aligned in five columns, or a dash.
static void put_figure(int row, int col, int percent) {
    if (percent < 0) {
        put_at(row, col, NO_FIGURE);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%3d %%", percent);
    put_at(row, col, text);
}

// Adds a record to the figures of its item.
static void take_figures(const practice_record& r, void* data) {
    practice_figures* figures = static_cast<practice_figures*>(data);
    for (int i = 0; i < PRACTICE_ITEMS; ++i)
        practice_figures_add(&figures[i], items[i].id, r);
}

// The figures of every item from the record file, into figures. A long file is said to
// be read while it is; a file that cannot be used keeps no results.
static void read_figures(practice_figures figures[PRACTICE_ITEMS]) {
    practice_record_file file;
    if (!practice_records_open(record_path, &file))
        records_kept = false;
    bool long_file = file.size > PRACTICE_RECORDS_QUICK_BYTES;
    if (long_file) {
        put_at(NOTE_ROW, 8, READING_RECORDS);
        con_show();
    }
    if (!practice_records_take(&file, take_figures, figures))
        records_kept = false;
    if (long_file)
        con_clear_window(NOTE_ROW, 1, NOTE_ROW, SCREEN_COLS);
}

// The choice of the item: its index, or -1 to leave.
static int choose_item() {
    draw_title();
    put_at(6, 8, CHOOSE_ITEM);
    put_at(6, BEST_COL - 2, FIGURES_HEADING);
    for (int i = 0; i < PRACTICE_ITEMS; ++i) {
        put_choice(ITEM_ROW + i, i);
        put_at(ITEM_ROW + i, NAME_COL, items[i].name);
    }
    put_at(ITEM_ROW + PRACTICE_ITEMS + 1, KEY_COL, "j");
    put_at(ITEM_ROW + PRACTICE_ITEMS + 1, NAME_COL, EXIT_ITEM);
    put_at(19, 8, ITEMS_NOTE);
    put_at(20, 8, ITEMS_NOTE_2);
    practice_figures figures[PRACTICE_ITEMS];
    read_figures(figures);
    for (int i = 0; i < PRACTICE_ITEMS; ++i) {
        put_figure(ITEM_ROW + i, BEST_COL, figures[i].best);
        put_figure(ITEM_ROW + i, LAST_COL, figures[i].last);
    }
    if (!records_kept && !not_kept_told) {
        put_at(NOTE_ROW, 8, NOT_KEPT);
        not_kept_told = true;
    }
    char prompt[32];
    std::snprintf(prompt, sizeof prompt, "%s a-%c, j:", ITEM_PROMPT, 'a' + PRACTICE_ITEMS - 1);
    put_at(25, 1, prompt);
    con_goto_cursor(25, static_cast<int>(text_length(prompt)) + 2);
    kbd_flush();
    for (;;) {
        caps_force_off();
        key_code k = latin_layout_key(kbd_wait());
        if (k >= 'a' && k < 'a' + PRACTICE_ITEMS)
            return k - 'a';
        if (k == 'j' || k == KEY_ESCAPE)
            return -1;
    }
}

// Room for a pace with its unit.
constexpr int PACE_TEXT_SIZE = 32;

// The pace as "0,8 δευτ.", into text.
static void pace_text(int tenths, char text[PACE_TEXT_SIZE]) {
    std::snprintf(text, PACE_TEXT_SIZE, "%d,%d %s", tenths / 10, tenths % 10, PACE_UNIT);
}

// The choice of the pace for an item: tenths, 0 to go back to the items, or -1 to leave.
static int choose_pace(const practice_item& item) {
    draw_title();
    put_at(6, 8, item.name);
    put_at(8, 8, CHOOSE_PACE);
    put_at(9, 8, CHOOSE_PACE_2);
    for (int i = 0; i < PACE_COUNT; ++i) {
        char pace[PACE_TEXT_SIZE];
        pace_text(PACES[i].tenths, pace);
        put_choice(11 + i, i);
        put_at(11 + i, NAME_COL, pace);
        put_at(11 + i, NAME_COL + 12, PACES[i].note);
    }
    put_at(25, 1, PACE_FOOTER);
    char prompt[32];
    std::snprintf(prompt, sizeof prompt, "%s a-%c", ITEM_PROMPT, 'a' + PACE_COUNT - 1);
    put_at(11 + PACE_COUNT + 1, 8, prompt);
    con_goto_cursor(11 + PACE_COUNT + 1, 8 + static_cast<int>(text_length(prompt)) + 1);
    kbd_flush();
    for (;;) {
        caps_force_off();
        key_code k = latin_layout_key(kbd_wait());
        if (k >= 'a' && k < 'a' + PACE_COUNT)
            return PACES[k - 'a'].tenths;
        if (k == KEY_F1)
            return 0;
        if (k == 'j' || k == KEY_ESCAPE)
            return -1;
    }
}

// The heading line of a practice screen: the item and the pace.
static void draw_heading(const practice_item& item, int tenths) {
    con_set_attr(NORMAL_ATTR);
    con_clear_screen();
    char pace[PACE_TEXT_SIZE];
    pace_text(tenths, pace);
    char heading[PRACTICE_NAME_SIZE + PACE_TEXT_SIZE + 2];
    std::snprintf(heading, sizeof heading, "%s  %s", item.name, pace);
    put_at(1, 1, heading);
}

// The line and what was typed, aligned, in rows of ALIGN_WIDTH, errors marked.
static void draw_alignment(const practice_alignment& alignment) {
    for (int at = 0; at < alignment.count; ++at) {
        int row = ALIGN_ROW + 3 * (at / ALIGN_WIDTH);
        int col = 2 + at % ALIGN_WIDTH;
        const practice_column& c = alignment.column[at];
        con_set_attr(NORMAL_ATTR);
        con_goto(row, col);
        con_putc(c.expected ? static_cast<unsigned char>(c.expected) : ' ');
        con_set_attr(c.expected && c.expected == c.typed ? NORMAL_ATTR : MARKED_ATTR);
        con_goto(row + 1, col);
        con_putc(c.typed ? static_cast<unsigned char>(c.typed) : ' ');
    }
    con_set_attr(NORMAL_ATTR);
}

// The result of a line; true for the next line, false to go back to the items.
static bool show_result(const practice_item& item, int tenths, const char* line, const char* typed) {
    practice_alignment& alignment = result_alignment;
    practice_align(line, typed, &alignment);
    practice_score s = practice_count(alignment);
    if (records_kept) {
        practice_record r{};
        practice_record_time(std::time(nullptr), r.when);
        std::snprintf(r.item, sizeof r.item, "%s", item.id);
        r.pace_tenths = tenths;
        r.characters = s.characters;
        r.errors = s.errors;
        records_kept = practice_record_append(record_path, r);
    }

    draw_heading(item, tenths);
    put_at(3, 1, RESULT_HEADING);
    draw_alignment(alignment);
    int row = ALIGN_ROW + 3 * ((alignment.count + ALIGN_WIDTH - 1) / ALIGN_WIDTH) + 1;
    char text[96];
    std::snprintf(text, sizeof text, "%d %s %d", s.right, OF_WORD, s.characters);
    put_at(row, 1, RIGHT_LABEL);
    put_at(row++, FIGURES_COL, text);
    put_at(row, 1, ERRORS_LABEL);
    std::snprintf(text, sizeof text, "%d", s.errors);
    put_at(row++, FIGURES_COL, text);
    put_at(row, 1, ACCURACY_LABEL);
    std::snprintf(text, sizeof text, "%d %%", practice_accuracy(s.characters, s.errors));
    put_at(row++, FIGURES_COL, text);
    practice_miss most[PRACTICE_MISSED_MOST];
    int told = practice_missed_most(alignment, most);
    // Each as "α (2)", the space by its name.
    char missed[96] = "";
    for (int k = 0; k < told; ++k) {
        char key[2] = {most[k].key, 0};
        std::size_t at = std::strlen(missed);
        std::snprintf(missed + at, sizeof missed - at, "%s%s (%d)", k > 0 ? ", " : "",
                      most[k].key == ' ' ? SPACE_NAME : key, most[k].count);
    }
    put_at(row, 1, MISSED_LABEL);
    put_at(row++, FIGURES_COL, told > 0 ? missed : NO_MISSES);
    int wpm = practice_wpm_tenths(line, s.right, tenths);
    std::snprintf(text, sizeof text, "%d,%d %s", wpm / 10, wpm % 10, SPEED_UNIT);
    put_at(row, 1, SPEED_LABEL);
    put_at(row, FIGURES_COL, text);
    put_at(25, 1, RESULT_FOOTER);
    con_goto_cursor(25, 1);
    kbd_flush();
    for (;;) {
        caps_force_off();
        key_code k = latin_layout_key(kbd_wait());
        if (k == KEY_SPACE)
            return true;
        if (k == KEY_F1)
            return false;
    }
}

// Lines of an item at a pace, until the user goes back to the items.
static void practise(const practice_item& item, int tenths, practice_random* random) {
    practice_words_for(all_words.words, item.keys, &item_words);
    for (;;) {
        char line[PRACTICE_LINE_LENGTH + 1];
        practice_line(item_words, item, random, line);
        draw_heading(item, tenths);
        put_at(3, 1, LINE_NOTE);
        put_at(25, 1, LINE_FOOTER);
        con_goto_cursor(25, 1);
        kbd_flush();
        drill_result r = drill_text(line, false, tenths);
        if (r.end != drill_end::finished || !show_result(item, tenths, line, r.typed))
            return;
    }
}

// The word list beside the lesson file, into path.
static void words_path(char path[WORDS_PATH_SIZE]) {
    const char* lesson = find_lesson_file();
    const char* slash = std::strrchr(lesson, '/');
    int folder = slash ? static_cast<int>(slash - lesson) + 1 : 0;
    std::snprintf(path, WORDS_PATH_SIZE, "%.*s%s", folder, lesson, PRACTICE_WORDS_NAME);
}

const char* practice_load() {
    static char path[WORDS_PATH_SIZE];
    static char complaint[NO_WORDS_SIZE];
    words_path(path);
    if (practice_words_read(path, &all_words) && all_words.words.count > 0)
        return nullptr;
    std::snprintf(complaint, sizeof complaint, NO_WORDS, path);
    return complaint;
}

void run_practice(const practice_options& options) {
    for (int i = 0; i < PRACTICE_ITEMS; ++i)
        items[i] = practice_item_at(i);
    records_kept = practice_record_path(record_path) && practice_record_ready(record_path);
    unsigned long seed = options.seeded ? options.seed
                                        : static_cast<unsigned long>(std::time(nullptr)) ^ static_cast<unsigned long>(getpid());
    practice_random random{seed};
    for (;;) {
        int chosen = choose_item();
        if (chosen < 0)
            break;
        const practice_item& item = items[chosen];
        int tenths = choose_pace(item);
        if (tenths < 0)
            break;
        if (tenths > 0)
            practise(item, tenths, &random);
    }
    con_goto_cursor(24, 1);
}
