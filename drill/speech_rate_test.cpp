// The rate of the key names, against the real espeak-ng library: every name of the key
// table, synthesized to memory at the rate the drill uses, ends within one showing.
#include <gtest/gtest.h>

#include "console/key_names.h"
#include "drill/drill.h"
#include "platform/speech.h"
#include "platform/speech_espeak.h"
#include "testing/espeak_measure.h"
#include "testing/fixtures.h"

TEST(SpeechRate, EveryKeyNameEndsWithinTheShowingOfADrill) {
    const long showing_ms = 100L * PACE_TENTHS;
    long longest = 0;
    for (int i = 0; i < NAMED_KEY_COUNT; ++i) {
        std::string name = utf8_of(NAMED_KEYS[i].name);
        long ms = espeak_synth_ms(name.c_str(), SPEECH_KEY_WPM);
        ASSERT_GE(ms, 0) << "espeak-ng's library or its Greek voice is missing (libespeak-ng1, espeak-ng-data)";
        EXPECT_GT(ms, 50) << name << ": a name must make sound";
        EXPECT_LT(ms, showing_ms) << name;
        longest = std::max(longest, ms);
    }
    // At the library's own rate the longest names would run past the showing: the rate
    // is what makes them fit.
    EXPECT_GT(espeak_synth_ms("ύψιλον με διαλυτικά", ESPEAK_RATE_NORMAL), showing_ms);
    RecordProperty("longest_ms", static_cast<int>(longest));
}
