// The program shell: the menu over the open lesson file.
#pragma once

// The menu loop over the open lesson file; returns on key j.
void run_menu();
// The way out after the menu: blanks the start of row 25, parks the cursor, puts Caps
// Lock and the terminal back.
void exit_program();
