/*
 * Unit tests for TConnectionCheck driven through fakes. TFakeNetwork supplies the network state
 * and the system's internet verdict. TFakeProbe records every probe request, and a test answers
 * one by calling its stored done callback. Each check is built by make(), which writes the
 * CheckCom settings into a fresh folder, fixes the log clock at 10:20:30 and calls inicializar
 * before the test calls start. Tests read the timers m_tmrNetwork and m_tmrInternet directly, and
 * observe the program-wide states, the alerts and the log. Two free tests cover parseCheckAddress
 * and the real TTcpProbe on the loopback.
 */
#include "connectivity/check_address.h"
#include "connectivity/check_lan_settings.h"
#include "connectivity/connection_check.h"
#include "connectivity/internet_probe.h"
#include "connectivity/network_source.h"
#include "fake_connection.h"
#include "support/alert_catcher.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using norva::test::TFakeNetwork;
using norva::test::TFakeProbe;

class ConnectionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = norva::test::newTestDir(QStringLiteral("checklan")) + QLatin1Char('/');
    }

    // A check over the fakes, its settings read from folder (URL "127.0.0.1:9" unless written).
    std::unique_ptr<TConnectionCheck>
    make(const QByteArray &ini = "[CheckCom]\r\nURL=127.0.0.1:9\r\n") {
        // The settings file is written before the check exists because inicializar reads it;
        // StoredMinutesApplyWhenReadAndAreClamped sees its minutes in the timers right after make.
        norva::test::writeFile(TCheckLanSettings::fileName(folder), ini);
        auto fakeNetwork = std::make_unique<TFakeNetwork>();
        network = fakeNetwork.get();
        // The fake network moves into the check; network keeps only a raw pointer, usable while
        // that check lives.
        auto check = std::make_unique<TConnectionCheck>(std::move(fakeNetwork),
                                                        std::make_unique<TFakeProbe>(&asked));
        // A fixed clock makes every log line start with "10:20:30".
        check->clockHook = [] { return QTime(10, 20, 30); };
        check->inicializar(folder);
        return check;
    }

    // Only the newest request is answered; tests that need an older one call asked[i].done
    // themselves.
    void answer(bool reachable) {
        ASSERT_FALSE(asked.empty());
        asked.back().done(reachable);
    }

    // Built anew for each test: it sets both program-wide states to Desconhecido and the locale to
    // pt_BR, and puts the system locale back afterwards.
    norva::test::TConnectionTestState states;
    QString folder;
    std::vector<TFakeProbe::TAsked> asked;
    TFakeNetwork *network = nullptr;
};

// The next internet check comes after the spin value times 30000 ms when the address was reached,
// and times 60000 ms when it was not. For example, spin 15 unreachable gives 15 × 60000 = 900000.
TEST_F(ConnectionCheckTest, NextCheckFollowsTheSpinValueTimesHalfAMinuteOrAMinute) {
    struct TCase {
        int spin;
        bool reachable;
        int intervalMs;
    };
    for (const TCase &c :
         {TCase{1, true, 30000}, TCase{1, false, 60000}, TCase{2, true, 60000},
          TCase{2, false, 120000}, TCase{15, true, 450000}, TCase{15, false, 900000}}) {
        // Each pass builds a new check, so older requests are dropped and answer() reaches this
        // pass's request.
        asked.clear();
        auto check = make(
            "[CheckCom]\r\nURL=127.0.0.1:9\r\nInternet=" + QByteArray::number(c.spin) + "\r\n");
        check->start();
        answer(c.reachable);
        EXPECT_EQ(check->m_tmrInternet.interval(), c.intervalMs) << c.spin << c.reachable;
        EXPECT_TRUE(check->m_tmrInternet.isActive());
    }
}

// Stored minutes become the timer intervals as soon as they are read. "3" gives 180000 ms, "0" is
// raised to one minute (60000), "99" is cut to 15 minutes (900000), and a non-number such as "x"
// falls back to 60000.
TEST_F(ConnectionCheckTest, StoredMinutesApplyWhenReadAndAreClamped) {
    struct TCase {
        QByteArray lan;
        int intervalMs;
    };
    for (const TCase &c :
         {TCase{"3", 180000}, TCase{"0", 60000}, TCase{"99", 900000}, TCase{"x", 60000}}) {
        auto check = make("[CheckCom]\r\nLan=" + c.lan + "\r\nInternet=" + c.lan + "\r\n");
        EXPECT_EQ(check->m_tmrNetwork.interval(), c.intervalMs) << c.lan.constData();
        EXPECT_EQ(check->m_tmrInternet.interval(), c.intervalMs) << c.lan.constData();
    }
}

// aceitar applies the minutes to both timers at once and writes them, as reloading the file shows.
// An ftp address is refused with a message and the file's bytes stay as they were.
TEST_F(ConnectionCheckTest, AceitarAppliesMinutesSavesAndRefusesABadAddress) {
    auto check = make();
    TCheckLanSettings fields = check->settings();
    fields.lanMinutes = 3;
    fields.internetMinutes = 2;
    EXPECT_EQ(check->aceitar(fields), QStringLiteral("Gravado com sucesso."));
    EXPECT_EQ(check->m_tmrNetwork.interval(), 180000);
    EXPECT_EQ(check->m_tmrInternet.interval(), 120000);
    const TCheckLanSettings read = TCheckLanSettings::load(folder);
    EXPECT_EQ(read.lanMinutes, 3);
    EXPECT_EQ(read.internetMinutes, 2);

    const QByteArray before = norva::test::readFile(TCheckLanSettings::fileName(folder));
    fields.url = QStringLiteral("ftp://exemplo.com.br");
    EXPECT_EQ(check->aceitar(fields), QStringLiteral("Endereço de checagem inválido."));
    EXPECT_EQ(norva::test::readFile(TCheckLanSettings::fileName(folder)), before);
}

TEST_F(ConnectionCheckTest, AceitarSaysSoWhenTheFileCannotBeWritten) {
    auto check = make();
    // The file's place taken by a folder: the atomic write cannot replace it.
    QFile::remove(TCheckLanSettings::fileName(folder));
    // A folder is created at the file's own path, so the save has nothing it can replace.
    QDir().mkpath(TCheckLanSettings::fileName(folder));
    EXPECT_EQ(check->aceitar(check->settings()),
              QStringLiteral("Não foi possível gravar as informações."));
}

// The five answers change the state three times, so the log holds three entries, newest first. The
// first answer is logged but not alerted, so only the two later changes raise alerts.
TEST_F(ConnectionCheckTest, OnlyChangesAreLoggedNewestFirstAndChangesAfterTheFirstAnswerAlert) {
    norva::test::AlertCatcher alerts;
    auto check = make();
    check->start();
    for (const bool reachable : {true, true, false, false, true}) {
        // start() already began the first check; a new one is requested only once the previous one
        // has been answered.
        if (!check->checking())
            check->checarAgora();
        answer(reachable);
        EXPECT_EQ(internetFlag(), reachable);
    }
    const QStringList expected = {
        "10:20:30 - Conexão com internet OK.",
        "10:20:30 - Conexão com internet perdida.",
        "10:20:30 - Conexão com internet OK.",
    };
    EXPECT_EQ(check->log(), expected);
    EXPECT_EQ(alerts.alerts(),
              (QStringList{"Conexão com internet perdida.", "Conexão com internet OK."}));
}

// lamp records checkStarted as false and checkEnded as true, so the list shows the order of starts
// and ends.
TEST_F(ConnectionCheckTest, OnlyTheLatestCheckIsApplied) {
    auto check = make();
    QList<bool> lamp; // false: off (running), true: on
    QObject::connect(check.get(), &TConnectionCheck::checkStarted, [&] { lamp << false; });
    QObject::connect(check.get(), &TConnectionCheck::checkEnded, [&](bool) { lamp << true; });
    check->start();
    ASSERT_EQ(asked.size(), 1u);
    // A tick while #1 runs starts nothing.
    check->onInternetTick();
    EXPECT_EQ(asked.size(), 1u);
    // "Checar agora" drops #1 and starts #2; #1 answering late changes nothing.
    check->checarAgora();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].aborted);
    // The aborted #1 answers late: the state stays Desconhecido, the check still counts as running
    // and no checkEnded is emitted.
    asked[0].done(true);
    EXPECT_TRUE(check->checking());
    EXPECT_EQ(internetState(), TInternetState::Desconhecido);
    EXPECT_EQ(lamp, (QList<bool>{false, false}));
    asked[1].done(false);
    // The number counts the checks started, so the one applied is #2.
    EXPECT_EQ(check->lastCheck().number, 2);
    EXPECT_EQ(internetState(), TInternetState::SemConexao);
    EXPECT_EQ(lamp, (QList<bool>{false, false, true}));

    // "Aceitar" with a new address drops the check in flight.
    check->checarAgora();
    TCheckLanSettings fields = check->settings();
    fields.url = QStringLiteral("127.0.0.1:10");
    check->aceitar(fields);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_TRUE(asked[2].aborted);
    EXPECT_EQ(asked[3].address.port, 10);
}

// With Auto=0, nothing runs before start. start reads the network state at once but starts no
// probe, and the internet timer stays stopped even after a manual check; only setAutoCheck(true)
// starts it.
TEST_F(ConnectionCheckTest, NothingRunsBeforeStartAndAutomaticOffChecksOnlyOnDemand) {
    auto check = make("[CheckCom]\r\nAuto=0\r\nURL=127.0.0.1:9\r\n");
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(check->m_tmrNetwork.isActive());
    EXPECT_EQ(networkState(), TNetworkState::Desconhecido);
    check->start();
    EXPECT_EQ(networkState(), TNetworkState::Up); // read at once, not at the first tick
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(check->m_tmrInternet.isActive());
    check->checarAgora();
    EXPECT_EQ(asked.size(), 1u);
    answer(true);
    EXPECT_FALSE(check->m_tmrInternet.isActive());
    check->setAutoCheck(true);
    EXPECT_TRUE(check->m_tmrInternet.isActive());
}

// With no URL, no probe is asked: the verdict comes from network->m_internet. The test waits
// because the check may not be settled when start returns.
TEST_F(ConnectionCheckTest, WithoutAnAddressTheSystemAnswers) {
    for (const bool reported : {true, false}) {
        // Starting from SemConexao means the pass with reported true must change the flag to true.
        setInternetState(TInternetState::SemConexao);
        auto check = make("[CheckCom]\r\n");
        network->m_internet = reported; // false: offline or behind a captive portal
        check->start();
        EXPECT_TRUE(asked.empty());
        ASSERT_TRUE(norva::test::waitFor([&] { return !check->checking(); }));
        EXPECT_EQ(internetFlag(), reported);
        if (reported) {
            EXPECT_EQ(check->log().value(0),
                      QStringLiteral("10:20:30 - Conexão com internet OK. (estado informado pelo "
                                     "sistema)"));
        }
    }
}

// Network changes are applied from changed() without waiting for a tick. The unknown state is
// logged once even though a tick follows.
TEST_F(ConnectionCheckTest, NetworkChangesApplyAtOnceAndAnUnknownStateIsSaidOnce) {
    auto check = make();
    check->start();
    EXPECT_EQ(networkState(), TNetworkState::Up);
    network->m_state = TNetworkState::Down;
    emit network->changed();
    EXPECT_EQ(networkState(), TNetworkState::Down);
    network->m_state = TNetworkState::Desconhecido;
    emit network->changed();
    check->onNetworkTick();
    EXPECT_EQ(check->log().count(QStringLiteral("10:20:30 - Estado da rede desconhecido neste "
                                                "sistema")),
              1);
}

// stop() aborts the running probe and stops both timers, so the late answer is ignored and the
// state stays Desconhecido.
TEST_F(ConnectionCheckTest, ShutdownDropsTheCheckInFlight) {
    auto check = make();
    check->start();
    check->stop();
    EXPECT_TRUE(asked.back().aborted);
    EXPECT_FALSE(check->m_tmrInternet.isActive());
    EXPECT_FALSE(check->m_tmrNetwork.isActive());
    asked.back().done(true);
    EXPECT_EQ(internetState(), TInternetState::Desconhecido);
}

// Default ports follow the form: https gives 443, http gives 80, and a bare host gives 443.
// Brackets around an IPv6 host are dropped. A port above 65535 or one that is not a number is
// invalid.
TEST(CheckAddress, Forms) {
    struct TCase {
        const char *text;
        bool valid;
        const char *host;
        int port;
    };
    const TCase cases[] = {
        {"http://127.0.0.1:8080/x", true, "127.0.0.1", 8080},
        {"https://exemplo.com.br", true, "exemplo.com.br", 443},
        {"http://exemplo.com.br/a?b", true, "exemplo.com.br", 80},
        {"host:8443", true, "host", 8443},
        {"[::1]:9000", true, "::1", 9000},
        {"exemplo.com.br", true, "exemplo.com.br", 443},
        {"ftp://x", false, "", 0},
        {"http://", false, "", 0},
        {"texto com espaços", false, "", 0},
        {"host:99999", false, "", 0},
        {"host:abc", false, "", 0},
    };
    for (const TCase &c : cases) {
        const TCheckAddress a = parseCheckAddress(QString::fromUtf8(c.text));
        EXPECT_EQ(a.valid, c.valid) << c.text;
        // empty is false for every text that is not blank, valid or not; only the whitespace-only
        // text below is both valid and empty.
        EXPECT_FALSE(a.empty) << c.text;
        if (c.valid) {
            EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.text;
            EXPECT_EQ(a.port, c.port) << c.text;
        }
    }
    const TCheckAddress none = parseCheckAddress(QStringLiteral("  "));
    EXPECT_TRUE(none.valid && none.empty);
}

// The real probe, on the loopback only.
TEST(TcpProbe, ReachesAListenerAndNotAClosedPort) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The listener is opened and then closed, which yields a loopback port with no listener.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    TTcpProbe probe;
    for (const auto &[port, expected] :
         {std::pair{server.serverPort(), true}, std::pair{closedPort, false}}) {
        std::optional<bool> answer;
        probe.start(parseCheckAddress(QStringLiteral("127.0.0.1:%1").arg(port)),
                    [&](bool reachable) { answer = reachable; });
        // The limit is 1000 ms, so a refused connection must be reported quickly instead of by a
        // timeout.
        ASSERT_TRUE(norva::test::waitFor([&] { return answer.has_value(); }, 1000)) << port;
        EXPECT_EQ(*answer, expected) << port;
    }
    // An aborted probe never answers.
    bool called = false;
    probe.start(parseCheckAddress(QStringLiteral("127.0.0.1:%1").arg(server.serverPort())),
                [&](bool) { called = true; });
    // The probe is aborted before the event loop runs, so no connection result can reach the
    // callback. The 200 ms wait shows that it is never called.
    probe.abort();
    QCoreApplication::processEvents();
    EXPECT_FALSE(norva::test::waitFor([&] { return called; }, 200));
}

} // namespace
