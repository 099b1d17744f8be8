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

QList<QPoint> AlertStackPositions(const QRect &aArea, const QList<QSize> &aSizes, int aMargin,
                                  int aSpacing) {
    QList<QPoint> result;
    result.reserve(aSizes.size());
    int right = aArea.x() + aArea.width() - aMargin;
    const int bottom = aArea.y() + aArea.height() - aMargin;
    const int top = aArea.y() + aMargin;
    int y = bottom;
    int columnWidth = 0;
    int inColumn = 0;
    for (const QSize &size : aSizes) {
        if (inColumn > 0 && y - size.height() < top) {
            right -= columnWidth + aSpacing;
            y = bottom;
            columnWidth = 0;
            inColumn = 0;
        }
        const QPoint pos(right - size.width(), y - size.height());
        result.append(pos);
        y = pos.y() - aSpacing;
        columnWidth = std::max(columnWidth, size.width());
        ++inColumn;
    }
    return result;
}

TAlertNotification::TAlertNotification(QWidget *aOwner)
    : QWidget(aOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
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
    FTitle = new QLabel(QString(), frame);
    FTitle->setObjectName(QStringLiteral("alertTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    layout->addWidget(FTitle);
    FMessage = new QLabel(QString(), frame);
    FMessage->setObjectName(QStringLiteral("alertMessage"));
    FMessage->setTextFormat(Qt::PlainText);
    FMessage->setWordWrap(true);
    FMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(FMessage);

    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, &TAlertNotification::FadeOut);

    FFade = new QPropertyAnimation(this, "windowOpacity", this);
    FFade->setDuration(kFadeMs);
    FFade->setStartValue(1.0);
    FFade->setEndValue(0.0);
    connect(FFade, &QPropertyAnimation::finished, this, &QWidget::close);
    FitHeight();
}

void TAlertNotification::FitHeight() {
    // Wrapped text: the height follows from the fixed width. The inner frame's change reaches
    // this layout only through a posted event, so drop its cache here.
    QLayout *box = layout();
    box->invalidate();
    box->activate();
    resize(kWidth, box->hasHeightForWidth() ? box->totalHeightForWidth(kWidth)
                                            : box->totalSizeHint().height());
}

QString TAlertNotification::title() const {
    return FTitle->text();
}

void TAlertNotification::setTitle(const QString &aTitle) {
    FTitle->setText(aTitle);
    FitHeight();
    emit layoutChanged();
}

QString TAlertNotification::message() const {
    return FMessage->text();
}

void TAlertNotification::setMessage(const QString &aMessage) {
    FMessage->setText(aMessage);
    FitHeight();
    emit layoutChanged();
}

void TAlertNotification::setDisplayTime(int aMs) {
    FDisplayTime = std::max(0, aMs);
}

void TAlertNotification::popup() {
    setWindowOpacity(1.0);
    show();
    raise();
    FTimer->start(FDisplayTime);
}

void TAlertNotification::mousePressEvent(QMouseEvent *aEvent) {
    aEvent->accept();
    FTimer->stop();
    FFade->stop();
    close();
}

void TAlertNotification::FadeOut() {
    FFade->start();
}

TAlertStack::TAlertStack(QObject *aParent) : QObject(aParent) {}

void TAlertStack::add(TAlertNotification *aNotification) {
    if (!aNotification) return;
    FItems.append(aNotification);
    connect(aNotification, &TAlertNotification::layoutChanged, this, &TAlertStack::Restack);
    connect(aNotification, &QObject::destroyed, this, [this](QObject *aGone) {
        FItems.removeIf([aGone](const QPointer<QObject> &aItem) {
            return aItem.isNull() || aItem.data() == aGone;
        });
        Restack();
    });
    Restack();
}

QList<TAlertNotification *> TAlertStack::notifications() const {
    QList<TAlertNotification *> result;
    for (const QPointer<QObject> &item : FItems)
        if (item) result.append(static_cast<TAlertNotification *>(item.data()));
    return result;
}

void TAlertStack::Restack() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QList<TAlertNotification *> items = notifications();
    QList<QSize> sizes;
    sizes.reserve(items.size());
    for (const TAlertNotification *item : items)
        sizes.append(item->size());
    const QList<QPoint> positions =
        AlertStackPositions(screen->availableGeometry(), sizes, kMargin, kSpacing);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->move(positions[i]);
}
