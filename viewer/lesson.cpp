#include "viewer/lesson.h"

#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/cp737.h"
#include "platform/textfile.h"
#include "shell/shell.h"

const char* const section_names[SECTION_COUNT + 1] = {
    "TUTR.TXT",          u8"ΕΙΣΑΓΩΓΗ"_cp737, u8"ΜΑΘΗΜΑ 1"_cp737, u8"ΜΑΘΗΜΑ 2"_cp737, u8"ΜΑΘΗΜΑ 3"_cp737,
    u8"ΜΑΘΗΜΑ 4"_cp737, u8"ΜΑΘΗΜΑ 5"_cp737, u8"ΜΑΘΗΜΑ 6"_cp737, u8"ΟΔΗΓΙΕΣ "_cp737, u8"ΜΑΘΗΜΑ 7"_cp737,
};

const std::int16_t section_page_counts[SECTION_COUNT] = {10, 7, 7, 6, 6, 6, 7, 8, 12};

// section, page, text
const drill_entry drill_table[DRILL_COUNT] = {
    {1, 1, u8"φ φ φ ξ ξ ξ φφξφξξ ξφξφ ξ ξ φ φ ξφξξφξφφ  φ ξ"_cp737},
    {1, 3, u8"φγξη φγξη φγφφξη φγφφξη ξηξξφγ φγφγξηξη φγηξγφξη φηξγφηγξ φηγξ"_cp737},
    {1, 5, u8"δδδκκκ δδκδκκ κκδκδδ δκδκ δδκκ φδξκφκ ξδ φκξγδη"_cp737},
    {2, 1, u8"σσσλλλ σσλσλλ λλσλσσ σλσλ σσλλ σδφξσκηγλ σδφξηλκλγ"_cp737},
    {2, 4, u8"άάήή αα αάά άάλάλάή καλά κακά κήλά"_cp737},
    {2, 6, u8"λήξη δασκάλα καδή ασφαλή γλάσα φακή γκάλη σφάξη"_cp737},
    {3, 1, u8"φρφρξθξθ ρφρξφθξ φρξθρφθξφ ρθρθθρθρ θξφρ θφξ ρφξθ ρθφξ ρθξφφθξρφξ"_cp737},
    {3, 3, u8"φρφτφρφτ ξθξυξθξυξ τυυτφξ ττυυ φρφτξυξθ φτφρξθξυ ρτθυ τυρή θηλυκά"_cp737},
    {3, 5, u8"δεκιδεκι ειειιε κειδιεδκ εκεί τρέφει γλιστράει γελάει στρέφει"_cp737},
    {4, 1, u8"σςσςσςλοος λοςσλ ςςσ λοο λο λολός τραγικός δακτυλογραφία καλός"_cp737},
    {4, 3, u8"πά άπλα πλάκα πτέριξ παπάς παπαδιά πράπας ποταπός"_cp737},
    {4, 5, u8"ο παπάς κλαίει γιατί σκοτόθηκε η θεία του δράκου"_cp737},
    {5, 1, u8"φωξμωφμξ ωμώτης μωμώμωξ φώφη μου μώλωπας μιμή κώμη μαξώφο φμξμωφ"_cp737},
    {5, 3, u8"φββφβφβφξνξν ξνβννβξ βάφω νένα νάμαξ ξανμ μανία βαφαβνβφξμξ βάμβαξ"_cp737},
    {5, 5, u8"δψδψκ,κ, ,,ψκ,ψδ,κ,κ,ψ,ψ,κδ ψιψίνα, ψδ,ι ψιψίνες μου, πω πω ψάρια,"_cp737},
    {6, 1, u8"x.χ.σχλ.σλ.χ.χσχχλ..λσ.χλ σ.λ χλ.όσχ σαχλή. λ. λχσ..λχλχσ. χρήμα..."_cp737},
    {6, 3, u8"ζαζάζάξζάξζήζζαζά ζοφερός παίζω ζαλίζω ζβήνω ζμήνος βάζω"_cp737},
    {6, 5, u8"νάω ιζ δε τάιμ φορ ολ γκουντ μεν, του καμ του δι έιντ οφ δερ κάουντρυ."_cp737},
    {8, 1, u8"φ4φξ7ξ4774ξφ φ4φ ξ7ξ 4φ7ξ 7ξ7ξ 4γ7υ4ω"_cp737},
    {8, 3, u8"φ5φ45ξ7ξ76 φ6ξ5 ξ6φ5 ξ7θ4 456φ7ξωμ"_cp737},
    {8, 5, u8"δ3δκ8ι3ε8ι,ψε3κι38,δκ38, 83 λές 87"_cp737},
    {8, 7, u8"2σ 9λ 29λσ 29λός 69 69 34.5 23.9 32.8.89"_cp737},
    {8, 9, u8"1α0ά1 10.12.1990.   1 συν 1 κάνει 00"_cp737},
};

// The header replaces the title line's first nine characters with the title and a space.
constexpr int TITLE_LENGTH = 8;
// The header's text runs to this column, then the page indicator follows.
constexpr int HEADER_TEXT_LENGTH = 63;
// Longest title line that leaves room for the indicator in 80 characters.
constexpr int MAX_TITLE_LINE = 64;

constexpr const char* PAGE_INDICATOR = u8"ΣΕΛΙΔΑ %2d ΑΠΟ %2d"_cp737;
constexpr const char* FOOTER = u8"Page Down: Επόμενη σελίδα  Page Up: Προηγούμενη σελίδα  F1: Επιστροφή στην αρχή"_cp737;
constexpr const char* EXPECTED_HEADING = u8"\n'Επρεπε να γράψετε:\n"_cp737;
constexpr const char* TYPED_HEADING = u8"\n\nΓράψατε:\n"_cp737;
static_assert(text_length(FOOTER) == 79);

// The line being shown; byte 9 is set before each read to shape short title lines.
static char line_buffer[81];

int find_drill(int section, int page) {
    for (int i = 0; i < DRILL_COUNT; ++i)
        if (drill_table[i].section == (section & 0xFF) && drill_table[i].page == (page & 0xFF))
            return i;
    return -1;
}

void strip_char(char* text, int c) {
    while (*text) {
        if (*text == static_cast<char>(c))
            std::memmove(text, text + 1, std::strlen(text));
        else
            ++text;
    }
}

// Turns the title line in line_buffer into the header. A title line longer than the
// layout allows is cut, so that the header never exceeds 80 characters.
static void make_header(int section, int page) {
    std::memcpy(line_buffer, section_names[section + 1], TITLE_LENGTH);
    line_buffer[TITLE_LENGTH] = ' ';
    int n = static_cast<int>(std::strlen(line_buffer));
    if (n < HEADER_TEXT_LENGTH) {
        std::memset(line_buffer + n, ' ', HEADER_TEXT_LENGTH - n);
        n = HEADER_TEXT_LENGTH;
    } else if (n > MAX_TITLE_LINE) {
        n = MAX_TITLE_LINE;
    }
    std::snprintf(line_buffer + n, sizeof line_buffer - n, PAGE_INDICATOR, page, section_page_counts[section]);
}

void show_page(int section, int page, const char* typed) {
    con_clear_screen();
    for (int line = 1;;) {
        if (line == 3) {
            int d = find_drill(section, page - 1);
            if (d >= 0) {
                con_puts(EXPECTED_HEADING);
                con_puts(drill_table[d].text);
                con_puts(TYPED_HEADING);
                con_puts(typed);
                con_puts("\n\n");
                line += 7;
            }
        }
        line_buffer[9] = 0;
        if (file_gets(line_buffer, sizeof line_buffer, &lesson_file) == nullptr)
            fatal_error(FATAL_MESSAGE);
        strip_char(line_buffer, 0x0A);
        if (line_buffer[0] == 0x0C && line_buffer[1] == 0)
            break;
        if (section != MENU_SECTION && line == 1)
            make_header(section, page);
        con_puts(line_buffer);
        con_puts("\n");
        ++line;
    }
    if (section == MENU_SECTION)
        return;
    con_goto_cursor(25, 1);
    con_puts(FOOTER);
    con_goto_cursor(25, 80);
}
