// The menu over the open lesson file, which main runs for the course, and where its
// cursor waits. The sections it opens return to it; it returns to main.
#pragma once

// Where the cursor waits on the menu: right behind the menu page's prompt on row 25.
constexpr int MENU_CURSOR_ROW = 25;
constexpr int MENU_CURSOR_COL = 13;

// The menu loop over the open lesson file; returns on key j, with the start of row 25
// blanked and the cursor at the start of row 24, for main's way out.
void run_menu();
