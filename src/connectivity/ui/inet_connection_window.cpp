/*
 * Shows and edits a TConnectionCheck. The window has two drawn spinners for network and internet
 * state, an LED that is off while a check runs, a clock, and the check's log with the newest line
 * on top. Fields set the intervals, URL and automatic checking, and edits go back through
 * setAutoCheck(), checarAgora() and aceitar(). showSettings() and showStates() redraw from the
 * check whenever it signals a change. TActivityMark turns only while it is both running and
 * visible, and the clock timer runs only while the window is shown.
 */
#include "connectivity/ui/inet_connection_window.h"

#include "connectivity/check_lan_settings.h"
#include "connectivity/connection_check.h"
#include "widgets/text_entry_watcher.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// 80 ms per 30-degree step: a full turn is 12 steps, 960 ms.
constexpr int kTurnMs = 80;

QSpinBox *minutesSpin(QWidget *parent) {
    auto *spin = new QSpinBox(parent);
    spin->setRange(TCheckLanSettings::kMinMinutes, TCheckLanSettings::kMaxMinutes);
    // Only a starting value inside the TCheckLanSettings bounds; showSettings() replaces it with
    // the stored minutes.
    spin->setValue(1);
    spin->setSuffix(QStringLiteral(" Minuto(s)"));
    return spin;
}
} // namespace

// ---- the drawn marks ------------------------------------------------------------------------

TActivityMark::TActivityMark(const QColor &colour, QWidget *parent)
    : QWidget(parent), m_colour(colour), m_timer(new QTimer(this)) {
    m_timer->setInterval(kTurnMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 30 degrees per tick, wrapping at 360.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TActivityMark::setRunning(bool on) {
    m_running = on;
    // The timer depends on both the flag and visibility, so a hidden mark never ticks while still
    // remembering it should run.
    follow();
    update();
}

bool TActivityMark::turning() const {
    // False for a mark that is running but hidden.
    return m_timer->isActive();
}

void TActivityMark::follow() {
    if (m_running && isVisible())
        m_timer->start();
    else
        m_timer->stop();
}

void TActivityMark::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    follow();
}

void TActivityMark::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    follow();
}

void TActivityMark::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 8-pixel margin leaves room for the pens. For example, a 40×30 widget gives side 22 at
    // (9, 4).
    const int side = std::min(width(), height()) - 8;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 3));
    p.drawEllipse(box);
    // A stopped mark shows only the grey ring.
    if (!m_running)
        return;
    p.setPen(QPen(m_colour, 4, Qt::SolidLine, Qt::RoundCap));
    // Two arcs a half turn apart, 90 degrees long.
    for (int arc : {m_angle, m_angle + 180})
        p.drawArc(box, -arc * 16, 90 * 16);
}

TLedLamp::TLedLamp(QWidget *parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TLedLamp::setOn(bool on) {
    m_on = on;
    update();
}

void TLedLamp::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    // The focal point 4 pixels in from the top-left puts the highlight upper left.
    QRadialGradient glow(box.center(), box.width() / 2, box.topLeft() + QPointF(4, 4));
    glow.setColorAt(0, m_on ? QColor(0xb8, 0xff, 0xb0) : QColor(0x50, 0x60, 0x50));
    glow.setColorAt(1, m_on ? QColor(0x10, 0xa0, 0x20) : QColor(0x20, 0x28, 0x20));
    p.setBrush(glow);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.drawEllipse(box);
}

// ---- the window -----------------------------------------------------------------------------

TfrmiNetConnection::TfrmiNetConnection(TConnectionCheck &check, QWidget *parent)
    : TformBasic(QStringLiteral("Verificação de conexão"), parent), m_check(&check),
      m_clock(new QTimer(this)), m_watcher(new TTextEntryWatcher(this)) {
    setObjectName(QStringLiteral("frmiNetConnection"));
    m_topBasicFrame->setFrameTopTitle(
        QStringLiteral("Norva Labs - Configuração de checagem de comunicação"));
    resize(717, 535);
    // The watcher's focus signals are passed on as this window's own.
    connect(m_watcher, &TTextEntryWatcher::focusEntered, this, &TfrmiNetConnection::focusEntered);
    connect(m_watcher, &TTextEntryWatcher::focusLeft, this, &TfrmiNetConnection::focusLeft);

    auto *layout = new QVBoxLayout(clientArea());
    auto *states = new QGridLayout;
    m_gifNetwork = new TActivityMark(QColor(0x1e, 0x6f, 0xd0), clientArea());
    m_gifNetwork->setObjectName(QStringLiteral("gifNetwork"));
    m_gifInternet = new TActivityMark(QColor(0x10, 0x9a, 0x40), clientArea());
    m_gifInternet->setObjectName(QStringLiteral("gifInternet"));
    m_jvld1 = new TLedLamp(clientArea());
    m_jvld1->setObjectName(QStringLiteral("jvld1"));
    m_clockLabel = new QLabel(clientArea());
    m_clockLabel->setObjectName(QStringLiteral("lblClock"));
    states->addWidget(m_gifNetwork, 0, 0, Qt::AlignHCenter);
    states->addWidget(m_gifInternet, 0, 1, Qt::AlignHCenter);
    states->addWidget(new QLabel(QStringLiteral("Rede"), clientArea()), 1, 0, Qt::AlignHCenter);
    states->addWidget(new QLabel(QStringLiteral("Internet"), clientArea()), 1, 1, Qt::AlignHCenter);
    states->addWidget(m_jvld1, 0, 2, Qt::AlignCenter);
    states->addWidget(m_clockLabel, 0, 3, Qt::AlignRight | Qt::AlignVCenter);
    states->setColumnStretch(3, 1);
    layout->addLayout(states);

    m_memoConection = new QPlainTextEdit(clientArea());
    m_memoConection->setObjectName(QStringLiteral("MemoConection"));
    m_memoConection->setReadOnly(true);
    m_memoConection->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_memoConection, 1);

    auto *form = new QFormLayout;
    m_internetSpin = minutesSpin(clientArea());
    m_redeSpin = minutesSpin(clientArea());
    form->addRow(QStringLiteral("Checar internet a cada"), m_internetSpin);
    form->addRow(QStringLiteral("Checar rede a cada"), m_redeSpin);
    m_urlEdit = new QLineEdit(clientArea());
    m_urlEdit->setPlaceholderText(
        QStringLiteral("https://exemplo.com.br (vazio: estado do sistema)"));
    form->addRow(QStringLiteral("URL de checagem"), m_urlEdit);
    layout->addLayout(form);
    // Only the URL field is watched for focus.
    m_watcher->watch(m_urlEdit);

    auto *row = new QHBoxLayout;
    m_automaticaCheck = new QCheckBox(QStringLiteral("Internet checagem automática"), clientArea());
    m_automaticaCheck->setChecked(true);
    m_checarAgoraButton = new QPushButton(QStringLiteral("Checar agora"), clientArea());
    // Disabled to match the checked box; showSettings() later sets both from the stored settings.
    m_checarAgoraButton->setEnabled(false);
    row->addWidget(m_automaticaCheck);
    row->addWidget(m_checarAgoraButton);
    row->addStretch(1);
    layout->addLayout(row);

    auto *accept = new QHBoxLayout;
    m_aceitarLabel =
        new QLabel(QStringLiteral("Clique em aceitar para gravar as informações"), clientArea());
    m_aceitarButton = new QPushButton(QStringLiteral("Aceitar"), clientArea());
    accept->addWidget(m_aceitarLabel, 1);
    accept->addWidget(m_aceitarButton);
    layout->addLayout(accept);

    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TfrmiNetConnection::tickClock);
    tickClock();

    // The log so far, newest first, then each new line on top.
    m_memoConection->setPlainText(check.log().join(QLatin1Char('\n')));
    connect(&check, &TConnectionCheck::logAdded, this, [this](const QString &line) {
        QTextCursor cursor(m_memoConection->document());
        cursor.movePosition(QTextCursor::Start);
        // The newline goes after the new line only when the memo already has text, so the bottom
        // line never ends with one.
        cursor.insertText(m_memoConection->document()->isEmpty() ? line : line + QLatin1Char('\n'));
    });
    connect(&check, &TConnectionCheck::checkStarted, m_jvld1, [this] { m_jvld1->setOn(false); });
    // The LED's context is the LED itself, so these connections end when it is destroyed.
    connect(&check, &TConnectionCheck::checkEnded, m_jvld1, [this] { m_jvld1->setOn(true); });
    connect(&check, &TConnectionCheck::networkChanged, this, &TfrmiNetConnection::showStates);
    connect(&check, &TConnectionCheck::internetChanged, this, &TfrmiNetConnection::showStates);
    connect(&check, &TConnectionCheck::settingsChanged, this, &TfrmiNetConnection::showSettings);
    showSettings();
    showStates();
    // On means no check is running, matching the two connections above.
    m_jvld1->setOn(!check.checking());

    connect(m_automaticaCheck, &QCheckBox::toggled, this, [this](bool on) {
        // A manual check is offered only while automatic checking is off.
        m_checarAgoraButton->setEnabled(!on);
        if (m_check)
            m_check->setAutoCheck(on);
    });
    connect(m_checarAgoraButton, &QPushButton::clicked, this, [this] {
        if (m_check)
            m_check->checarAgora();
    });
    connect(m_aceitarButton, &QPushButton::clicked, this, [this] {
        if (!m_check)
            return;
        TCheckLanSettings fields;
        fields.internetMinutes = m_internetSpin->value();
        fields.lanMinutes = m_redeSpin->value();
        fields.autoCheck = m_automaticaCheck->isChecked();
        fields.url = m_urlEdit->text();
        // The label shows whatever text aceitar() returns for the fields.
        m_aceitarLabel->setText(m_check->aceitar(fields));
    });
}

TfrmiNetConnection::~TfrmiNetConnection() {
    // The children die after this object: their focus leaving must not reach it.
    disconnect(m_watcher, nullptr, this, nullptr);
}

void TfrmiNetConnection::showSettings() {
    if (!m_check)
        return;
    const TCheckLanSettings &s = m_check->settings();
    m_internetSpin->setValue(s.internetMinutes);
    m_redeSpin->setValue(s.lanMinutes);
    m_urlEdit->setText(s.url);
    // Blocking the box's signals keeps loading the settings from calling setAutoCheck() back on
    // the check, so the button is set by hand below.
    const QSignalBlocker block(m_automaticaCheck);
    m_automaticaCheck->setChecked(s.autoCheck);
    m_checarAgoraButton->setEnabled(!s.autoCheck);
}

void TfrmiNetConnection::showStates() {
    // A spinner turns only for Up or OK; down and unknown both leave a still ring.
    m_gifNetwork->setRunning(networkState() == TNetworkState::Up);
    m_gifInternet->setRunning(internetState() == TInternetState::OK);
}

void TfrmiNetConnection::tickClock() {
    // With a check, the time comes from its clockHook(); without one, from the wall clock.
    m_clockLabel->setText(clockText(m_check ? m_check->clockHook() : QTime::currentTime()));
}

// The clock runs only while the tab is on screen (the animations see to themselves).
void TfrmiNetConnection::showEvent(QShowEvent *event) {
    TformBasic::showEvent(event);
    // Refreshed at once, so the label isn't up to a second old when the window appears.
    tickClock();
    m_clock->start();
}

void TfrmiNetConnection::hideEvent(QHideEvent *event) {
    TformBasic::hideEvent(event);
    m_clock->stop();
}
