// The system's network source for real: Qt's NetworkManager backend against a mock NetworkManager
// on a private bus, and GLib's monitor where there is no network at all. The backend loads once
// per process: ctest runs each test in its own.

#include "connectivity/connection_check.h"
#include "connectivity/internet_probe.h"
#include "connectivity/internet_state.h"
#include "connectivity/network_source.h"
#include "support/private_system_bus.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QNetworkInformation>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using norva::test::PrivateSystemBus;
using norva::test::waitFor;

// NetworkManager's NM_STATE_* and NM_CONNECTIVITY_* values.
constexpr unsigned kConnectedGlobal = 70;
constexpr unsigned kDisconnected = 20;
constexpr unsigned kPortal = 2;
constexpr unsigned kFull = 4;

std::unique_ptr<PrivateSystemBus> startMock(unsigned state, unsigned connectivity) {
    return std::make_unique<PrivateSystemBus>(
        std::vector<std::string>{MOCK_NETWORKMANAGER_EXE, "--state", std::to_string(state),
                                 "--connectivity", std::to_string(connectivity)});
}

// What the mock's NetworkManager says from now on, announced as the real one does.
void setMock(const QString &property, unsigned value) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"),
        QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.norva.test.MockNetworkManager"), QStringLiteral("Set"));
    call << property << value;
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 5000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
}

class SystemNetworkSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QNetworkInformation::instance())
            GTEST_SKIP() << "a network backend is already loaded in this process; run each test "
                            "in its own (ctest does)";
        setNetworkState(TNetworkState::Desconhecido);
        setInternetState(TInternetState::Desconhecido);
        ASSERT_TRUE(m_settings.isValid());
    }

    // A whole check over the system's source and the real probe; no address stored.
    std::unique_ptr<TConnectionCheck> makeCheck(TSystemNetworkSource **source) {
        auto systemSource = std::make_unique<TSystemNetworkSource>();
        *source = systemSource.get();
        auto check = std::make_unique<TConnectionCheck>(std::move(systemSource),
                                                        std::make_unique<TTcpProbe>());
        check->inicializar(m_settings.path());
        return check;
    }

    QTemporaryDir m_settings;
};

TEST_F(SystemNetworkSourceTest, NetworkManagerStateIsReadAndItsChangesApplyAtOnce) {
    const auto bus = startMock(kConnectedGlobal, kFull);
    ASSERT_TRUE(bus->ready()) << bus->error();
    TSystemNetworkSource *source = nullptr;
    auto check = makeCheck(&source);
    check->start();
    ASSERT_TRUE(QNetworkInformation::instance());
    EXPECT_EQ(QNetworkInformation::instance()->backendName(), QStringLiteral("networkmanager"));
    EXPECT_EQ(source->state(), TNetworkState::Up);
    EXPECT_EQ(networkState(), TNetworkState::Up);

    // Only the system's announcement can bring the change: no tick comes.
    check->m_tmrNetwork.stop();
    setMock(QStringLiteral("State"), kDisconnected);
    EXPECT_TRUE(waitFor([] { return networkState() == TNetworkState::Down; }, 2000));
    EXPECT_EQ(source->state(), TNetworkState::Down);
    setMock(QStringLiteral("State"), kConnectedGlobal);
    EXPECT_TRUE(waitFor([] { return networkState() == TNetworkState::Up; }, 2000));
}

TEST_F(SystemNetworkSourceTest, WithoutAnAddressACaptivePortalIsNoInternet) {
    const auto bus = startMock(kConnectedGlobal, kPortal);
    ASSERT_TRUE(bus->ready()) << bus->error();
    TSystemNetworkSource *source = nullptr;
    auto check = makeCheck(&source);
    ASSERT_TRUE(check->settings().url.isEmpty());
    check->start();
    ASSERT_TRUE(waitFor([&] { return !check->checking(); }, 2000));
    EXPECT_EQ(networkState(), TNetworkState::Up);
    EXPECT_FALSE(source->internetReported());
    EXPECT_EQ(internetState(), TInternetState::SemConexao);
    EXPECT_FALSE(internetFlag());

    // The portal is passed: the next check hears it from the system.
    setMock(QStringLiteral("Connectivity"), kFull);
    ASSERT_TRUE(waitFor([&] { return source->internetReported(); }, 2000));
    check->checarAgora();
    ASSERT_TRUE(waitFor([&] { return !check->checking(); }, 2000));
    EXPECT_EQ(internetState(), TInternetState::OK);
    EXPECT_EQ(check->log().value(0).section(QStringLiteral(" - "), 1),
              QStringLiteral("Conexão com internet OK. (estado informado pelo sistema)"));
}

// Under `unshare -n` the only interface is a loopback that is down: no NetworkManager is reachable
// (the bus address is dead), so GLib's monitor answers, and a connection to 127.0.0.1 fails at
// once instead of waiting out the probe's time limit.
TEST(NoNetwork, GlibSaysDownAndALoopbackProbeFailsAtOnce) {
    QProcess tryUnshare;
    tryUnshare.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")});
    if (!tryUnshare.waitForFinished(10000) || tryUnshare.exitStatus() != QProcess::NormalExit ||
        tryUnshare.exitCode() != 0)
        GTEST_SKIP() << "a private network namespace is refused here (unshare -n: "
                     << qPrintable(tryUnshare.error() == QProcess::FailedToStart
                                       ? tryUnshare.errorString()
                                       : QString::fromLocal8Bit(
                                             tryUnshare.readAllStandardError().trimmed()))
                     << ")";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess offline;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
               QStringLiteral("unix:path=%1/no-bus").arg(dir.path()));
    offline.setProcessEnvironment(env);
    offline.start(QStringLiteral("unshare"),
                  {QStringLiteral("-n"), QStringLiteral(OFFLINE_CHECK_EXE)});
    ASSERT_TRUE(offline.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(offline.readAllStandardError());
    ASSERT_EQ(offline.exitCode(), 0) << qPrintable(err);
    const QStringList said =
        QString::fromLocal8Bit(offline.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(said, QStringList({QStringLiteral("backend glib"), QStringLiteral("state down"),
                                 QStringLiteral("probe unreachable")}))
        << qPrintable(err);
}

} // namespace
