// The sound server's binding, against a missing server and a real headless one whose
// null sink is recorded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "drill/tone.h"
#include "testing/wave_analysis.h"
#include "testing/fixtures.h"
#include "testing/pulse_server.h"

static bool open_server() { return pulse_tone()->open(); }
static bool play_tone() { return pulse_tone()->play(TONE_WAVE.data(), TONE_SAMPLES); }

static const char* MISSING_SERVER = "unix:/nonexistent-tutr-server/pa.sock";

TEST(PulseTone, AMissingServerFailsWithoutAWordOnStandardError) {
    setenv("PULSE_SERVER", MISSING_SERVER, 1);
    stderr_capture capture;
    bool opened = open_server();
    bool played = play_tone();
    EXPECT_EQ(capture.finish(), "");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(played);
}

TEST(PulseTone, TheRecordedToneIs48PeriodsOf650HzHighForAThird) {
    pulse_server server;
    std::string why = server.start();
    if (!why.empty())
        GTEST_SKIP() << "no sound server to record from: " << why;
    setenv("PULSE_SERVER", server.address().c_str(), 1);
    pulse_recorder rec;
    ASSERT_TRUE(rec.start(server)) << "parec recorded nothing";
    stderr_capture capture;
    // Two tones over one connection, as a drill plays them; each call returns as soon as
    // the samples are on their way, and the tone sounds meanwhile.
    bool opened = open_server();
    bool first = play_tone();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bool second = play_tone();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string noise = capture.finish();
    auto samples = rec.stop();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(noise, "");

    auto tones = find_tones(samples.data(), static_cast<int>(samples.size()), TONE_RATE);
    ASSERT_EQ(tones.size(), 2u) << samples.size() << " samples recorded";
    for (const auto& t : tones) {
        std::printf("recorded tone: %.1f Hz, %.2f ms, %d periods, duty %.4f\n", t.hz, t.ms(TONE_RATE), t.high_runs,
                    t.duty);
        EXPECT_NEAR(t.hz, 650.0, 10.0);
        EXPECT_NEAR(t.ms(TONE_RATE), 74.0, 4.0);
        EXPECT_EQ(t.high_runs, 48);
        EXPECT_NEAR(t.duty, 1.0 / 3, 0.02) << "high for one part in three";
    }
}

TEST(PulseTone, AServerThatGoesAwayIsFoundAgainOnlyWhenOpenedAgain) {
    pulse_server server;
    std::string why = server.start();
    if (!why.empty())
        GTEST_SKIP() << "no sound server: " << why;
    setenv("PULSE_SERVER", server.address().c_str(), 1);
    ASSERT_TRUE(open_server());
    ASSERT_TRUE(play_tone());
    server.stop();
    stderr_capture capture;
    EXPECT_FALSE(play_tone()) << "the server is gone";
    EXPECT_FALSE(open_server()) << "and still gone";
    EXPECT_EQ(capture.finish(), "");
    ASSERT_EQ(server.start(), "");
    EXPECT_FALSE(play_tone()) << "a tone does not connect";
    EXPECT_TRUE(open_server()) << "the server is back";
    EXPECT_TRUE(open_server()) << "and its connection is kept";
    EXPECT_TRUE(play_tone());
}
