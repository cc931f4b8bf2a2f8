// The drill's pause: a wait of whole tenths of a second, slept by the clock binding.
#pragma once

#include <cstdint>

// Returns once at least n tenths of a second have passed; a count of 0 or less returns at
// once. A clock that cannot be read ends the program with exit status 3.
void pause_tenths(std::int16_t n);
