/*
 * These tests drive restTrigger, which turns a series of idle-time readings into Show and Close
 * steps for each rest slot, and they check the two helpers that decide where a rest may appear:
 * fullScreenScreens and restScreenIndex. The run helper keeps one TRestTriggerState for a whole
 * series of readings. After each step it writes the result back into the slot's showing flag, so
 * the trigger always sees which rests it has left open.
 */
#include "rest/rest_trigger.h"

#include <gtest/gtest.h>

namespace {

using Steps = std::vector<TRestStep>;

// Builds an automatic Matrix slot with the given activation time. Every other field keeps its
// TRestSlot default, and the table's first case expects those defaults to let the slot start.
TRestSlot autoMatrix(int seconds) {
    TRestSlot slot;
    slot.kind = TRestKind::Matrix;
    slot.activationSeconds = seconds;
    return slot;
}

// Runs idle readings through the trigger; a shown slot counts as showing until closed.
std::vector<Steps> run(const std::vector<qint64> &idle, std::vector<TRestSlot> rests,
                       bool ativo = true) {
    TRestTriggerState state;
    std::vector<Steps> ticks;
    for (qint64 seconds : idle) {
        Steps steps = restTrigger(state, seconds, ativo, rests);
        for (const TRestStep &step : steps)
            rests[step.slot].showing = step.action == TRestAction::Show;
        ticks.push_back(steps);
    }
    return ticks;
}

TEST(RestTrigger, Table) {
    const TRestStep show0{0, TRestAction::Show}, close0{0, TRestAction::Close};
    const TRestStep show1{1, TRestAction::Show}, close1{1, TRestAction::Close};
    struct Case {
        const char *name;
        std::vector<qint64> idle;
        std::vector<TRestSlot> rests;
        bool ativo;
        std::vector<Steps> expected;
    };
    TRestSlot manual = autoMatrix(2);
    manual.autoOpen = false;
    TRestSlot off = autoMatrix(0);
    TRestSlot inhibited = autoMatrix(2);
    inhibited.inhibited = true;
    TRestSlot video = autoMatrix(2);
    video.kind = TRestKind::Other;
    TRestSlot pic = autoMatrix(3);
    pic.kind = TRestKind::SlideShow;
    // In "two monitors", slot 0 (2 s) shows at the reading of 2 and slot 1 (3 s) at the reading of
    // 3. The reading of 0 closes both in slot order. In "a drop above zero", going from 6 to 1
    // counts as input and closes the rest. The next reading of 2 reaches the activation time
    // again, so the rest shows again at once.
    const Case cases[] = {
        {"starts when the idle time reaches it",
         {0, 1, 2, 3},
         {autoMatrix(2)},
         true,
         {{}, {}, {show0}, {}}},
        {"once per idle period, closed on a drop",
         {2, 3, 0, 1, 2},
         {autoMatrix(2)},
         true,
         {{show0}, {}, {close0}, {}, {show0}}},
        {"a drop above zero is input too",
         {5, 6, 1, 2},
         {autoMatrix(2)},
         true,
         {{show0}, {}, {close0}, {show0}}},
        {"two monitors, own times",
         {1, 2, 3, 4, 0},
         {autoMatrix(2), pic},
         true,
         {{}, {show0}, {show1}, {}, {close0, close1}}},
        {"Ativo off: nothing automatic", {0, 5, 0}, {autoMatrix(2)}, false, {{}, {}, {}}},
        {"00:00:00 never starts", {0, 5, 100}, {off}, true, {{}, {}, {}}},
        {"manual rests are not started or closed", {2, 3, 0}, {manual}, true, {{}, {}, {}}},
        {"full-screen window holds it back", {2, 3, 4}, {inhibited}, true, {{}, {}, {}}},
        {"other types have no rest", {2, 3}, {video}, true, {{}, {}}},
    };
    // Each case starts from a fresh trigger state inside run, so no case depends on an earlier
    // one.
    for (const Case &c : cases)
        EXPECT_EQ(run(c.idle, c.rests, c.ativo), c.expected) << c.name;
}

// A rest held back at 3 s is not used up for the idle period. Once the inhibition is lifted, the
// next reading (4 s, already past activation) shows it.
TEST(RestTrigger, StartsOnceInhibitionEnds) {
    TRestTriggerState state;
    std::vector<TRestSlot> rests{autoMatrix(2)};
    rests[0].inhibited = true;
    EXPECT_TRUE(restTrigger(state, 3, true, rests).empty());
    rests[0].inhibited = false;
    EXPECT_EQ(restTrigger(state, 4, true, rests), (Steps{{0, TRestAction::Show}}));
}

// The window list runs topmost first, and the first window found on a screen decides for that
// screen. The editor above fullOn0 leaves screen 0 free, while the reversed order covers it. The
// rest's own window and a minimized full-screen window never count.
TEST(RestInhibition, TopmostOtherWindowDecidesEachScreen) {
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    TInhibitWindow ownRest{QRect(1920, 0, 1280, 1024), true, true, false};
    TInhibitWindow fullOn1{QRect(1920, 0, 1280, 1024), true, false, false};
    TInhibitWindow editorOn0{QRect(100, 100, 800, 600), false, false, false};
    TInhibitWindow fullOn0{QRect(0, 0, 1920, 1080), true, false, false};
    TInhibitWindow minimizedFull{QRect(0, 0, 1920, 1080), true, false, true};
    EXPECT_EQ(fullScreenScreens({}, screens), (QList<bool>{false, false}));
    EXPECT_EQ(fullScreenScreens({fullOn1}, screens), (QList<bool>{false, true}));
    EXPECT_EQ(fullScreenScreens({ownRest, fullOn1}, screens), (QList<bool>{false, true}));
    EXPECT_EQ(fullScreenScreens({editorOn0, fullOn0}, screens), (QList<bool>{false, false}));
    EXPECT_EQ(fullScreenScreens({fullOn0, editorOn0}, screens), (QList<bool>{true, false}));
    EXPECT_EQ(fullScreenScreens({minimizedFull}, screens), (QList<bool>{false, false}));
}

// Arguments are the monitor index, the screen count, the primary index and the indexes already
// taken. Index 2 with two screens falls back to primary 0 when 0 is not taken, and gets -1 when it
// is. Index -1 goes straight to the primary.
TEST(RestInhibition, AbsentMonitorGoesToAFreePrimary) {
    EXPECT_EQ(restScreenIndex(1, 2, 0, {0, 1}), 1);
    EXPECT_EQ(restScreenIndex(2, 2, 0, {2}), 0);     // third monitor gone, primary free
    EXPECT_EQ(restScreenIndex(2, 2, 0, {0, 2}), -1); // the primary has its own
    EXPECT_EQ(restScreenIndex(-1, 2, 1, {}), 1);
}

} // namespace
