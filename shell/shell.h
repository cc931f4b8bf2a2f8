// The program shell: the menu over the open lesson file.
#pragma once

// The menu loop over the open lesson file; ends the program on key j.
[[noreturn]] void run_menu();
