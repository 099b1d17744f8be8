#include "widgets/form_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

QScreen *MonitorScreen(int aMonitor) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (aMonitor >= 0 && aMonitor < screens.size()) return screens.at(aMonitor);
    return QGuiApplication::primaryScreen();
}

} // namespace

QRect TaskbarFromGeometry(const QRect &aScreen, const QRect &aAvailable) {
    const QRect avail = aAvailable.intersected(aScreen);
    if (avail.isEmpty()) return {};
    const int bottom = aScreen.bottom() - avail.bottom();
    const int top = avail.top() - aScreen.top();
    const int left = avail.left() - aScreen.left();
    const int right = aScreen.right() - avail.right();
    const int widest = std::max({bottom, top, left, right});
    if (widest <= 0) return {};
    if (bottom == widest) return {aScreen.left(), avail.bottom() + 1, aScreen.width(), bottom};
    if (top == widest) return {aScreen.left(), aScreen.top(), aScreen.width(), top};
    if (left == widest) return {aScreen.left(), aScreen.top(), left, aScreen.height()};
    return {avail.right() + 1, aScreen.top(), right, aScreen.height()};
}

TTskBarSide TaskbarSideOf(const QRect &aBar, const QRect &aScreen) {
    if (aBar.isEmpty()) return tsTopo;
    // Measured from the monitor's own top, so that every monitor reads its bar alike.
    const int top = aBar.top() - aScreen.top();
    if (top == 0 && aBar.height() < aScreen.height() / 2) return tsTopo;
    if (top > 0) return tsBase;
    return tsColuna;
}

std::optional<TFormPos> GridPlacement(const QRect &aMonitor, const QRect &aBar,
                                      const QSize &aWindow, int aCode) {
    const int L = aMonitor.left(), T = aMonitor.top();
    const int W = aMonitor.width(), H = aMonitor.height();
    const int w = aWindow.width(), h = aWindow.height();
    const int bw = aBar.width(), bh = aBar.height();
    const int t = std::min(bw, bh);

    if (L < 0) {
        switch (aCode) {
        case 1:
            return TFormPos{T + t, L + t};
        case 2:
            return TFormPos{T + t, L + (W / 2 - w / 2)};
        case 3:
            return TFormPos{T + t, L + W - w - t};
        case 5:
            return TFormPos{T + (H / 2 - h / 2), L + (W / 2 - w / 2)};
        case 7:
            return TFormPos{T + H - h - t, L + t};
        case 9:
            return TFormPos{T + H - h - t, L + W - w - t};
        default:
            return std::nullopt;
        }
    }

    const TTskBarSide side = TaskbarSideOf(aBar, aMonitor);
    const bool column = side == tsColuna;
    // The monitor's own top counts as well: a monitor stacked below another keeps its windows.
    const int firstRow = T + (side == tsTopo ? bh : 0);
    const int lastRow = T + H - h - t;
    const int shift = column ? bw / 2 : 0;
    switch (aCode) {
    case 1:
        return TFormPos{firstRow, L + (column ? bw : 0)};
    case 2:
        return TFormPos{firstRow, L + (W / 2 - w / 2) + shift};
    case 3:
        return TFormPos{firstRow, L + W - w + shift};
    case 5:
        return TFormPos{T + H / 2 - h / 2, L + (W / 2 - w / 2) + shift};
    case 7:
        return TFormPos{lastRow, L + t + shift};
    case 9:
        return TFormPos{lastRow, L + W - w - t + shift};
    default:
        return std::nullopt;
    }
}

TFormPos FitOnMonitor(const QRect &aMonitor, const QSize &aWindow, int aTop, int aLeft) {
    TFormPos pos{aTop, aLeft};
    // Too big to fit: the top-left corner stays on the monitor.
    if (pos.left + aWindow.width() > aMonitor.left() + aMonitor.width())
        pos.left = aMonitor.left() + aMonitor.width() - aWindow.width();
    if (pos.left < aMonitor.left()) pos.left = aMonitor.left();
    if (pos.top + aWindow.height() > aMonitor.top() + aMonitor.height())
        pos.top = aMonitor.top() + aMonitor.height() - aWindow.height();
    if (pos.top < aMonitor.top()) pos.top = aMonitor.top();
    return pos;
}

std::optional<TFormPos> CellOnScreen(const QRect &aScreen, const QRect &aAvailable,
                                     const QSize &aWindow, int aCode) {
    const auto pos =
        GridPlacement(aScreen, TaskbarFromGeometry(aScreen, aAvailable), aWindow, aCode);
    if (!pos) return std::nullopt;
    // The cell is worked out on the whole monitor; the window then stays inside the part the
    // desktop's panels leave free, as small screens need.
    return FitOnMonitor(aAvailable.isEmpty() ? aScreen : aAvailable, aWindow, pos->top, pos->left);
}

TTskBar::TTskBar(int aMonitor) : FMonitor(aMonitor) {
    Refresh();
}

void TTskBar::Refresh() {
    QScreen *screen = MonitorScreen(FMonitor);
    if (!screen) return;
    FRect = TaskbarFromGeometry(screen->geometry(), screen->availableGeometry());
    FWidth = FRect.width();
    FHeight = FRect.height();
    FSide = TaskbarSideOf(FRect, screen->geometry());
}

namespace {

// Shrinks aForm when its frame is larger than aArea (never below its minimum size) and returns
// the frame size it will have.
QSize FitSize(QWidget *aForm, const QRect &aArea) {
    const QSize frame = aForm->frameGeometry().size();
    const QSize extra = frame - aForm->size();
    const QSize room = aArea.size() - extra;
    const QSize want = aForm->size().boundedTo(room).expandedTo(aForm->minimumSize());
    if (want != aForm->size()) aForm->resize(want);
    return want + extra;
}

// A window placed before it is shown has no frame yet: once the window manager has framed it,
// it is fitted again with the frame counted, so that its title bar and edges stay on the free part.
class TFitWhenFramed : public QObject {
public:
    explicit TFitWhenFramed(QWidget *aForm) : QObject(aForm), FForm(aForm) {
        setObjectName(QStringLiteral("fitWhenFramed"));
        aForm->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override {
        const QEvent::Type type = aEvent->type();
        if (aWatched == FForm &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
            FForm->isVisible() && FForm->frameGeometry() != FForm->geometry()) {
            FForm->removeEventFilter(this);
            if (QScreen *screen = FForm->screen()) {
                const QRect free = screen->availableGeometry();
                const QRect frame(FForm->frameGeometry().topLeft(), FitSize(FForm, free));
                if (!free.contains(frame)) {
                    const TFormPos pos =
                        FitOnMonitor(free, frame.size(), frame.top(), frame.left());
                    FForm->move(pos.left, pos.top);
                }
            }
            deleteLater();
        }
        return false;
    }

private:
    QWidget *FForm;
};

void FitWhenFramed(QWidget *aForm) {
    if (aForm->isWindow() && !aForm->isVisible() && aForm->frameGeometry() == aForm->geometry() &&
        !aForm->findChild<QObject *>(QStringLiteral("fitWhenFramed"), Qt::FindDirectChildrenOnly))
        new TFitWhenFramed(aForm);
}

} // namespace

void PlaceForm(QWidget *aForm, int aCode, int aMonitor) {
    QScreen *screen = MonitorScreen(aMonitor);
    if (!aForm || !screen) return;
    const QRect whole = screen->geometry();
    const QRect free = screen->availableGeometry();
    if (!CellOnScreen(whole, free, {}, aCode)) return; // no such cell
    const auto pos = CellOnScreen(whole, free, FitSize(aForm, free), aCode);
    aForm->move(pos->left, pos->top);
    FitWhenFramed(aForm);
}

void PlaceFormAt(QWidget *aForm, int aTop, int aLeft, int aMonitor) {
    QScreen *screen = MonitorScreen(aMonitor);
    if (!aForm || !screen) return;
    const QRect free = screen->availableGeometry();
    const TFormPos pos = FitOnMonitor(free, FitSize(aForm, free), aTop, aLeft);
    aForm->move(pos.left, pos.top);
    FitWhenFramed(aForm);
}
