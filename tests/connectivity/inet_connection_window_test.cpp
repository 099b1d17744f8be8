/*
 * Exercises the connection-check window against a check built on a fake network and a fake probe,
 * so each test decides when and how a probe answers. SetUp writes a settings file into a fresh
 * folder. It then builds the check with a fixed clock, initialises the check from that folder, and
 * builds the window over it. The tests drive the check through start and checarAgora, finish probe
 * requests through the entries recorded in asked, and then read the window's widgets, its log memo
 * and the settings file to see how it followed.
 */
#include "connectivity/check_lan_settings.h"
#include "connectivity/connection_check.h"
#include "connectivity/ui/inet_connection_window.h"
#include "fake_connection.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using norva::test::TFakeNetwork;
using norva::test::TFakeProbe;

class InetConnectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash becomes part of folder, which is then passed unchanged to fileName,
        // inicializar and load.
        folder = norva::test::newTestDir(QStringLiteral("inetwindow")) + QLatin1Char('/');
        // Internet=2 and Lan=3 are the values the first test expects to find in the two spin
        // boxes, and the URL is the one it expects in the URL edit.
        norva::test::writeFile(TCheckLanSettings::fileName(folder),
                               "[CheckCom]\r\nInternet=2\r\nLan=3\r\nURL=127.0.0.1:9\r\n");
        check = std::make_unique<TConnectionCheck>(std::make_unique<TFakeNetwork>(),
                                                   std::make_unique<TFakeProbe>(&asked));
        // The clock is fixed so that every log line starts with 08:00:05, which the memo
        // comparison in the first test relies on.
        check->clockHook = [] { return QTime(8, 0, 5); };
        check->inicializar(folder);
        window = std::make_unique<TfrmiNetConnection>(*check);
    }
    norva::test::TConnectionTestState states;
    QString folder;
    // This member is declared before check, so it is destroyed after the probe that holds its
    // address.
    std::vector<TFakeProbe::TAsked> asked;
    std::unique_ptr<TConnectionCheck> check;
    std::unique_ptr<TfrmiNetConnection> window;
};

TEST_F(InetConnectionWindowTest, ShowsTheStoredSettingsTheLogAndTheLamp) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Verificação de conexão"));
    EXPECT_EQ(window->m_internetSpin->value(), 2);
    EXPECT_EQ(window->m_redeSpin->value(), 3);
    EXPECT_EQ(window->m_urlEdit->text(), QStringLiteral("127.0.0.1:9"));
    EXPECT_TRUE(window->m_automaticaCheck->isChecked());
    // While automatic checking is on, the manual check button starts out disabled.
    EXPECT_FALSE(window->m_checarAgoraButton->isEnabled());

    window->show();
    check->start();
    // Until the first probe answers, the lamp stays off and the network animation turns.
    EXPECT_FALSE(window->m_jvld1->isOn()); // a check runs
    EXPECT_TRUE(window->m_gifNetwork->turning());
    asked.back().done(true);
    EXPECT_TRUE(window->m_jvld1->isOn());
    EXPECT_TRUE(window->m_gifInternet->turning());
    // The manual check's failing answer stops the internet animation and adds the "perdida" line.
    // The memo puts the newest line first, above the earlier "OK" line.
    check->checarAgora();
    asked.back().done(false);
    EXPECT_FALSE(window->m_gifInternet->running());
    EXPECT_EQ(window->m_memoConection->toPlainText(),
              QStringLiteral("08:00:05 - Conexão com internet perdida.\n"
                             "08:00:05 - Conexão com internet OK."));

    // Hidden, nothing turns; the states are kept for the next show.
    window->m_gifInternet->setRunning(true);
    window->hide();
    EXPECT_FALSE(window->m_gifNetwork->turning());
    EXPECT_FALSE(window->m_gifInternet->turning());
    // After hide, running still reports the kept state even though turning is false.
    EXPECT_TRUE(window->m_gifNetwork->running());
}

// Unchecking automatic checking enables the button and stops the internet timer. The click then
// sends a second probe request, after the first one from start.
TEST_F(InetConnectionWindowTest, AutomaticCheckingSwitchesTheButtonAndTheButtonChecks) {
    check->start();
    asked.back().done(true);
    window->m_automaticaCheck->setChecked(false);
    EXPECT_TRUE(window->m_checarAgoraButton->isEnabled());
    EXPECT_FALSE(check->m_tmrInternet.isActive());
    window->m_checarAgoraButton->click();
    EXPECT_EQ(asked.size(), 2u);
}

// The invalid URL only sets the message label. The valid one is saved to the settings file, and
// the network timer takes the Lan value in minutes: 3 × 60000 = 180000 ms.
TEST_F(InetConnectionWindowTest, AceitarSavesOrSaysWhatIsWrong) {
    window->m_redeSpin->setValue(3);
    window->m_urlEdit->setText(QStringLiteral("http://"));
    window->m_aceitarButton->click();
    EXPECT_EQ(window->m_aceitarLabel->text(), QStringLiteral("Endereço de checagem inválido."));

    window->m_urlEdit->setText(QStringLiteral("https://exemplo.com.br"));
    window->m_aceitarButton->click();
    EXPECT_EQ(window->m_aceitarLabel->text(), QStringLiteral("Gravado com sucesso."));
    EXPECT_EQ(check->m_tmrNetwork.interval(), 180000);
    EXPECT_EQ(TCheckLanSettings::load(folder).url, QStringLiteral("https://exemplo.com.br"));
}

} // namespace
