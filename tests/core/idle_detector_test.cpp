/*
 * Drives TIdleObj with a fake source of idle seconds and checks the hook events it fires, the
 * value it returns and the idle state shared by all detectors. Each step sets the seconds the
 * source will report and calls isIdle once. It then compares the fired events, the detector's
 * idle() and globalIdleState().
 */
#include "core/idle_detector.h"

#include <gtest/gtest.h>

namespace {

const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);

class IdleDetectorTest : public ::testing::Test {
protected:
    // The shared idle state is reset first because it outlives every detector; each hook appends a
    // tag to m_events.
    void SetUp() override {
        setGlobalIdleState(false);
        m_idle.doOnIdleHook = [this] { m_events << "idle"; };
        m_idle.doOnBackHook = [this] { m_events << "back"; };
        m_idle.doOnTimeLimitHook = [this] { m_events << "limit"; };
        m_idle.doOnTimeToDoHook = [this](const QString &text) { m_events << "todo " + text; };
    }
    void TearDown() override { setGlobalIdleState(false); }

    // One tick of the caller: the system reads idle seconds, the counter is tempo.
    struct Step {
        qint64 idle;
        qint64 tempo;
        QStringList events;
        bool idleState;
    };
    // Each step passes tempo as both the first and last argument, with "00:00:05" and 10, and
    // expects tempo back. The step number tags failures.
    void Run(const std::vector<Step> &steps) {
        int n = 0;
        for (const Step &s : steps) {
            ++n;
            m_seconds = s.idle;
            m_events.clear();
            EXPECT_EQ(m_idle.isIdle(s.tempo, "00:00:05", 10, s.tempo), s.tempo) << "step " << n;
            EXPECT_EQ(m_events, s.events) << "step " << n;
            EXPECT_EQ(m_idle.idle(), s.idleState) << "step " << n;
            EXPECT_EQ(globalIdleState(), s.idleState) << "step " << n;
        }
    }

    qint64 m_seconds = 0;
    QStringList m_events;
    // Declared after m_seconds and m_events, which its source and hooks use. The source returns
    // m_seconds, so a test sets it before each call.
    TIdleObj m_idle{[this] { return m_seconds; }, kBr};
};

TEST_F(IdleDetectorTest, GoesIdleActsOnTimeAndComesBackAtZero) {
    Run({
        {3, 3, {}, false},
        {9, 9, {}, false},
        {20, 0, {"idle"}, true}, // the idle time passed the counter
        {21, 1, {}, true},
        {25, 5, {"todo 00:00:05"}, true},
        {30, 10, {"limit"}, true},
        {31, 11, {"limit"}, true},
        {0, 12, {"limit", "back"}, false},
        {0, 13, {}, false},
        {1, 14, {}, false},
    });
    // After the return, idleDone reads false and backDone true.
    EXPECT_FALSE(m_idle.idleDone());
    EXPECT_TRUE(m_idle.backDone());
}

TEST_F(IdleDetectorTest, ADropInIdleTimeIsTheReturnEvenWithoutReadingZero) {
    Run({
        {20, 0, {"idle"}, true},
        {21, 1, {}, true},
        {3, 2, {"back"}, false}, // input came between the two checks
        {4, 8, {}, false},
        {30, 9, {"idle"}, true}, // and idleness is noticed again afterwards
    });
}

TEST_F(IdleDetectorTest, IdleTimeBeyondOneDayStaysWholeSeconds) {
    Run({
        {90000, 100, {"idle"}, true},
        {90001, 101, {"limit"}, true},
        {0, 102, {"limit", "back"}, false},
    });
    m_seconds = 90061;
    // 90061 = 25*3600 + 61, shown as 25:01:01; hours are not wrapped into days.
    EXPECT_EQ(m_idle.getIdleTime(), "25:01:01");
    EXPECT_EQ(m_idle.timeIdle(), "25:01:01");
    EXPECT_EQ(m_idle.idleSeconds(), 90061);
}

TEST_F(IdleDetectorTest, NothingHappensWhileStartingUp) {
    bool starting = true;
    m_idle.isStartingHook = [&] { return starting; };
    m_seconds = 500;
    // While the starting hook answers true, isIdle returns -1 and fires nothing, even with 500
    // idle seconds.
    EXPECT_EQ(m_idle.isIdle(0, "00:00:00", 0, 0), -1);
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_FALSE(globalIdleState());
    starting = false;
    EXPECT_EQ(m_idle.isIdle(0, "00:00:00", 10, 0), 0);
    EXPECT_EQ(m_events, QStringList{"idle"});
}

TEST_F(IdleDetectorTest, UnknownIdleTimeNeverMakesTheUserIdle) {
    // An empty source and one reporting -1 are both treated as unknown: the time reads 00:00:00
    // and no call makes the detector idle.
    TIdleObj blind({}, kBr);
    TIdleObj failing([] { return qint64(-1); }, kBr);
    for (TIdleObj *detector : {&blind, &failing}) {
        EXPECT_EQ(detector->getIdleTime(), "00:00:00");
        detector->doOnIdleHook = [this] { m_events << "idle"; };
        for (qint64 tempo = 0; tempo < 5; ++tempo)
            detector->isIdle(tempo, "", 180, 0);
        EXPECT_FALSE(detector->idle());
    }
    EXPECT_TRUE(m_events.isEmpty());
}

TEST_F(IdleDetectorTest, StateIsSharedByAllDetectors) {
    qint64 other = 0;
    TIdleObj second([&] { return other; }, kBr);
    m_seconds = 50;
    m_idle.isIdle(0, "", 10, 0);
    ASSERT_TRUE(globalIdleState());
    // The second detector sees the shared state and, reading zero, ends it for everyone.
    second.isIdle(1, "", 10, 1);
    EXPECT_FALSE(globalIdleState());
    m_events.clear();
    m_seconds = 0;
    m_idle.isIdle(2, "", 10, 2);
    // m_idle, which went idle itself, still fires back once its own source reads zero, though the
    // shared state was already cleared.
    EXPECT_EQ(m_events, QStringList{"back"});
}

} // namespace
