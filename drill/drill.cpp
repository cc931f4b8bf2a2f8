#include "drill/drill.h"

#include "console/caps.h"
#include "console/console.h"
#include "console/cp737.h"
#include "drill/convert.h"
#include "drill/pause.h"
#include "drill/tone.h"
#include "viewer/lesson.h"

char typed_buffer[TYPED_BUFFER_SIZE];

// The demonstration's text, repeated until the user leaves it.
constexpr const char* DEMO_TEXT = u8"αβγδ "_cp737;

// The box's three lines.
constexpr const char* BOX_TOP = u8"╔═══════════╗"_cp737;
constexpr const char* BOX_MIDDLE = u8"║           ║"_cp737;
constexpr const char* BOX_BOTTOM = u8"╚═══════════╝"_cp737;
// The middle line shown for a space, and for the first showing of an accented vowel.
constexpr const char* SPACE_LINE = u8"║ ΔΙΑΣΤΗΜΑ  ║\r"_cp737;
constexpr const char* TONOS_LINE = u8"║   ΤΟΝΟΣ   ║\r"_cp737;
// Written over the inside of the box to empty it.
constexpr const char* BOX_INSIDE_BLANK = "           ";

constexpr int BOX_ROW = DRILL_BOX_ROW;
constexpr int BOX_COL = DRILL_BOX_COL;
constexpr int MIDDLE_ROW = 23;
constexpr int INSIDE_COL = 33;
constexpr int CHAR_COL = 38;

static_assert(text_length(BOX_TOP) == DRILL_BOX_WIDTH && text_length(BOX_MIDDLE) == DRILL_BOX_WIDTH &&
              text_length(BOX_BOTTOM) == DRILL_BOX_WIDTH);
static_assert(text_length(SPACE_LINE) == 14 && text_length(TONOS_LINE) == 14);
static_assert(text_length(BOX_INSIDE_BLANK) == 11);

// Keys read after each character.
constexpr int POLLS_PER_CYCLE = 5;
// Typed characters kept; later ones are dropped.
constexpr int MAX_TYPED = TYPED_BUFFER_SIZE - 1;

static void draw_box() {
    con_goto(BOX_ROW, BOX_COL);
    con_puts(BOX_TOP);
    con_goto(BOX_ROW + 1, BOX_COL);
    con_puts(BOX_MIDDLE);
    con_goto(BOX_ROW + 2, BOX_COL);
    con_puts(BOX_BOTTOM);
}

// Shows c in the box; false when it was the first showing of an accented vowel, which
// is shown again, without its tonos, in the next cycle.
static bool show_char(char c, bool* tonos_shown) {
    if (is_tonos_vowel(c)) {
        if (!*tonos_shown) {
            con_goto(MIDDLE_ROW, BOX_COL);
            con_puts(TONOS_LINE);
            *tonos_shown = true;
            return false;
        }
        con_goto(MIDDLE_ROW, CHAR_COL);
        con_putc(static_cast<unsigned char>(plain_vowel(c)));
        *tonos_shown = false;
    } else if (c == ' ') {
        con_goto(MIDDLE_ROW, BOX_COL);
        con_puts(SPACE_LINE);
    } else {
        con_goto(MIDDLE_ROW, CHAR_COL);
        con_putc(static_cast<unsigned char>(c));
    }
    return true;
}

// The character for a while, the tone, then the empty box for as long. The terminal is
// brought up to date before each wait, so that what it shows is what the grid holds.
static void pace(int tenths) {
    con_show();
    pause_tenths(tenths);
    con_show();
    beep();
    con_goto(MIDDLE_ROW, INSIDE_COL);
    con_puts(BOX_INSIDE_BLANK);
    con_show();
    pause_tenths(tenths);
}

drill_result drill_text(const char* text, bool endless, int pace_tenths) {
    int typed = 0;
    bool tonos_shown = false;
    draw_box();
    const char* at = text;
    for (;;) {
        if (!endless && *at == 0)
            break;
        caps_force_off();
        if (*at == 0)
            at = text;
        bool advance = show_char(*at, &tonos_shown);
        pace(pace_tenths);
        bool page_down = false;
        for (int i = 0; i < POLLS_PER_CYCLE && !page_down; ++i) {
            key_code k = kbd_poll();
            if (k == KEY_F1)
                return {drill_end::f1, nullptr};
            if (k == KEY_PGUP)
                return {drill_end::page_up, nullptr};
            if (k == KEY_PGDN)
                page_down = true;
            else if (k >= 0x20 && k <= 0x7E && typed < MAX_TYPED)
                typed_buffer[typed++] = static_cast<char>(k);
        }
        if (page_down)
            break;
        if (advance)
            ++at;
    }
    typed_buffer[typed] = 0;
    greek_from_latin(typed_buffer);
    return {drill_end::finished, typed_buffer};
}

drill_result run_drill(int index) {
    if (index == DEMO_DRILL)
        return drill_text(DEMO_TEXT, true);
    return drill_text(drill_table[index].text, false);
}
