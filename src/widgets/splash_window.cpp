#include "widgets/splash_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>

#include "core/stop_flag.h"

namespace {
const QString kUnknown = QStringLiteral("Desconhecido");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kNoTime = QStringLiteral("--:--:--");
constexpr int kIconSize = 48;

QLabel *PlainLabel(const QString &aText, QWidget *aParent) {
    auto *label = new QLabel(aText, aParent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A label whose long text (paths, file names) must not widen the window.
QLabel *StretchLabel(const QString &aText, QWidget *aParent) {
    QLabel *label = PlainLabel(aText, aParent);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(40);
    return label;
}

QString ElapsedText(qint64 aMs) {
    const qint64 seconds = aMs / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString SplashCounterText(int aValue) {
    return QStringLiteral("%1").arg(aValue, 3, 10, QLatin1Char('0'));
}

TformSplash::TformSplash(QWidget *aParent)
    : QWidget(aParent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("formSplash"));
    setWindowTitle(QStringLiteral("Norva Tools"));
    setMinimumWidth(460);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    FFrame = frame;
    frame->setObjectName(QStringLiteral("splashFrame"));
    // Frameless: the border is the window's only edge.
    frame->setStyleSheet(QStringLiteral("#splashFrame{border:1px solid #0b4f4f;}"));
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    imgIcon = new QLabel(frame);
    imgIcon->setFixedSize(kIconSize, kIconSize);
    imgIcon->hide();
    head->addWidget(imgIcon, 0, Qt::AlignTop);
    auto *headText = new QVBoxLayout;
    headText->setSpacing(2);
    lblWelcome = PlainLabel(QStringLiteral("Norva Tools"), frame);
    lblWelcome->setWordWrap(true);
    lblWelcome->setStyleSheet(QStringLiteral("color:#0b4f4f;font-size:15px;font-weight:bold;"));
    headText->addWidget(lblWelcome);
    lblVersion = PlainLabel(QString(), frame);
    lblVersion->setStyleSheet(QStringLiteral("color:#505050;"));
    headText->addWidget(lblVersion);
    headText->addStretch(1);
    head->addLayout(headText, 1);
    layout->addLayout(head);

    lblWorkInfo = StretchLabel(QString(), frame);
    lblWorkInfo->setStyleSheet(QStringLiteral("font-weight:bold;"));
    layout->addWidget(lblWorkInfo);
    pbProgress = new QProgressBar(frame);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    layout->addWidget(pbProgress);
    memoInfo = new QPlainTextEdit(frame);
    memoInfo->setReadOnly(true);
    memoInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoInfo->setFixedHeight(96);
    layout->addWidget(memoInfo);

    gbItems = new QGroupBox(QStringLiteral("Operações com itens"), frame);
    auto *grid = new QGridLayout(gbItems);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    lblItem = StretchLabel(kUnknown, gbItems);
    lblIndex = PlainLabel(SplashCounterText(0), gbItems);
    lblCount = PlainLabel(SplashCounterText(0), gbItems);
    lblStatus = StretchLabel(kUnknown, gbItems);
    grid->addWidget(new QLabel(QStringLiteral("Item:"), gbItems), 0, 0);
    grid->addWidget(lblItem, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Índice:"), gbItems), 1, 0);
    grid->addWidget(lblIndex, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total:"), gbItems), 1, 2);
    grid->addWidget(lblCount, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Situação:"), gbItems), 2, 0);
    grid->addWidget(lblStatus, 2, 1, 1, 3);
    gbItems->hide();
    layout->addWidget(gbItems);

    auto *times = new QHBoxLayout;
    lblStartTime = PlainLabel(QStringLiteral("Início: ") + kNoTime, frame);
    lblEndTime = PlainLabel(QStringLiteral("Término: ") + kNoTime, frame);
    lblInterval = PlainLabel(QStringLiteral("Decorrido: ") + ElapsedText(0), frame);
    times->addWidget(lblStartTime);
    times->addStretch(1);
    times->addWidget(lblEndTime);
    times->addStretch(1);
    times->addWidget(lblInterval);
    layout->addLayout(times);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnPausePlay = new QPushButton(QStringLiteral("Pausar"), frame);
    btnStop = new QPushButton(QStringLiteral("Parar"), frame);
    btnPausePlay->hide();
    btnStop->hide();
    buttons->addWidget(btnPausePlay);
    buttons->addWidget(btnStop);
    layout->addLayout(buttons);
    connect(btnPausePlay, &QPushButton::clicked, this, &TformSplash::PausePlay);
    connect(btnStop, &QPushButton::clicked, this, &TformSplash::Stop);

    FClockTimer = new QTimer(this);
    FClockTimer->setInterval(1000);
    connect(FClockTimer, &QTimer::timeout, this, &TformSplash::UpdateInterval);
}

void TformSplash::SetIcon(const QIcon &aIcon) {
    imgIcon->setPixmap(aIcon.pixmap(kIconSize, kIconSize));
    imgIcon->setVisible(!aIcon.isNull());
    setWindowIcon(aIcon);
}

void TformSplash::SetWelcomeText(const QString &aText) {
    lblWelcome->setText(aText);
}

void TformSplash::SetVersionText(const QString &aVersion) {
    lblVersion->setText(QStringLiteral("Versão: ") + aVersion);
}

void TformSplash::ChangeWorkInfo(const QString &aText) {
    lblWorkInfo->setText(aText);
}

void TformSplash::AddInfo(const QString &aLine) {
    // A cursor of our own, so the view only moves when the rule below says so.
    QTextCursor cursor(memoInfo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(FInfoLines == 0 ? aLine : QLatin1Char('\n') + aLine);
    ++FInfoLines;
    if (FInfoLines > kInfoLinesBeforeScroll) {
        QScrollBar *bar = memoInfo->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

void TformSplash::SetProgress(int aValue) {
    // The bar repaints itself at once on every value; before the window is on screen that
    // paint is wasted work, and the first exposure paints the latest value anyway.
    const QWindow *window = windowHandle();
    const bool onScreen = window && window->isExposed();
    pbProgress->setUpdatesEnabled(onScreen);
    pbProgress->setValue(aValue);
    pbProgress->setUpdatesEnabled(true);
}

void TformSplash::SetStartTime(const QDateTime &aTime) {
    FStartTime = aTime;
    lblStartTime->setText(QStringLiteral("Início: ") + aTime.toString(kTimeFormat));
}

void TformSplash::SetEndTime(const QDateTime &aTime) {
    FEndTime = aTime;
    lblEndTime->setText(QStringLiteral("Término: ") + aTime.toString(kTimeFormat));
}

void TformSplash::StartClock() {
    FClock.start();
    UpdateInterval();
    FClockTimer->start();
}

void TformSplash::StopClock() {
    if (FClockTimer->isActive()) UpdateInterval();
    FClockTimer->stop();
}

bool TformSplash::ClockRunning() const {
    return FClockTimer->isActive();
}

void TformSplash::HideTimeLabels() {
    lblStartTime->hide();
    lblEndTime->hide();
    lblInterval->hide();
}

void TformSplash::ShowButtons() {
    btnPausePlay->show();
    btnStop->show();
}

void TformSplash::showEvent(QShowEvent *aEvent) {
    QWidget::showEvent(aEvent);
    if (FPlaced || !isWindow()) return;
    FPlaced = true;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect box = frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
}

void TformSplash::PausePlay() {
    FPaused = !FPaused;
    ChangeWorkInfo(FPaused ? QStringLiteral("Pausado...") : QStringLiteral("Trabalhando..."));
    btnPausePlay->setText(FPaused ? QStringLiteral("Continuar") : QStringLiteral("Pausar"));
}

void TformSplash::Stop() {
    ChangeWorkInfo(QStringLiteral("Parado."));
    lblStatus->setText(QStringLiteral("Parado."));
    RequestStop();
    close();
    emit stopped();
}

void TformSplash::UpdateInterval() {
    lblInterval->setText(QStringLiteral("Decorrido: ") +
                         ElapsedText(FClock.isValid() ? FClock.elapsed() : 0));
}

TfrmSplashSearchFile::TfrmSplashSearchFile(QWidget *aParent) : TformSplash(aParent) {
    setObjectName(QStringLiteral("frmSplashSearchFile"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Procurando arquivos"));
    setMinimumWidth(400);
    // The window manager draws the edge of this one.
    FFrame->setStyleSheet(QStringLiteral("#splashFrame{border:none;}"));
    lblWelcome->hide();
    lblVersion->hide();
    gbItems->show();
    SetClock({});
}

void TfrmSplashSearchFile::SetClock(TMsClock aClock) {
    if (aClock) {
        FNow = std::move(aClock);
        return;
    }
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    FNow = [steady] { return steady->elapsed(); };
}

void TfrmSplashSearchFile::begin(const QString &aText) {
    lblStatus->setText(aText);
    Flush(false);
}

void TfrmSplashSearchFile::item(int aIndex, int aCount, const QString &aText) {
    lblIndex->setText(SplashCounterText(aIndex));
    lblCount->setText(SplashCounterText(aCount));
    lblItem->setText(aText);
    if (aCount > 0) {
        pbProgress->setRange(0, aCount);
        pbProgress->setValue(std::clamp(aIndex, 0, aCount));
    }
    Flush(false);
}

void TfrmSplashSearchFile::found(int aIndex, const QString &aText) {
    AddInfo(SplashCounterText(aIndex) + QStringLiteral(" - ") + aText);
    Flush(false);
}

void TfrmSplashSearchFile::end(const QString &aText) {
    lblStatus->setText(aText);
    Flush(true);
}

void TfrmSplashSearchFile::Flush(bool aForce) {
    // A notice that comes while we process messages only updates the texts; a final one is
    // painted when the outer flush returns.
    if (FInFlush) {
        FForcePending = FForcePending || aForce;
        return;
    }
    const qint64 now = FNow();
    if (!aForce && FFlushedOnce && now - FLastFlush < kFlushIntervalMs) return;
    FFlushedOnce = true;
    FLastFlush = now;
    FInFlush = true;
    ++FRepaints;
    if (isVisible()) repaint();
    QPointer<TfrmSplashSearchFile> self(this);
    QCoreApplication::processEvents();
    if (!self) return;
    if (FForcePending) {
        FForcePending = false;
        ++FRepaints;
        if (isVisible()) repaint();
    }
    FInFlush = false;
}
