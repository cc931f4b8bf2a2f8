// The length of what espeak-ng's Greek voice says for texts, synthesized to memory with
// the library that the speech binding loads, for the test of the key names' rate.
#pragma once

#include <string>
#include <vector>

// Milliseconds of sound that each text (UTF-8) makes at wpm words a minute; -1 for each
// when the library or its Greek voice is missing. The library runs in a child process, so
// that its thread ends with it and the test program stays as it was.
std::vector<long> espeak_synth_ms(const std::vector<std::string>& texts, int wpm);
