/*
 * Exercises the alert settings window TfrmAlert. After inicializar points it at a folder, its
 * header name and display duration are read from and written to Alertas.ini, under section Alerta
 * with keys Nome and Duracao. Notifications made by showAlert or createAlerta join the window's
 * notification stack. Each is titled with the header name plus a per-level suffix and is shown for
 * the spin box's duration. A free showAlert function reaches a living window, and writes to the
 * pending log once none is left.
 */
#include "shell/alert_window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>

#include "core/ini_file.h"
#include "core/log.h"
#include "support/test_env.h"
#include "support/wait.h"
#include "widgets/alert_notification.h"

using norva::test::newTestDir;
using norva::test::waitFor;

// With no Alertas.ini in a fresh folder, inicializar still marks the window initiated and records
// the ini path joined onto that folder, while the built-in texts and duration stay in place.
TEST(AlertWindow, MissingIniGivesTheDefaults) {
    const QString dir = newTestDir(QStringLiteral("alert_defaults"));
    TfrmAlert alert;
    alert.inicializar(dir);
    EXPECT_TRUE(alert.initiated());
    EXPECT_EQ(alert.iniFileName(), QDir(dir).filePath(QStringLiteral("Alertas.ini")));
    EXPECT_EQ(alert.m_headerTextEdit->text(), QStringLiteral("Digite seu nome aqui"));
    EXPECT_EQ(alert.m_durationSpin->value(), 9400);
    EXPECT_EQ(alert.windowTitle(), QStringLiteral("Alertas do projeto"));
    EXPECT_EQ(alert.m_topBasicFrame->frameTopTitle(),
              QStringLiteral("Norva Labs - Configuração do sistema de alertas"));
}

// The inner scope destroys the first window after Aceitar, so later reads see only what reached
// the file; a second window must then load both values back on inicializar.
TEST(AlertWindow, AceitarWritesBothKeysAndANewWindowReadsThemBack) {
    const QString dir = newTestDir(QStringLiteral("alert_accept"));
    {
        TfrmAlert alert;
        alert.inicializar(dir);
        alert.m_headerTextEdit->setText(QStringLiteral("Ana Lúcia"));
        alert.m_durationSpin->setValue(5200);
        alert.m_aceitarButton->click();
    }
    TIniFile ini(QDir(dir).filePath(QStringLiteral("Alertas.ini")));
    EXPECT_DOUBLE_EQ(ini.readFloat(QStringLiteral("Alerta"), QStringLiteral("Duracao"), 0), 5200);
    EXPECT_EQ(ini.readString(QStringLiteral("Alerta"), QStringLiteral("Nome"), QString()),
              QStringLiteral("Ana Lúcia"));

    TfrmAlert again;
    again.inicializar(dir);
    EXPECT_EQ(again.m_headerTextEdit->text(), QStringLiteral("Ana Lúcia"));
    EXPECT_EQ(again.m_durationSpin->value(), 5200);
}

// Without inicializar there is no ini path: readIni leaves the field as it is, and writeIni
// returns false.
TEST(AlertWindow, BeforeInicializarNothingIsReadOrWritten) {
    TfrmAlert alert;
    alert.m_headerTextEdit->setText(QStringLiteral("Sem arquivo"));
    alert.readIni();
    EXPECT_EQ(alert.m_headerTextEdit->text(), QStringLiteral("Sem arquivo"));
    EXPECT_FALSE(alert.writeIni());
}

// With the defaults the title is the header text, then " - ", then the basic suffix; the display
// time is the spin box value, 9400, and the window owns the notification.
TEST(AlertWindow, ShowAlertWithDefaultsGivesTheBasicTitleAndDisplayTime) {
    TfrmAlert alert;
    alert.inicializar(newTestDir(QStringLiteral("alert_show")));
    alert.showAlert(QStringLiteral("Reg não encontrado"), talBasic);
    const QList<TAlertNotification *> shown = alert.notificationStack()->notifications();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->title(), QStringLiteral("Digite seu nome aqui - Alerta Basico"));
    EXPECT_EQ(shown[0]->message(), QStringLiteral("Reg não encontrado"));
    EXPECT_EQ(shown[0]->displayTime(), 9400);
    EXPECT_TRUE(shown[0]->isVisible());
    EXPECT_EQ(shown[0]->parent(), &alert);
}

// createAlerta needs no inicializar and takes the current field values; each call adds one
// notification, so four levels leave four in the stack.
TEST(AlertWindow, EachLevelHasItsTitleSuffix) {
    const struct {
        TAlertTypes tipo;
        const char *title;
    } cases[] = {
        {talBasic, "Maria - Alerta Basico"},
        {talWarning, "Maria - Alerta vermelho"},
        {talHelp, "Maria - Alerta auxiliar"},
        {talInformation, "Maria - Alerta informativo"},
    };
    TfrmAlert alert;
    alert.m_headerTextEdit->setText(QStringLiteral("Maria"));
    alert.m_durationSpin->setValue(3000);
    for (const auto &c : cases) {
        TAlertNotification *notification = alert.createAlerta(c.tipo);
        EXPECT_EQ(notification->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(notification->displayTime(), 3000);
    }
    EXPECT_EQ(alert.notificationStack()->notifications().size(), 4);
}

// The free showAlert is given no window, so a constructed window must already be reachable from
// it.
TEST(AlertWindow, ShowAlertReachesTheWindowThroughTheSinkWhileItLives) {
    auto alert = std::make_unique<TfrmAlert>();
    showAlert(QStringLiteral("<b>Janela</b> protegida"), talWarning);
    const QList<TAlertNotification *> shown = alert->notificationStack()->notifications();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->title(), QStringLiteral("Digite seu nome aqui - Alerta vermelho"));
    // Outside text is shown as it is, never as markup.
    const QLabel *message = shown[0]->findChild<QLabel *>(QStringLiteral("alertMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(message->text(), QStringLiteral("<b>Janela</b> protegida"));

    // Once the window is destroyed the message is expected in the pending log, which is cleared
    // before and after so no other test sees it.
    alert.reset();
    clearPendingLog();
    showAlert(QStringLiteral("Depois do fim"), talBasic);
    EXPECT_TRUE(
        pendingLogLines().join(QLatin1Char('\n')).contains(QStringLiteral("Depois do fim")));
    clearPendingLog();
}

// Destroying the older window must not remove the newer one as target, so the message lands in the
// newer window's stack.
TEST(AlertWindow, AnOlderWindowGoingAwayLeavesTheNewerSinkInPlace) {
    auto older = std::make_unique<TfrmAlert>();
    TfrmAlert newer;
    older.reset();
    showAlert(QStringLiteral("Ainda aqui"), talHelp);
    EXPECT_EQ(newer.notificationStack()->notifications().size(), 1);
}

// Focus signals are only awaited once the window is active; moving focus from the header field to
// Aceitar must then give one focusLeft.
TEST(AlertWindow, TextEntryReportsFocusInAndOut) {
    TfrmAlert alert;
    QSignalSpy entered(&alert, &TfrmAlert::focusEntered);
    QSignalSpy left(&alert, &TfrmAlert::focusLeft);
    alert.show();
    alert.activateWindow();
    ASSERT_TRUE(waitFor([&] { return alert.isActiveWindow(); }));
    alert.m_headerTextEdit->setFocus();
    ASSERT_TRUE(waitFor([&] { return entered.count() == 1; }));
    alert.m_aceitarButton->setFocus();
    EXPECT_TRUE(waitFor([&] { return left.count() == 1; }));
}
