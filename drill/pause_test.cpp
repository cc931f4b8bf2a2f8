#include "drill/pause.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "console/caps_fake.h"
#include "console/memory_terminal.h"
#include "platform/clock_fake.h"

struct PauseTest : ::testing::Test {
    fake_clock clock;
    void SetUp() override { clock_use(&clock); }
    void TearDown() override { clock_use(nullptr); }
};

TEST_F(PauseTest, SleepsUntilTheFirstReadingThatMeetsTheCount) {
    // Clock at the start, tenths, the most one sleep moves the clock (0: to the deadline),
    // the clock when the pause returns, the sleeps it took, the readings it made.
    static const struct {
        long start;
        int tenths;
        long step;
        long end;
        int sleeps;
        int reads;
    } CASES[] = {
        {0, 8, 0, 800, 1, 3},
        {1000, 8, 0, 1800, 1, 3},
        {0, 1, 0, 100, 1, 3},
        {0, 8, 300, 800, 3, 5},
        {0, 8, 799, 800, 2, 4},
        {0, 0, 0, 0, 0, 2},
        {250, -3, 0, 250, 0, 2},
        {5, 32767, 0, 3276705, 1, 3},
    };
    for (const auto& c : CASES) {
        clock = fake_clock{};
        clock.now = c.start;
        clock.sleep_step = c.step;
        pause_tenths(static_cast<std::int16_t>(c.tenths));
        EXPECT_EQ(clock.now, c.end) << c.tenths << " tenths from " << c.start;
        EXPECT_EQ(static_cast<int>(clock.deadlines.size()), c.sleeps) << c.tenths << " tenths from " << c.start;
        EXPECT_EQ(clock.reads, c.reads) << c.tenths << " tenths from " << c.start;
        for (long d : clock.deadlines)
            EXPECT_EQ(d, c.start + 100L * c.tenths);
    }
}

TEST_F(PauseTest, AClockThatIsAheadOfTheDeadlineEndsThePauseWithoutSleeping) {
    // Some other work takes the whole pause before the second reading.
    struct ahead_clock : fake_clock {
        long now_ms() override {
            long t = fake_clock::now_ms();
            now += 900;
            return t;
        }
    } ahead;
    clock_use(&ahead);
    pause_tenths(8);
    EXPECT_TRUE(ahead.deadlines.empty());
    EXPECT_EQ(ahead.reads, 2);
}

// A terminal that says on standard error when it is given back, to show the order.
struct telling_terminal : memory_terminal {
    void stop() override {
        memory_terminal::stop();
        std::fputs("[terminal restored]", stderr);
    }
};

TEST_F(PauseTest, AnUnreadableClockRestoresTheTerminalAndEndsWithStatusThree) {
    for (int failing_read : {1, 2}) {
        caps_fake* caps = shared_caps_fake();
        caps->flags = CAPS_LOCK_FLAG;
        EXPECT_EXIT(
            {
                telling_terminal term;
                con_attach(&term);
                con_goto(1, 1);
                caps_use(caps);
                caps_save();
                caps_force_off();
                clock.fails_from_read = failing_read;
                pause_tenths(8);
            },
            ::testing::ExitedWithCode(3),
            // A matcher made from a string asks for exactly that string.
            ::testing::Matcher<const std::string&>(std::string("[terminal restored]\n"
                                                               "Error:  Processor time not available\n"
                                                               "Abnormal program termination\n")))
            << "failing at reading " << failing_read;
        // Caps Lock was put back as it was found.
        EXPECT_EQ(caps->flags, CAPS_LOCK_FLAG) << "failing at reading " << failing_read;
    }
    caps_use(nullptr);
}

// A terminating signal that came during the sleep ends the run at the pause's end, with
// Caps Lock and the terminal put back, by that signal.
TEST_F(PauseTest, ASignalDuringThePauseEndsTheRunInOrder) {
    caps_fake* caps = shared_caps_fake();
    caps->flags = CAPS_LOCK_FLAG;
    EXPECT_EXIT(
        {
            telling_terminal term;
            con_attach(&term);
            con_goto(1, 1);
            caps_use(caps);
            caps_save();
            caps_force_off();
            clock.on_sleep = [&](long) { term.signal = SIGTERM; };
            pause_tenths(8);
            std::fputs("the pause returned\n", stderr);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "^\\[terminal restored\\]$");
    EXPECT_EQ(caps->flags, CAPS_LOCK_FLAG);
    caps_use(nullptr);
}

// A pause sleeps instead of reading the clock over and over: measured for real, 0.8 s of
// pause costs the process well under 1% of a CPU.
TEST(PauseBenchmark, EightTenthsUseWellUnderOnePercentOfACpu) {
    clock_use(nullptr);
    struct rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    auto wall_start = std::chrono::steady_clock::now();
    pause_tenths(8);
    auto wall = std::chrono::steady_clock::now() - wall_start;
    getrusage(RUSAGE_SELF, &after);
    auto micros = [](const struct timeval& t) { return t.tv_sec * 1000000L + t.tv_usec; };
    long cpu_us = micros(after.ru_utime) - micros(before.ru_utime) + micros(after.ru_stime) - micros(before.ru_stime);
    long wall_us = std::chrono::duration_cast<std::chrono::microseconds>(wall).count();
    std::printf("pause_tenths(8): %ld us wall, %ld us CPU (%.4f%%)\n", wall_us, cpu_us, 100.0 * cpu_us / wall_us);
    RecordProperty("cpu_us", static_cast<int>(cpu_us));
    RecordProperty("wall_us", static_cast<int>(wall_us));
    EXPECT_GE(wall_us, 800000);
    EXPECT_LT(cpu_us, wall_us / 100);
}
