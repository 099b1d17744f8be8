/*
 * Checks TMySort, a seeded drawer over a list of texts that returns either an index
 * (sorteie(true)) or the text itself. The tests expect no repeats inside a cycle, a recent-draw
 * queue bounded by a percentage of the list, an OnDone callback at each cycle end, and a percent
 * event on every draw. They also expect identical sequences for identical seeds. Empty, one-item
 * and duplicate-text lists are covered, along with a rough uniformity check over many draws.
 */
#include "media/my_sort.h"

#include <QSet>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Gives n distinct paths "/m/0.mp3", "/m/1.mp3", …, so each index has its own text.
QStringList numbered(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("/m/%1.mp3").arg(i));
    return list;
}

// Percent defaults to 70, and setPercent(100) is expected to be clamped to 99.
TEST(MySort, FreshObject) {
    TMySort sort(1);
    EXPECT_EQ(sort.getPercent(), 1);
    EXPECT_EQ(sort.sorted(), "None");
    EXPECT_EQ(sort.percent(), 70);
    sort.setPercent(100);
    EXPECT_EQ(sort.percent(), 99);
}

TEST(MySort, EmptyListDrawsNothing) {
    TMySort sort(1);
    // On an empty list the index form returns -1 and the text form returns "None".
    EXPECT_EQ(sort.sorteie(true), -1);
    EXPECT_EQ(sort.sorteie(), "None");
    sort.setList(numbered(3));
    sort.sorteie();
    sort.setList({}); // the running accumulation stays, the list is gone
    EXPECT_EQ(sort.getPercent(), 1);
    EXPECT_EQ(sort.sorteie(false), -1);
    EXPECT_EQ(sort.iIndex(), -1);
}

TEST(MySort, OneItemAlwaysDrawsIt) {
    TMySort sort(7);
    sort.setList({"/m/so.mp3"});
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(sort.sorteie(true), 0);
}

TEST(MySort, CyclesEndAsSpecified) {
    struct Case {
        int items;
        int percent;
        int cycleLength; // draws up to and including the one that fires OnDone
    } cases[] = {{3, 70, 3}, {10, 70, 5}, {4, 99, 4}, {2, 0, 1}};
    for (const Case &c : cases) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            TMySort sort(seed);
            sort.setPercent(c.percent);
            sort.setList(numbered(c.items));
            int done = 0;
            std::vector<int> percents;
            sort.setOnDone([&] { ++done; });
            sort.setPercEvent([&](int perc, int) { percents.push_back(perc); });
            std::set<int> drawn;
            // Before each draw OnDone must not have fired yet; after the last draw of the cycle it
            // must have fired exactly once.
            for (int k = 1; k <= c.cycleLength; ++k) {
                ASSERT_EQ(done, 0) << c.items << " items, draw " << k;
                drawn.insert(sort.sorteie(true));
            }
            EXPECT_EQ(done, 1) << c.items << " items";
            EXPECT_EQ(int(drawn.size()), c.cycleLength) << "no index twice in a cycle";
            EXPECT_EQ(int(percents.size()), c.cycleLength);
            // The last percent event carries the configured percent as read back, after any
            // clamping.
            EXPECT_EQ(percents.back(), sort.percent());
        }
    }
}

TEST(MySort, RepeatedTextsEndTheCycleWithoutHanging) {
    TMySort sort(42);
    sort.setPercent(100);
    sort.setList({"a", "a", "b"});
    int done = 0;
    sort.setOnDone([&] { ++done; });
    QSet<QString> cycle;
    int a = 0, b = 0;
    // With texts a, a, b at 100%, each two-draw cycle is expected to give "a" once and "b" once.
    // That makes 10000 draws into 5000 cycles with 5000 of each text; the set is cleared after
    // every pair.
    for (int i = 0; i < 10000; ++i) {
        const QString text = sort.sorteie();
        (text == "a" ? a : b)++;
        EXPECT_FALSE(cycle.contains(text)) << "draw " << i;
        cycle.insert(text);
        if (cycle.size() == 2)
            cycle.clear();
    }
    EXPECT_EQ(done, 5000);
    EXPECT_EQ(a, 5000);
    EXPECT_EQ(b, 5000);
}

TEST(MySort, AllowRepeatStillRejectsATextOfTheCycle) {
    TMySort sort(3);
    sort.setPercent(100);
    // Even with allowRepeat on, two draws in a row from two texts at 100% must differ.
    sort.setAllowRepeat(true);
    sort.setList({"x", "y"});
    for (int i = 0; i < 100; ++i) {
        const QString first = sort.sorteie();
        EXPECT_NE(sort.sorteie(), first);
    }
}

TEST(MySort, QueueLengthAndIndexZeroAtItsShare) {
    TMySort sort(2024);
    sort.setList(numbered(10));
    std::vector<int> counts(10, 0);
    const int draws = 20000;
    // Every draw keeps the queue at 7 or less. Each of the 10 indexes should land between 1600 and
    // 2400 hits: draws/10 = 2000, so the bounds are 80% and 120% of 2000.
    for (int i = 0; i < draws; ++i) {
        ++counts[std::size_t(sort.sorteie(true))];
        ASSERT_LE(int(sort.lastIndexes().size()), 7); // 70% of 10
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_GT(counts[std::size_t(i)], draws / 10 * 8 / 10) << "index " << i;
        EXPECT_LT(counts[std::size_t(i)], draws / 10 * 12 / 10) << "index " << i;
    }
}

// Two objects with seed 99 over the same 50 items must give the same 200 indexes.
TEST(MySort, SameSeedSameDraws) {
    TMySort one(99), two(99);
    one.setList(numbered(50));
    two.setList(numbered(50));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(one.sorteie(true), two.sorteie(true));
}

} // namespace
