/*
 * Shows small frameless notices at the bottom right of the primary screen and keeps several of
 * them stacked. A notification has a fixed width and takes its height from its wrapped text.
 * popup() shows it without taking focus and starts a one-shot timer; on timeout the window fades
 * out and closes, and a click closes it at once. TAlertStack tracks added notifications through
 * guarded pointers, recomputes every position with alertStackPositions whenever one changes size
 * or is destroyed, and moves each one there.
 */
#include "widgets/alert_notification.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kWidth = 320;
} // namespace

// Fills columns from the bottom up, right to left. Each size goes just above the previous one;
// when it would cross the top margin, a new column starts to the left, shifted by the widest width
// in the current column plus spacing. Example: area 0,0 1000x500, margin 10, spacing 5, three
// sizes of 320x200. The first goes to (670,290) and the second to (670,85). The third would reach
// -120, above the top edge of 10, so it starts a new column at (345,290).
QList<QPoint> alertStackPositions(const QRect &area, const QList<QSize> &sizes, int margin,
                                  int spacing) {
    QList<QPoint> result;
    result.reserve(sizes.size());
    int right = area.x() + area.width() - margin;
    const int bottom = area.y() + area.height() - margin;
    const int top = area.y() + margin;
    int y = bottom;
    int columnWidth = 0;
    int inColumn = 0;
    for (const QSize &size : sizes) {
        // The check on inColumn keeps at least one item in every column, even an item taller than
        // the area.
        if (inColumn > 0 && y - size.height() < top) {
            right -= columnWidth + spacing;
            y = bottom;
            columnWidth = 0;
            inColumn = 0;
        }
        const QPoint pos(right - size.width(), y - size.height());
        result.append(pos);
        y = pos.y() - spacing;
        columnWidth = std::max(columnWidth, size.width());
        ++inColumn;
    }
    return result;
}

// ToolTip with WindowDoesNotAcceptFocus and WA_ShowWithoutActivating keeps the pop-up from taking
// focus from the active window. WA_DeleteOnClose makes any close(), from the fade or from a click,
// delete the widget, and that deletion is what takes it out of a TAlertStack.
TAlertNotification::TAlertNotification(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("alertNotification"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kWidth);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("alertFrame"));
    frame->setStyleSheet(
        QStringLiteral("#alertFrame{background:#fdfdfd;border:1px solid #0b4f4f;}"
                       "#alertTitle{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #008080,"
                       "stop:1 #7fc4c4);color:white;font-weight:bold;padding:4px 6px;}"
                       "#alertMessage{color:#202020;padding:8px 8px 10px 8px;}"));
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    // Titles carry the user's name and messages may quote outside text: never rich text.
    m_title = new QLabel(QString(), frame);
    m_title->setObjectName(QStringLiteral("alertTitle"));
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);
    m_message = new QLabel(QString(), frame);
    m_message->setObjectName(QStringLiteral("alertMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_message);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TAlertNotification::fadeOut);

    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    // When the fade ends, the widget closes and is deleted.
    connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::close);
    fitHeight();
}

void TAlertNotification::fitHeight() {
    // Wrapped text: the height follows from the fixed width. The inner frame's change reaches
    // this layout only through a posted event, so drop its cache here.
    QLayout *box = layout();
    box->invalidate();
    box->activate();
    resize(kWidth, box->hasHeightForWidth() ? box->totalHeightForWidth(kWidth)
                                            : box->totalSizeHint().height());
}

QString TAlertNotification::title() const {
    return m_title->text();
}

void TAlertNotification::setTitle(const QString &title) {
    m_title->setText(title);
    fitHeight();
    // Lets a stack move the other notifications to fit the new height.
    emit layoutChanged();
}

QString TAlertNotification::message() const {
    return m_message->text();
}

void TAlertNotification::setMessage(const QString &message) {
    m_message->setText(message);
    fitHeight();
    emit layoutChanged();
}

void TAlertNotification::setDisplayTime(int ms) {
    // A negative time becomes 0, so the timer fires on the next pass of the event loop and the
    // fade starts almost at once.
    m_displayTime = std::max(0, ms);
}

void TAlertNotification::popup() {
    // Opacity goes back to 1.0 so the notice starts fully visible; each call restarts the
    // countdown from m_displayTime.
    setWindowOpacity(1.0);
    show();
    raise();
    m_timer->start(m_displayTime);
}

void TAlertNotification::mousePressEvent(QMouseEvent *event) {
    event->accept();
    // Both the timer and the fade are stopped before closing, so neither one fires again after the
    // close.
    m_timer->stop();
    m_fade->stop();
    close();
}

void TAlertNotification::fadeOut() {
    m_fade->start();
}

TAlertStack::TAlertStack(QObject *parent) : QObject(parent) {}

void TAlertStack::add(TAlertNotification *notification) {
    if (!notification)
        return;
    m_items.append(notification);
    connect(notification, &TAlertNotification::layoutChanged, this, &TAlertStack::restack);
    // An entry is dropped if its pointer is null or equals the object being destroyed, whichever
    // the QPointer shows at that moment. The rest are restacked to close the gap.
    connect(notification, &QObject::destroyed, this, [this](QObject *gone) {
        m_items.removeIf(
            [gone](const QPointer<QObject> &item) { return item.isNull() || item.data() == gone; });
        restack();
    });
    restack();
}

QList<TAlertNotification *> TAlertStack::notifications() const {
    QList<TAlertNotification *> result;
    for (const QPointer<QObject> &item : m_items)
        if (item)
            result.append(static_cast<TAlertNotification *>(item.data()));
    return result;
}

// Without a primary screen nothing moves. Positions follow the order in which notifications were
// added, so the oldest one sits in the bottom right corner.
void TAlertStack::restack() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QList<TAlertNotification *> items = notifications();
    QList<QSize> sizes;
    sizes.reserve(items.size());
    for (const TAlertNotification *item : items)
        sizes.append(item->size());
    const QList<QPoint> positions =
        alertStackPositions(screen->availableGeometry(), sizes, kMargin, kSpacing);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->move(positions[i]);
}
