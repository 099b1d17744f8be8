// The memory history: what it keeps of a series of passes, its highest total and when it tells
// its chart to repaint.

#include "process/mem_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixed in UTC so that adding seconds never crosses a local clock change, and keptSeconds reads
// back exactly the offsets each case gives.
const QDateTime kStart(QDate(2026, 1, 10), QTime(9, 0), Qt::UTC);

struct TAdd {
    int atSeconds; // after kStart
    qint64 main;
    // Empty when the pass had no mark total; the cases write {} for it.
    std::optional<qint64> mark;
};

struct THistoryCase {
    const char *name;
    std::vector<TAdd> adds;
    std::vector<int> keptSeconds; // times of the samples kept, in order
};

// Turns each kept sample back into its offset from kStart, so a case's expectation is a plain list
// of seconds; e.g. a sample at kStart.addSecs(601) reads back as 601.
std::vector<int> keptSeconds(const TMemHistory &history) {
    std::vector<int> seconds;
    for (const TMemSample &sample : history.samples())
        seconds.push_back(int(kStart.secsTo(sample.m_at)));
    return seconds;
}

class MemHistoryCases : public ::testing::TestWithParam<THistoryCase> {};

// Feeds the case's adds in the given order into a history with the default window, then compares
// the offsets that are left.
TEST_P(MemHistoryCases, KeepsTheWindowInTimeOrder) {
    TMemHistory history; // ten minutes
    for (const TAdd &add : GetParam().adds)
        history.add(kStart.addSecs(add.atSeconds), add.main, add.mark);
    EXPECT_EQ(keptSeconds(history), GetParam().keptSeconds);
}

// Worked window: in OlderThanTheWindowGoes the add at 601 drops the sample at 0 (601 s old) and
// keeps 300; the add at 1000 drops 300 (700 s old), leaving 601 and 1000. A step back of 30 s is
// dropped, while a step back of an hour (3660 to 0) clears the history. A negative mark drops the
// whole sample, but totals of 0 are kept.
INSTANTIATE_TEST_SUITE_P(
    MemHistory, MemHistoryCases,
    ::testing::Values(
        THistoryCase{"InOrder", {{0, 1, {}}, {5, 2, 3}, {10, 4, {}}}, {0, 5, 10}},
        THistoryCase{
            "ExactlyTenMinutesStays", {{0, 1, {}}, {300, 1, {}}, {600, 1, {}}}, {0, 300, 600}},
        THistoryCase{"OlderThanTheWindowGoes",
                     {{0, 1, {}}, {300, 1, {}}, {601, 1, {}}, {1000, 1, {}}},
                     {601, 1000}},
        THistoryCase{"ALateSampleIsIgnored",
                     {{0, 1, {}}, {60, 1, {}}, {30, 1, {}}, {90, 1, {}}},
                     {0, 60, 90}},
        THistoryCase{"TheSameTimeTwiceIsKept", {{0, 1, {}}, {60, 1, {}}, {60, 2, {}}}, {0, 60, 60}},
        THistoryCase{"AClockSetBackStartsOver",
                     {{3600, 1, {}}, {3660, 1, {}}, {0, 1, {}}, {5, 1, {}}},
                     {0, 5}},
        THistoryCase{"NegativeTotalsAreIgnored",
                     {{0, 1, {}}, {5, -1, {}}, {10, 1, -4}, {15, 0, 0}},
                     {0, 15}}),
    [](const ::testing::TestParamInfo<THistoryCase> &info) { return info.param.name; });

// With a one-minute window, the add 71 s after the start drops the samples at 0 (71 s old) and 10
// (61 s old) and keeps the one at 20 (51 s old).
TEST(MemHistory, KeepsBothTotalsAndTheirHighest) {
    TMemHistory history(std::chrono::seconds(60));
    EXPECT_EQ(history.window(), std::chrono::seconds(60));
    // An empty history reports 0 as its highest.
    EXPECT_EQ(history.maxBytes(), 0);
    history.add(QDateTime(), 99, {}); // no time: ignored
    EXPECT_TRUE(history.isEmpty());

    history.add(kStart, 500, {});
    history.add(kStart.addSecs(10), 400, 900);
    history.add(kStart.addSecs(20), 700, {});
    ASSERT_EQ(history.samples().size(), 3);
    EXPECT_EQ(history.samples().at(1).m_mainBytes, 400);
    EXPECT_EQ(history.samples().at(1).m_markBytes, std::optional<qint64>(900));
    EXPECT_FALSE(history.samples().at(2).m_markBytes.has_value());
    // The highest looks at both totals: the mark's 900 beats every main total (500, 400, 700).
    EXPECT_EQ(history.maxBytes(), 900);

    // The sample with the mark's peak falls out of the window.
    history.add(kStart.addSecs(71), 600, 100);
    // After the drop, 700 (main at 20 s) beats the new 600 main and 100 mark.
    EXPECT_EQ(history.maxBytes(), 700);

    history.clear();
    EXPECT_TRUE(history.isEmpty());
    // clear also resets the highest to 0.
    EXPECT_EQ(history.maxBytes(), 0);
}

// changed fires once for each add that is kept and once for a clear of a non-empty history; the
// first clear, the late add and the negative add fire nothing.
TEST(MemHistory, SignalsEachChangeAndNothingElse) {
    TMemHistory history;
    int changes = 0;
    QObject::connect(&history, &TMemHistory::changed, [&] { ++changes; });

    history.clear(); // already empty
    history.add(kStart, 1, {});
    history.add(kStart.addSecs(5), 2, 1);
    history.add(kStart.addSecs(1), 3, {});  // late: ignored
    history.add(kStart.addSecs(6), -3, {}); // ignored
    EXPECT_EQ(changes, 2);
    // changeCount counts the same events as the signal, so the two stay equal.
    EXPECT_EQ(history.changeCount(), 2u);

    history.clear();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(history.changeCount(), 3u);
}

} // namespace
