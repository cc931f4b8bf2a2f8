#include "drill/tone.h"

#include <gtest/gtest.h>

#include "console/memory_terminal.h"
#include "drill/tone_fake.h"
#include "drill/wave_analysis.h"
#include "platform/clock_fake.h"

TEST(ToneWave, Is48PeriodsOf650HzHighForTheFirstThird) {
    auto tones = find_tones(TONE_WAVE.data(), TONE_SAMPLES, TONE_RATE);
    ASSERT_EQ(tones.size(), 1u);
    const tone_shape& t = tones[0];
    EXPECT_EQ(t.start, 0);
    EXPECT_EQ(t.length, TONE_SAMPLES);
    EXPECT_EQ(t.high_runs, 48);
    EXPECT_NEAR(t.hz, 650.0, 1.0);
    EXPECT_NEAR(t.ms(TONE_RATE), 73.85, 0.05);
    EXPECT_NEAR(t.duty, 1.0 / 3, 0.005);
    EXPECT_GT(TONE_WAVE[0], 0) << "each period begins with its high part";
    for (std::int16_t v : TONE_WAVE)
        ASSERT_TRUE(v == TONE_LEVEL || v == -TONE_LEVEL) << v;
}

struct BeepTest : ::testing::Test {
    memory_terminal term;
    fake_clock clock;
    fake_tone tone;

    void SetUp() override {
        con_attach(&term);
        clock_use(&clock);
        tone.clock = &clock;
        tone_use(&tone);
    }
    void TearDown() override {
        tone_use(nullptr);
        clock_use(nullptr);
        con_attach(nullptr);
    }
};

TEST_F(BeepTest, PlaysTheWaveThroughAServerThatAnswers) {
    clock.now = 5000;
    beep();
    EXPECT_EQ(tone.plays, 1);
    EXPECT_EQ(tone.last_samples, TONE_WAVE.data());
    EXPECT_EQ(tone.last_count, TONE_SAMPLES);
    EXPECT_EQ(term.bells, 0);
    EXPECT_TRUE(clock.deadlines.empty()) << "the server's tone takes its own time";
    EXPECT_EQ(clock.now, 5000 + TONE_MS);
}

TEST_F(BeepTest, RingsTheBellAndWaitsTheToneWhenNoServerAnswers) {
    tone.answers = false;
    clock.now = 5000;
    beep();
    EXPECT_EQ(tone.plays, 1);
    EXPECT_EQ(term.bells, 1);
    EXPECT_EQ(clock.deadlines, std::vector<long>{5000 + TONE_MS});
    EXPECT_EQ(clock.now, 5000 + TONE_MS);
}

TEST_F(BeepTest, LeavesAFailedServerAloneForTenSecondsThenTriesAgain) {
    tone.answers = false;
    clock.now = 1000;
    beep();
    ASSERT_EQ(tone.plays, 1);
    // Each beep at these times: whether the server is asked.
    static const struct {
        long at;
        bool asked;
    } BEEPS[] = {{1074, false}, {5000, false}, {10999, false}, {11000, true}, {11100, false}, {21074, true}};
    int plays = tone.plays, bells = term.bells;
    for (const auto& b : BEEPS) {
        clock.now = b.at;
        beep();
        EXPECT_EQ(tone.plays - plays, b.asked ? 1 : 0) << "at " << b.at;
        EXPECT_EQ(term.bells - bells, 1) << "at " << b.at;
        EXPECT_EQ(clock.now, b.at + TONE_MS) << "at " << b.at;
        plays = tone.plays;
        bells = term.bells;
    }
}

TEST_F(BeepTest, AServerThatAnswersAgainIsUsedForEveryTone) {
    tone.answers = false;
    clock.now = 0;
    beep();
    tone.answers = true;
    clock.now = TONE_RETRY_MS;
    for (int i = 0; i < 3; ++i)
        beep();
    EXPECT_EQ(tone.plays, 4);
    EXPECT_EQ(term.bells, 1);
    EXPECT_EQ(clock.now, TONE_RETRY_MS + 3 * TONE_MS);
}
