/*
 * Tests the splash windows. TfrmSplashSearchFile is a search progress window whose pause and stop
 * buttons work with a shared stop flag, and whose repaints follow an injectable clock. TformSplash
 * is a start-up window with an info memo, a progress bar, and version and time labels. The search
 * window tests move the clock by hand through SearchWindow and count repaints with repaintCount().
 */
#include "widgets/splash_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "core/stop_flag.h"

namespace {
// A search window on a clock the test moves by hand.
struct SearchWindow {
    SearchWindow() {
        // setClock makes the window read its time from now, which each test sets before a notice.
        window.setClock([this] { return now; });
    }
    qint64 now = 1000;
    TfrmSplashSearchFile window;
};
} // namespace

TEST(SplashSearchFile, StartsWithUnknownItemsAndNoButtons) {
    TfrmSplashSearchFile window;
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.m_itemsGroup->title(), QStringLiteral("Operações com itens"));
    EXPECT_EQ(window.m_itemLabel->text(), QStringLiteral("Desconhecido"));
    EXPECT_EQ(window.m_indexLabel->text(), QStringLiteral("000"));
    EXPECT_EQ(window.m_countLabel->text(), QStringLiteral("000"));
    EXPECT_EQ(window.m_statusLabel->text(), QStringLiteral("Desconhecido"));
    EXPECT_TRUE(window.m_pausePlayButton->isHidden());
    EXPECT_TRUE(window.m_stopButton->isHidden());
    window.showButtons();
    EXPECT_FALSE(window.m_pausePlayButton->isHidden());
    EXPECT_FALSE(window.m_stopButton->isHidden());
}

TEST(SplashSearchFile, StopSetsTheFlagAndTheStatusAndCloses) {
    // The stop flag is shared, so it is cleared before and after the test to leave other tests
    // unaffected.
    clearStop();
    TfrmSplashSearchFile window;
    window.showButtons();
    window.show();
    ASSERT_TRUE(window.isVisible());
    window.m_stopButton->click();
    EXPECT_TRUE(stopRequested());
    EXPECT_EQ(window.m_workInfoLabel->text(), QStringLiteral("Parado."));
    EXPECT_EQ(window.m_statusLabel->text(), QStringLiteral("Parado."));
    EXPECT_FALSE(window.isVisible());
    clearStop();
}

TEST(SplashSearchFile, PausePlayOnlyTogglesTheStatusLine) {
    clearStop();
    TfrmSplashSearchFile window;
    window.showButtons();
    window.m_pausePlayButton->click();
    EXPECT_EQ(window.m_workInfoLabel->text(), QStringLiteral("Pausado..."));
    EXPECT_TRUE(window.paused());
    window.m_pausePlayButton->click();
    EXPECT_EQ(window.m_workInfoLabel->text(), QStringLiteral("Trabalhando..."));
    EXPECT_FALSE(window.paused());
    // Pausing and resuming never set the shared stop flag.
    EXPECT_FALSE(stopRequested());
}

TEST(Splash, InfoMemoFollowsTheNewestLineOnlyAfterFiveLines) {
    TformSplash splash;
    splash.m_infoMemo->setFixedHeight(40); // two lines: the memo can scroll early
    splash.show();
    QScrollBar *bar = splash.m_infoMemo->verticalScrollBar();
    for (int i = 1; i <= 5; ++i)
        splash.addInfo(QStringLiteral("linha %1").arg(i));
    ASSERT_GT(bar->maximum(), 0);
    // After five lines the memo has room to scroll but stays at the top; the sixth line moves it
    // to the bottom.
    EXPECT_EQ(bar->value(), 0);
    splash.addInfo(QStringLiteral("linha 6"));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(splash.m_infoMemo->toPlainText().split(QLatin1Char('\n')).size(), 6);
}

TEST(Splash, StartUpTextsProgressAndClock) {
    TformSplash splash;
    splash.setVersionText(QStringLiteral("0.1.0"));
    splash.changeWorkInfo(QStringLiteral("Inicializando o aplicativo..."));
    splash.setProgress(35);
    // setVersionText adds the Versão: prefix, and each time label ends with its hh:mm:ss.
    EXPECT_EQ(splash.m_versionLabel->text(), QStringLiteral("Versão: 0.1.0"));
    EXPECT_EQ(splash.m_workInfoLabel->text(), QStringLiteral("Inicializando o aplicativo..."));
    EXPECT_EQ(splash.m_progress->value(), 35);
    const QDateTime start(QDate(2025, 7, 4), QTime(10, 0, 0));
    splash.setStartTime(start);
    splash.setEndTime(start.addSecs(7));
    EXPECT_EQ(splash.startTime().secsTo(splash.endTime()), 7);
    EXPECT_TRUE(splash.m_startTimeLabel->text().endsWith(QStringLiteral("10:00:00")));
    EXPECT_TRUE(splash.m_endTimeLabel->text().endsWith(QStringLiteral("10:00:07")));
    splash.startClock();
    EXPECT_TRUE(splash.clockRunning());
    splash.stopClock();
    EXPECT_FALSE(splash.clockRunning());
    splash.show();
    // The window is shown first, so isVisible reflects hideTimeLabels alone.
    splash.hideTimeLabels();
    EXPECT_FALSE(splash.m_startTimeLabel->isVisible());
    EXPECT_FALSE(splash.m_endTimeLabel->isVisible());
    EXPECT_FALSE(splash.m_intervalLabel->isVisible());
}

TEST(SplashSearchFile, ManyNoticesInOneIntervalRepaintOnceAndKeepTheLatestTexts) {
    SearchWindow s;
    s.window.show();
    for (int i = 0; i < 1000; ++i) {
        // i * 49 / 999 runs from 0 to 49, so all 1000 notices fall between 1000 and 1049. They
        // share one repaint, while the labels still end on the last notice.
        s.now = 1000 + i * 49 / 999;
        s.window.item(i, 1000, QStringLiteral("/musica/faixa%1.mp3").arg(i));
    }
    EXPECT_EQ(s.window.repaintCount(), 1);
    EXPECT_EQ(s.window.m_indexLabel->text(), QStringLiteral("999"));
    EXPECT_EQ(s.window.m_countLabel->text(), QStringLiteral("1000"));
    EXPECT_EQ(s.window.m_itemLabel->text(), QStringLiteral("/musica/faixa999.mp3"));

    // At 1050, 50 past the first repaint, found repaints again and writes 007 - faixa7.mp3, with
    // the index padded to three digits.
    s.now = 1050;
    s.window.found(7, QStringLiteral("faixa7.mp3"));
    EXPECT_EQ(s.window.repaintCount(), 2);
    EXPECT_EQ(s.window.m_infoMemo->toPlainText(), QStringLiteral("007 - faixa7.mp3"));

    s.window.begin(QStringLiteral("Procurando..."));
    // begin at the same clock value adds no repaint, while end repaints regardless and sets the
    // status.
    EXPECT_EQ(s.window.repaintCount(), 2);
    s.window.end(QStringLiteral("Busca concluída"));
    EXPECT_EQ(s.window.repaintCount(), 3);
    EXPECT_EQ(s.window.m_statusLabel->text(), QStringLiteral("Busca concluída"));
}

TEST(SplashSearchFile, ANoticeWhileProcessingMessagesDoesNotRecurse) {
    SearchWindow s;
    s.window.show();
    bool innerReturned = false;
    bool nestedLoopRan = false;
    // The outer call is queued, so it runs only while begin processes events. Inside it, end must
    // not process events again, or the nested queued call would run before innerReturned is set.
    QMetaObject::invokeMethod(
        &s.window,
        [&] {
            QMetaObject::invokeMethod(
                &s.window, [&] { nestedLoopRan = !innerReturned; }, Qt::QueuedConnection);
            s.window.end(QStringLiteral("Fim"));
            innerReturned = true;
        },
        Qt::QueuedConnection);
    s.window.begin(QStringLiteral("Início"));
    ASSERT_TRUE(innerReturned);
    EXPECT_FALSE(nestedLoopRan);
    EXPECT_EQ(s.window.m_statusLabel->text(), QStringLiteral("Fim"));
    // The begin notice and the final notice that came during it.
    EXPECT_EQ(s.window.repaintCount(), 2);
}
