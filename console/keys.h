// Decoding of what the terminal library reports for a keystroke into a key code.
#pragma once

#include "console/console.h"

// The key code of one get_wch() result: is_function_key for KEY_CODE_YES, else ch is a
// character. 0 means the keystroke is not a key of the PC keyboard and is ignored.
key_code key_from_terminal(bool is_function_key, unsigned ch);
