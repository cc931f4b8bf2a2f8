// The coach's summary: recent figures that follow the latest occurrences, not the best
// ever; the days kept; the weakest keys; and the steps of the aimed item's pace.
#include "practice/coach.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/layout.h"
#include "testing/fixtures.h"

// A record of a day with figures for one key: asked, missed, and ms over timed presses.
static practice_record keyed(const char* when, char key, int asked, int missed, long ms = 0, int timed = 0) {
    practice_record r{};
    std::snprintf(r.when, sizeof r.when, "%s", when);
    std::snprintf(r.item, sizeof r.item, "5");
    r.pace_tenths = PRACTICE_FREE_PACE;
    r.characters = asked;
    r.errors = missed;
    r.ms = ms;
    r.has_keys = true;
    r.keys.key[practice_key_index(key)] = {asked, missed, ms, timed};
    return r;
}

// A key fast and sure long ago and slow and unsure lately counts as slow and unsure: the
// recent figures stand for the latest couple of hundred occurrences.
TEST(PracticeCoach, RecentFiguresFollowTheLatestOccurrences) {
    // lines long ago, lately: (asked, missed, ms a press); the recent accuracy and time
    // within which they must come
    const struct {
        int old_lines, old_missed, old_ms;
        int new_lines, new_missed, new_ms;
        int least_accuracy, most_accuracy;  // tenths of a per cent
        int least_ms, most_ms;
    } cases[] = {
        // 2000 sure fast presses, then 300 of which a third missed and slow: slow and unsure.
        {200, 0, 150, 30, 3, 400, 650, 740, 340, 400},
        // The other way round: it got better, and counts as good.
        {200, 3, 400, 30, 0, 150, 960, 1000, 150, 210},
        // Lately as ever.
        {100, 1, 200, 100, 1, 200, 900, 900, 200, 200},
    };
    for (const auto& c : cases) {
        practice_summary* s = new practice_summary;
        practice_summary_clear(s);
        for (int i = 0; i < c.old_lines; ++i)
            practice_summary_add(s, keyed("2026-01-01T10:00:00", 'c', 10, c.old_missed, 10L * c.old_ms, 10));
        for (int i = 0; i < c.new_lines; ++i)
            practice_summary_add(s, keyed("2026-02-01T10:00:00", 'c', 10, c.new_missed, 10L * c.new_ms, 10));
        const practice_key_recent& r = s->key[practice_key_index('c')];
        EXPECT_GE(practice_recent_accuracy(r), c.least_accuracy);
        EXPECT_LE(practice_recent_accuracy(r), c.most_accuracy);
        EXPECT_GE(practice_recent_ms(r), c.least_ms);
        EXPECT_LE(practice_recent_ms(r), c.most_ms);
        EXPECT_EQ(r.asked, 10L * (c.old_lines + c.new_lines));
        delete s;
    }
    // One line of figures is its own mean, not pulled towards nothing.
    practice_summary* s = new practice_summary;
    practice_summary_clear(s);
    practice_summary_add(s, keyed("2026-01-01T10:00:00", 'c', 4, 1, 800, 3));
    EXPECT_EQ(practice_recent_accuracy(s->key[practice_key_index('c')]), 750);
    EXPECT_EQ(practice_recent_ms(s->key[practice_key_index('c')]), 267);
    EXPECT_EQ(practice_recent_accuracy(s->key[practice_key_index('f')]), -1) << "never asked";
    EXPECT_EQ(practice_recent_ms(s->key[practice_key_index('f')]), -1);
    delete s;
}

TEST(PracticeCoach, TheLatestThirtyDaysOfPracticeAreKeptInOrder) {
    practice_summary* s = new practice_summary;
    practice_summary_clear(s);
    char when[PRACTICE_WHEN_SIZE];
    // 40 days, two lines each, the 5th day's second line written late, after the 20th's.
    for (int d = 1; d <= 40; ++d) {
        std::snprintf(when, sizeof when, "2026-03-%02dT10:00:00", d <= 31 ? d : d - 31);
        if (d > 31)
            std::snprintf(when, sizeof when, "2026-04-%02dT10:00:00", d - 31);
        practice_summary_add(s, keyed(when, 'a', 10, 1));
        if (d != 5)
            practice_summary_add(s, keyed(when, 'a', 10, 1));
        if (d == 20)
            practice_summary_add(s, keyed("2026-03-05T23:00:00", 'a', 10, 1));
    }
    ASSERT_EQ(s->days, PRACTICE_DAYS);
    EXPECT_STREQ(s->day[0].date, "2026-03-11");
    EXPECT_STREQ(s->day[PRACTICE_DAYS - 1].date, "2026-04-09");
    for (int d = 0; d < PRACTICE_DAYS; ++d) {
        EXPECT_EQ(s->day[d].lines, 2) << s->day[d].date;
        EXPECT_EQ(s->day[d].characters, 20);
        EXPECT_EQ(s->day[d].free_errors, 2);
        if (d > 0) {
            EXPECT_LT(std::string(s->day[d - 1].date), std::string(s->day[d].date));
        }
    }
    // A line older than every day kept changes none of them.
    practice_summary_add(s, keyed("2026-03-01T10:00:00", 'a', 10, 1));
    EXPECT_STREQ(s->day[0].date, "2026-03-11");
    EXPECT_EQ(s->lines, 40 * 2 + 1);
    delete s;
}

TEST(PracticeCoach, TheWeakestKeysAreTheMostMissedAndAtOnesOwnPaceTheSlowest) {
    practice_summary* s = new practice_summary;
    practice_summary_clear(s);
    // ψ missed one time in three, ζ one in five, the tonos one in ten; α sure but twice as
    // slow as the others; κ asked too seldom to count.
    for (int i = 0; i < 20; ++i) {
        practice_summary_add(s, keyed("2026-03-01T10:00:00", 'c', 3, 1, 600, 2));
        practice_summary_add(s, keyed("2026-03-01T10:00:00", 'z', 5, 1, 800, 4));
        practice_summary_add(s, keyed("2026-03-01T10:00:00", ';', 10, 1, 1800, 9));
        practice_summary_add(s, keyed("2026-03-01T10:00:00", 'a', 10, 0, 7000, 10));
        practice_summary_add(s, keyed("2026-03-01T10:00:00", 'd', 10, 0, 2000, 10));
    }
    practice_summary_add(s, keyed("2026-03-01T10:00:00", 'k', 5, 5));
    char out[PRACTICE_AIMED_KEYS];
    const std::string keys = cp737_of("φξγηδκσλα;ζψ");
    ASSERT_EQ(practice_weakest(*s, keys.c_str(), out), 3);
    EXPECT_EQ(std::string(out, 3), "cza") << "α, more than twice as slow as the mean, before the tonos";
    // Only the item's keys count, and the mean is theirs: α is less slow beside them.
    ASSERT_EQ(practice_weakest(*s, cp737_of("δα;").c_str(), out), 3);
    EXPECT_EQ(std::string(out, 3), ";ad");
    delete s;
}

TEST(PracticeCoach, TheAimedPaceStepsByTheLinesAccuracy) {
    const int paces[] = {10, 8, 7, 6, 5, 4};
    // the pace, the line's accuracy, the next pace
    const struct {
        int tenths, accuracy, next;
    } cases[] = {
        {8, 97, 7},  {8, 100, 7}, {8, 96, 8}, {8, 90, 8}, {8, 89, 10}, {8, 0, 10},
        // Not past the fastest nor the slowest.
        {4, 100, 4}, {10, 50, 10}, {5, 98, 4}, {10, 97, 8},
        // A pace not among them stays.
        {9, 100, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(practice_pace_step(paces, 6, c.tenths, c.accuracy), c.next) << c.tenths << " at " << c.accuracy;
}
