/* The reference for the benchmark: a plain ncursesw program that draws screens of 25
   lines of UTF-8 text read from a file, the first at once and the next at each key. It
   ends at the last screen's key or at q. */
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

#define ROWS 25
#define LINE_BYTES 1024

int main(int argc, char** argv) {
    static char lines[ROWS][LINE_BYTES];
    FILE* in;
    if (argc != 2 || !(in = fopen(argv[1], "r"))) {
        fprintf(stderr, "usage: ref_screen SCREENS\n");
        return 2;
    }
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    for (;;) {
        int r;
        for (r = 0; r < ROWS; ++r) {
            if (!fgets(lines[r], LINE_BYTES, in))
                break;
            lines[r][strcspn(lines[r], "\n")] = 0;
        }
        if (r < ROWS)
            break;
        for (r = 0; r < ROWS; ++r)
            mvaddstr(r, 0, lines[r]);
        refresh();
        if (getch() == 'q')
            break;
    }
    endwin();
    fclose(in);
    return 0;
}
