// The system volume over a private PulseAudio server with a null sink (our own socket, never the
// user's server): reading at creation writes nothing, written levels read back the same, balance,
// and no server at all.

#include "fake_player_backend.h"
#include "media/ui/bar_play_window.h"
#include "media/volume_controller.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using norva::test::waitFor;

// Fixture that runs a pulseaudio server with a null sink on a unix socket inside a fresh test
// folder. It points PULSE_SERVER at that socket for this process and for every pactl call, and
// restores the previous value afterwards.
class PrivatePulse : public ::testing::Test {
protected:
    void SetUp() override {
        const QString dir = norva::test::newTestDir(QStringLiteral("pulse"));
        m_socket = dir + QStringLiteral("/native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
        // The server's own environment carries no PULSE_SERVER.
        env.remove(QStringLiteral("PULSE_SERVER"));
        m_server.setProcessEnvironment(env);
        // `-n` skips the default configuration. `--daemonize=no` keeps it as this QProcess's child
        // so TearDown can stop it, and `--exit-idle-time=-1` stops it from exiting while no client
        // is connected.
        m_server.start(QStringLiteral("pulseaudio"),
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "-L",
                        "module-null-sink sink_name=nulo", "-L",
                        "module-native-protocol-unix socket=" + m_socket + " auth-anonymous=1"});
        ASSERT_TRUE(m_server.waitForStarted(5000));
        // A null value means the variable was unset; TearDown uses this to tell unset apart from
        // empty.
        m_old = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", ("unix:" + m_socket).toUtf8());
        ASSERT_TRUE(waitFor([&] { return pactl({"info"}).first; }, 10000));
    }
    void TearDown() override {
        if (m_old.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", m_old);
        // Ask politely first, and kill if it has not exited within 5 s.
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }
    // Returns whether pactl exited with code 0, together with its stdout. A timeout gives false
    // and an empty string. The child inherits PULSE_SERVER from this process.
    static std::pair<bool, QString> pactl(const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral("pactl"), args);
        if (!p.waitForFinished(5000))
            return {false, {}};
        return {p.exitCode() == 0, QString::fromUtf8(p.readAllStandardOutput())};
    }
    // The sink's percentages, left and right.
    static std::pair<int, int> percents() {
        const QString out = pactl({"get-sink-volume", "@DEFAULT_SINK@"}).second;
        // Takes every "N%" in the output and keeps the first two. Fewer than two gives (-1, -1),
        // which matches no expected pair.
        QRegularExpression re(QStringLiteral("(\\d+)%"));
        auto it = re.globalMatch(out);
        std::vector<int> values;
        while (it.hasNext())
            values.push_back(it.next().captured(1).toInt());
        return values.size() >= 2 ? std::pair{values[0], values[1]} : std::pair{-1, -1};
    }
    static bool muted() {
        // Counts as muted when pactl's answer contains "yes".
        return pactl({"get-sink-mute", "@DEFAULT_SINK@"}).second.contains(QStringLiteral("yes"));
    }

    QProcess m_server;
    QString m_socket;
    QByteArray m_old;
};

TEST_F(PrivatePulse, CreationReadsAndWritesNothing) {
    ASSERT_TRUE(pactl({"set-sink-volume", "@DEFAULT_SINK@", "30%"}).first);
    ASSERT_TRUE(pactl({"set-sink-mute", "@DEFAULT_SINK@", "1"}).first);
    {
        TssVolumeController volume(norva::platform::makeSystemMixer());
        ASSERT_TRUE(volume.available());
        EXPECT_EQ(volume.volume(), 30);
        EXPECT_TRUE(volume.mute());
    }
    TfrmBarPlay bar([] { return new TFakePlayerBackend; });
    bar.initialize(QString(), {bpcAll});
    EXPECT_EQ(bar.m_volume->value(), 30) << "the slider shows the system volume";
    // Opening the bar wrote neither the level nor the mute state.
    EXPECT_EQ(percents(), (std::pair{30, 30}));
    EXPECT_TRUE(muted()) << "the start leaves the mute as it was";
    // Moving the slider writes the system volume.
    bar.m_volume->setValue(70);
    EXPECT_EQ(percents(), (std::pair{70, 70}));
}

TEST_F(PrivatePulse, WrittenLevelsReadBackAndBalanceSplitsThem) {
    TssVolumeController volume(norva::platform::makeSystemMixer());
    ASSERT_TRUE(volume.available());
    // Steps 0, 7, …, 98 (15 levels) must each read back exactly.
    for (int v = 0; v <= 100; v += 7) {
        ASSERT_TRUE(volume.setVolume(v));
        EXPECT_EQ(volume.volume(), v);
    }
    ASSERT_TRUE(volume.setVolume(30));
    EXPECT_EQ(volume.volume(), 30) << "30 reads back 30";
    ASSERT_TRUE(volume.setVolume(70));
    EXPECT_EQ(percents(), (std::pair{70, 70}));
    ASSERT_TRUE(volume.setBalance(-50));
    // Balance -50 halves the right channel: 70 becomes 35, and the left stays at 70.
    EXPECT_EQ(percents(), (std::pair{70, 35}));
    EXPECT_EQ(volume.balance(), -50);
    // The reported volume is still 70, not an average of 70 and 35.
    EXPECT_EQ(volume.volume(), 70);
    // Levels above 100 and balances below -100 are refused.
    EXPECT_FALSE(volume.setVolume(101));
    EXPECT_FALSE(volume.setBalance(-101));
    ASSERT_TRUE(volume.setMute(true));
    EXPECT_TRUE(muted());
}

TEST(NoSoundServer, TheNullMixerAnswersNothing) {
    const QByteArray old = qgetenv("PULSE_SERVER");
    // No server listens at this socket, so the mixer reports unavailable, and `volume()` answers
    // 0.
    qputenv("PULSE_SERVER", "unix:/nonexistent/norva-test-pulse");
    TssVolumeController volume(norva::platform::makeSystemMixer());
    EXPECT_FALSE(volume.available());
    EXPECT_FALSE(volume.setVolume(40));
    EXPECT_EQ(volume.volume(), 0);
    // The slider then drives the player's own volume.
    TFakePlayerBackend *engine = nullptr;
    // The engine is built only when playback starts, which is why the pointer is checked after the
    // click.
    TfrmBarPlay bar([&] {
        engine = new TFakePlayerBackend;
        return engine;
    });
    bar.initialize(QString(), {bpcAll});
    bar.core()->loadPlayList({QStringLiteral("/m/a.mp3")});
    bar.m_playButton->click();
    ASSERT_TRUE(engine);
    bar.m_volume->setValue(40);
    EXPECT_EQ(engine->volume, 40);
    // This test has no fixture, so the environment is restored by hand.
    if (old.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", old);
}

} // namespace
