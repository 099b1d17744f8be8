#include "core/idle_detector.h"

#include <gtest/gtest.h>

namespace {

const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);

class IdleDetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetGlobalIdleState(false);
        FIdle.p_DoOnIdle = [this] { FEvents << "idle"; };
        FIdle.p_DoOnBack = [this] { FEvents << "back"; };
        FIdle.p_DoOnTimeLimit = [this] { FEvents << "limit"; };
        FIdle.p_DoOnTimeToDo = [this](const QString &aText) { FEvents << "todo " + aText; };
    }
    void TearDown() override { SetGlobalIdleState(false); }

    // One tick of the caller: the system reads aIdle seconds, the counter is aTempo.
    struct Step {
        qint64 idle;
        qint64 tempo;
        QStringList events;
        bool idleState;
    };
    void Run(const std::vector<Step> &aSteps) {
        int n = 0;
        for (const Step &s : aSteps) {
            ++n;
            FSeconds = s.idle;
            FEvents.clear();
            EXPECT_EQ(FIdle.isIdle(s.tempo, "00:00:05", 10, s.tempo), s.tempo) << "step " << n;
            EXPECT_EQ(FEvents, s.events) << "step " << n;
            EXPECT_EQ(FIdle.p_Idle(), s.idleState) << "step " << n;
            EXPECT_EQ(GlobalIdleState(), s.idleState) << "step " << n;
        }
    }

    qint64 FSeconds = 0;
    QStringList FEvents;
    TIdleObj FIdle{[this] { return FSeconds; }, kBr};
};

TEST_F(IdleDetectorTest, GoesIdleActsOnTimeAndComesBackAtZero) {
    Run({
        {3, 3, {}, false},
        {9, 9, {}, false},
        {20, 0, {"idle"}, true},      // the idle time passed the counter
        {21, 1, {}, true},
        {25, 5, {"todo 00:00:05"}, true},
        {30, 10, {"limit"}, true},
        {31, 11, {"limit"}, true},
        {0, 12, {"limit", "back"}, false},
        {0, 13, {}, false},
        {1, 14, {}, false},
    });
    EXPECT_FALSE(FIdle.p_IdleDone());
    EXPECT_TRUE(FIdle.p_BackDone());
}

TEST_F(IdleDetectorTest, ADropInIdleTimeIsTheReturnEvenWithoutReadingZero) {
    Run({
        {20, 0, {"idle"}, true},
        {21, 1, {}, true},
        {3, 2, {"back"}, false},   // input came between the two checks
        {4, 8, {}, false},
        {30, 9, {"idle"}, true},   // and idleness is noticed again afterwards
    });
}

TEST_F(IdleDetectorTest, IdleTimeBeyondOneDayStaysWholeSeconds) {
    Run({
        {90000, 100, {"idle"}, true},
        {90001, 101, {"limit"}, true},
        {0, 102, {"limit", "back"}, false},
    });
    FSeconds = 90061;
    EXPECT_EQ(FIdle.GetIdleTime(), "25:01:01");
    EXPECT_EQ(FIdle.p_TimeIdle(), "25:01:01");
    EXPECT_EQ(FIdle.IdleSeconds(), 90061);
}

TEST_F(IdleDetectorTest, NothingHappensWhileStartingUp) {
    bool starting = true;
    FIdle.p_IsStarting = [&] { return starting; };
    FSeconds = 500;
    EXPECT_EQ(FIdle.isIdle(0, "00:00:00", 0, 0), -1);
    EXPECT_TRUE(FEvents.isEmpty());
    EXPECT_FALSE(GlobalIdleState());
    starting = false;
    EXPECT_EQ(FIdle.isIdle(0, "00:00:00", 10, 0), 0);
    EXPECT_EQ(FEvents, QStringList{"idle"});
}

TEST_F(IdleDetectorTest, UnknownIdleTimeNeverMakesTheUserIdle) {
    TIdleObj blind({}, kBr);
    TIdleObj failing([] { return qint64(-1); }, kBr);
    for (TIdleObj *detector : {&blind, &failing}) {
        EXPECT_EQ(detector->GetIdleTime(), "00:00:00");
        detector->p_DoOnIdle = [this] { FEvents << "idle"; };
        for (qint64 tempo = 0; tempo < 5; ++tempo)
            detector->isIdle(tempo, "", 180, 0);
        EXPECT_FALSE(detector->p_Idle());
    }
    EXPECT_TRUE(FEvents.isEmpty());
}

TEST_F(IdleDetectorTest, StateIsSharedByAllDetectors) {
    qint64 other = 0;
    TIdleObj second([&] { return other; }, kBr);
    FSeconds = 50;
    FIdle.isIdle(0, "", 10, 0);
    ASSERT_TRUE(GlobalIdleState());
    // The second detector sees the shared state and, reading zero, ends it for everyone.
    second.isIdle(1, "", 10, 1);
    EXPECT_FALSE(GlobalIdleState());
    FEvents.clear();
    FSeconds = 0;
    FIdle.isIdle(2, "", 10, 2);
    EXPECT_EQ(FEvents, QStringList{"back"});
}

} // namespace
