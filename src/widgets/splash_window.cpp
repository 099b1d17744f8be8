/*
 * Shows start-up and work progress in a small window. TformSplash builds a frameless panel with
 * welcome and version text, a work line, a progress bar, a read-only log, a hidden item group,
 * time labels and hidden pause and stop buttons, and ticks an elapsed-time label once a second
 * while its clock runs. setProgress paints only while the window is exposed and at most once per
 * kRepaintMs. TfrmSplashSearchFile reuses the panel as a tool window for a file search: begin,
 * item, found and end set its texts and then call flush, which repaints and processes events at
 * most once per kFlushIntervalMs unless forced, and guards against being re-entered.
 */
#include "widgets/splash_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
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

// Plain text format, so item names or paths with markup characters show exactly as given.
QLabel *plainLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A label whose long text (paths, file names) must not widen the window.
QLabel *stretchLabel(const QString &text, QWidget *parent) {
    QLabel *label = plainLabel(text, parent);
    // The Ignored horizontal policy lets the layout shrink the label below its text's width; the
    // 40-pixel minimum keeps it from disappearing.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(40);
    return label;
}

const QColor kEdgeColour(0x0b, 0x4f, 0x4f);

// A label's own text colour (when valid), pixel size (when not 0) and weight.
void setTextLook(QLabel *label, const QColor &colour, int pixelSize, bool bold) {
    // An invalid colour keeps the palette's and a pixel size of 0 keeps the font's size, but
    // boldness is always set, so false clears it.
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    QFont font = label->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
}

QString elapsedText(qint64 ms) {
    // Hours do not wrap at a day: 90061000 ms is 90061 s, shown as "25:01:01".
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString splashCounterText(int value) {
    // Zero-padded to at least three digits: 7 gives "007", while 1234 stays "1234".
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

TformSplash::TformSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("formSplash"));
    setWindowTitle(QStringLiteral("Norva Tools"));
    setMinimumWidth(460);

    // Frameless: the border paintEvent draws is the window's only edge. Colours and fonts are set
    // without style sheets: a sheet here made every widget of the splash slower to show.
    auto *outer = new QVBoxLayout(this);
    // The outer layout and the frame are kept so TfrmSplashSearchFile can drop the margin left for
    // the painted border.
    m_outer = outer;
    // The 1-pixel margin keeps the frame inside the border paintEvent draws on the window's
    // outermost pixels.
    outer->setContentsMargins(1, 1, 1, 1);
    auto *frame = new QFrame(this);
    m_frame = frame;
    frame->setObjectName(QStringLiteral("splashFrame"));
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    m_icon = new QLabel(frame);
    m_icon->setFixedSize(kIconSize, kIconSize);
    // The icon stays hidden until setIcon gets a non-null icon.
    m_icon->hide();
    head->addWidget(m_icon, 0, Qt::AlignTop);
    auto *headText = new QVBoxLayout;
    headText->setSpacing(2);
    m_welcomeLabel = plainLabel(QStringLiteral("Norva Tools"), frame);
    m_welcomeLabel->setWordWrap(true);
    setTextLook(m_welcomeLabel, kEdgeColour, 15, true);
    headText->addWidget(m_welcomeLabel);
    m_versionLabel = plainLabel(QString(), frame);
    setTextLook(m_versionLabel, QColor(0x50, 0x50, 0x50), 0, false);
    headText->addWidget(m_versionLabel);
    headText->addStretch(1);
    head->addLayout(headText, 1);
    layout->addLayout(head);

    m_workInfoLabel = stretchLabel(QString(), frame);
    setTextLook(m_workInfoLabel, QColor(), 0, true);
    layout->addWidget(m_workInfoLabel);
    m_progress = new QProgressBar(frame);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    m_infoMemo = new QPlainTextEdit(frame);
    m_infoMemo->setReadOnly(true);
    m_infoMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_infoMemo->setFixedHeight(96);
    layout->addWidget(m_infoMemo);

    m_itemsGroup = new QGroupBox(QStringLiteral("Operações com itens"), frame);
    auto *grid = new QGridLayout(m_itemsGroup);
    // Only the value columns 1 and 3 stretch, so the caption labels stay as narrow as their text.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    m_itemLabel = stretchLabel(kUnknown, m_itemsGroup);
    m_indexLabel = plainLabel(splashCounterText(0), m_itemsGroup);
    m_countLabel = plainLabel(splashCounterText(0), m_itemsGroup);
    m_statusLabel = stretchLabel(kUnknown, m_itemsGroup);
    grid->addWidget(new QLabel(QStringLiteral("Item:"), m_itemsGroup), 0, 0);
    grid->addWidget(m_itemLabel, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Índice:"), m_itemsGroup), 1, 0);
    grid->addWidget(m_indexLabel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total:"), m_itemsGroup), 1, 2);
    grid->addWidget(m_countLabel, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Situação:"), m_itemsGroup), 2, 0);
    grid->addWidget(m_statusLabel, 2, 1, 1, 3);
    // Only TfrmSplashSearchFile shows the item group.
    m_itemsGroup->hide();
    layout->addWidget(m_itemsGroup);

    auto *times = new QHBoxLayout;
    m_startTimeLabel = plainLabel(QStringLiteral("Início: ") + kNoTime, frame);
    m_endTimeLabel = plainLabel(QStringLiteral("Término: ") + kNoTime, frame);
    m_intervalLabel = plainLabel(QStringLiteral("Decorrido: ") + elapsedText(0), frame);
    times->addWidget(m_startTimeLabel);
    times->addStretch(1);
    times->addWidget(m_endTimeLabel);
    times->addStretch(1);
    times->addWidget(m_intervalLabel);
    layout->addLayout(times);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pausePlayButton = new QPushButton(QStringLiteral("Pausar"), frame);
    m_stopButton = new QPushButton(QStringLiteral("Parar"), frame);
    m_pausePlayButton->hide();
    m_stopButton->hide();
    buttons->addWidget(m_pausePlayButton);
    buttons->addWidget(m_stopButton);
    layout->addLayout(buttons);
    connect(m_pausePlayButton, &QPushButton::clicked, this, &TformSplash::pausePlay);
    connect(m_stopButton, &QPushButton::clicked, this, &TformSplash::stop);

    // Each tick recomputes from m_clock, so a late or missed tick never puts the shown time
    // behind.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &TformSplash::updateInterval);
}

void TformSplash::setIcon(const QIcon &icon) {
    // A null icon gives an empty pixmap and hides the label, so it takes no room in the header.
    m_icon->setPixmap(icon.pixmap(kIconSize, kIconSize));
    m_icon->setVisible(!icon.isNull());
    setWindowIcon(icon);
}

void TformSplash::setWelcomeText(const QString &text) {
    m_welcomeLabel->setText(text);
}

void TformSplash::setVersionText(const QString &version) {
    m_versionLabel->setText(QStringLiteral("Versão: ") + version);
}

void TformSplash::changeWorkInfo(const QString &text) {
    m_workInfoLabel->setText(text);
}

void TformSplash::addInfo(const QString &line) {
    // A cursor of our own, so the view only moves when the rule below says so.
    QTextCursor cursor(m_infoMemo->document());
    cursor.movePosition(QTextCursor::End);
    // The first line gets no leading newline, so the log never starts with an empty line;
    // m_infoLines counts calls, not line breaks inside a text.
    cursor.insertText(m_infoLines == 0 ? line : QLatin1Char('\n') + line);
    ++m_infoLines;
    // Up to kInfoLinesBeforeScroll lines the view stays where it is; after that each new line
    // brings the view to the end.
    if (m_infoLines > kInfoLinesBeforeScroll) {
        QScrollBar *bar = m_infoMemo->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

void TformSplash::setProgress(int value) {
    // Painted at once, so that a start-up holding the event loop still shows the bar move, but
    // not more often than the eye follows: each paint cost more than the start-up step it showed.
    // Before the window is on screen a paint is wasted; its first exposure shows the latest value.
    const QWindow *window = windowHandle();
    const bool paintNow =
        window && window->isExposed() &&
        (!m_progressPainted.isValid() || m_progressPainted.elapsed() >= kRepaintMs);
    // With updates off, setValue stores the value without painting the bar itself, so the bar
    // paints during the call only when paintNow holds.
    m_progress->setUpdatesEnabled(paintNow);
    m_progress->setValue(value);
    // Enabling updates again queues a paint of the latest value.
    m_progress->setUpdatesEnabled(true);
    // The throttle counts from the last paint actually made, not from the last call.
    if (paintNow)
        m_progressPainted.start();
}

void TformSplash::setStartTime(const QDateTime &time) {
    m_startTime = time;
    // Only the time of day is shown; the date stays in m_startTime.
    m_startTimeLabel->setText(QStringLiteral("Início: ") + time.toString(kTimeFormat));
}

void TformSplash::setEndTime(const QDateTime &time) {
    m_endTime = time;
    m_endTimeLabel->setText(QStringLiteral("Término: ") + time.toString(kTimeFormat));
}

void TformSplash::startClock() {
    m_clock.start();
    updateInterval();
    m_clockTimer->start();
}

void TformSplash::stopClock() {
    // One last update before the timer stops, so the label shows the full elapsed time; stopping
    // an already stopped clock leaves the label untouched.
    if (m_clockTimer->isActive())
        updateInterval();
    m_clockTimer->stop();
}

bool TformSplash::clockRunning() const {
    return m_clockTimer->isActive();
}

void TformSplash::hideTimeLabels() {
    m_startTimeLabel->hide();
    m_endTimeLabel->hide();
    m_intervalLabel->hide();
}

void TformSplash::showButtons() {
    m_pausePlayButton->show();
    m_stopButton->show();
}

void TformSplash::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    // m_edge is false when the window manager draws the edge instead.
    if (!m_edge)
        return;
    QPainter painter(this);
    painter.setPen(kEdgeColour);
    // Shrinking by one on the right and bottom keeps those border lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TformSplash::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Centred once, on the first show as a top-level window; later shows keep wherever the window
    // was since moved.
    if (m_placed || !isWindow())
        return;
    m_placed = true;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect box = frameGeometry();
        // frameGeometry includes any system frame, and availableGeometry leaves out areas such as
        // task bars, so the whole window is centred in the usable space.
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
}

void TformSplash::pausePlay() {
    // Each click flips m_paused and switches both the work line and the button's caption with it.
    m_paused = !m_paused;
    changeWorkInfo(m_paused ? QStringLiteral("Pausado...") : QStringLiteral("Trabalhando..."));
    m_pausePlayButton->setText(m_paused ? QStringLiteral("Continuar") : QStringLiteral("Pausar"));
}

void TformSplash::stop() {
    changeWorkInfo(QStringLiteral("Parado."));
    m_statusLabel->setText(QStringLiteral("Parado."));
    // The texts are set first, then the stop is requested and the window closed; stopped is
    // emitted only after the close.
    requestStop();
    close();
    emit stopped();
}

void TformSplash::updateInterval() {
    m_intervalLabel->setText(QStringLiteral("Decorrido: ") +
                             elapsedText(m_clock.isValid() ? m_clock.elapsed() : 0));
}

TfrmSplashSearchFile::TfrmSplashSearchFile(QWidget *parent) : TformSplash(parent) {
    setObjectName(QStringLiteral("frmSplashSearchFile"));
    // setWindowFlags replaces the base constructor's splash flags, making this a tool window that
    // stays on top and has the system frame.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Procurando arquivos"));
    setMinimumWidth(400);
    // The window manager draws the edge of this one.
    m_edge = false;
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_welcomeLabel->hide();
    m_versionLabel->hide();
    m_itemsGroup->show();
    // An empty clock selects the default steady clock below.
    setClock({});
}

void TfrmSplashSearchFile::setClock(TMsClock clock) {
    // Any non-empty callable returning milliseconds is used as given.
    if (clock) {
        m_now = std::move(clock);
        return;
    }
    // The shared pointer keeps the timer alive in every copy of the lambda stored in m_now.
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    m_now = [steady] { return steady->elapsed(); };
}

void TfrmSplashSearchFile::begin(const QString &text) {
    m_statusLabel->setText(text);
    flush(false);
}

void TfrmSplashSearchFile::item(int index, int count, const QString &text) {
    m_indexLabel->setText(splashCounterText(index));
    m_countLabel->setText(splashCounterText(count));
    m_itemLabel->setText(text);
    // A count of 0 or less leaves the bar's range and value as they were; the index is held inside
    // the range, so index 12 of count 10 shows a full bar.
    if (count > 0) {
        m_progress->setRange(0, count);
        m_progress->setValue(std::clamp(index, 0, count));
    }
    flush(false);
}

void TfrmSplashSearchFile::found(int index, const QString &text) {
    addInfo(splashCounterText(index) + QStringLiteral(" - ") + text);
    flush(false);
}

void TfrmSplashSearchFile::end(const QString &text) {
    m_statusLabel->setText(text);
    // Forced, so the final status is always painted even if the last flush was moments ago.
    flush(true);
}

void TfrmSplashSearchFile::flush(bool force) {
    // A notice that comes while we process messages only updates the texts; a final one is
    // painted when the outer flush returns.
    if (m_inFlush) {
        m_forcePending = m_forcePending || force;
        return;
    }
    const qint64 now = m_now();
    // The first unforced flush always passes; later ones pass only once kFlushIntervalMs has gone
    // by since the previous flush, forced or not.
    if (!force && m_flushedOnce && now - m_lastFlush < kFlushIntervalMs)
        return;
    m_flushedOnce = true;
    m_lastFlush = now;
    m_inFlush = true;
    // m_repaints counts every attempt, also those skipped because the window is hidden.
    ++m_repaints;
    if (isVisible())
        repaint();
    QPointer<TfrmSplashSearchFile> self(this);
    // Processing events can run code that destroys this window; the QPointer then reads null and
    // no member is touched after it.
    QCoreApplication::processEvents();
    if (!self)
        return;
    // A forced flush that arrived during processEvents is painted here, once, however many
    // arrived.
    if (m_forcePending) {
        m_forcePending = false;
        ++m_repaints;
        if (isVisible())
            repaint();
    }
    // Cleared only on the normal path; a destroyed window leaves nothing to reset.
    m_inFlush = false;
}
