// Printing the lesson file's print block.
#pragma once

#include "platform/printer.h"

// Sends the lesson file's print block to the printer; moves the lesson file.
void print_instructions();
// Closes a printer stream with every fault of the close failed at once, no dialog.
void close_quietly(print_stream* stream);
