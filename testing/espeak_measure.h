// The length of what espeak-ng's Greek voice says for a text, synthesized to memory with
// the library that the speech binding loads: for the test of the key names' rate and the
// benchmark.
#pragma once

// Milliseconds of sound that text (UTF-8) makes at wpm words a minute; -1 when the library
// or its Greek voice is missing.
long espeak_synth_ms(const char* text, int wpm);
