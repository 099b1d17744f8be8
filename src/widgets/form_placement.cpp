/*
 * Works out where a window goes on a monitor. taskbarFromGeometry recovers the panel strip from a
 * screen's whole and free geometry, taskbarSideOf classifies it, gridPlacement picks a top/left
 * for a numbered cell clear of that strip, and fitOnMonitor pulls the result inside a rectangle.
 * placeForm and placeFormAt run this chain on a real QScreen, shrinking the form first, then arm a
 * one-shot filter that fits the window again once the window manager has given it a frame. TTskBar
 * caches the same probe for one monitor.
 */
#include "widgets/form_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The index is into QGuiApplication::screens(); a negative or too large one falls back to the
// primary screen, which can be null with no screens, so callers check.
QScreen *monitorScreen(int monitor) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (monitor >= 0 && monitor < screens.size())
        return screens.at(monitor);
    return QGuiApplication::primaryScreen();
}

} // namespace

QRect taskbarFromGeometry(const QRect &screen, const QRect &available) {
    // Clipping to the screen first keeps a free area reported beyond the monitor from producing
    // negative strips.
    const QRect avail = available.intersected(screen);
    if (avail.isEmpty())
        return {};
    // QRect bottom and right are inclusive, so edge differences are pixel counts: a screen 0..1079
    // with free rows 0..1039 gives bottom 40, and the strip starts at row 1040 with height 40.
    const int bottom = screen.bottom() - avail.bottom();
    const int top = avail.top() - screen.top();
    const int left = avail.left() - screen.left();
    const int right = screen.right() - avail.right();
    const int widest = std::max({bottom, top, left, right});
    if (widest <= 0)
        return {};
    // Edges are checked in the order bottom, top, left, right, so on a tie the earlier edge wins.
    if (bottom == widest)
        return {screen.left(), avail.bottom() + 1, screen.width(), bottom};
    if (top == widest)
        return {screen.left(), screen.top(), screen.width(), top};
    if (left == widest)
        return {screen.left(), screen.top(), left, screen.height()};
    return {avail.right() + 1, screen.top(), right, screen.height()};
}

TTskBarSide taskbarSideOf(const QRect &bar, const QRect &screen) {
    if (bar.isEmpty())
        return tsTopo;
    // Measured from the monitor's own top, so that every monitor reads its bar alike.
    const int top = bar.top() - screen.top();
    // A bar that starts at the monitor's top and is shorter than half its height lies along the
    // top; a bar starting at the top with at least half the height is a column on either side; any
    // bar starting lower is at the bottom.
    if (top == 0 && bar.height() < screen.height() / 2)
        return tsTopo;
    if (top > 0)
        return tsBase;
    return tsColuna;
}

std::optional<TFormPos> gridPlacement(const QRect &monitor, const QRect &bar, const QSize &window,
                                      int code) {
    const int L = monitor.left(), T = monitor.top();
    const int W = monitor.width(), H = monitor.height();
    const int w = window.width(), h = window.height();
    const int bw = bar.width(), bh = bar.height();
    // The thickness of the bar is its smaller side, 0 for an empty bar.
    const int t = std::min(bw, bh);

    // A monitor left of the origin ignores the bar's side and insets every cell by the thickness;
    // e.g. L -1920, W 1920, H 1080, window 400 x 300, t 40 gives cell 9 at top 740, left -440.
    if (L < 0) {
        switch (code) {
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

    const TTskBarSide side = taskbarSideOf(bar, monitor);
    const bool column = side == tsColuna;
    // The monitor's own top counts as well: a monitor stacked below another keeps its windows.
    const int firstRow = T + (side == tsTopo ? bh : 0);
    // The bottom row always keeps the bar's thickness clear, whatever side the bar is on.
    const int lastRow = T + H - h - t;
    // With a column bar the centred and right-hand cells move right by half its width, e.g. 30 for
    // a 60-wide bar, while cell 1 moves by the full width.
    const int shift = column ? bw / 2 : 0;
    switch (code) {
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

TFormPos fitOnMonitor(const QRect &monitor, const QSize &window, int top, int left) {
    TFormPos pos{top, left};
    // Too big to fit: the top-left corner stays on the monitor.
    if (pos.left + window.width() > monitor.left() + monitor.width())
        pos.left = monitor.left() + monitor.width() - window.width();
    // Right and bottom overflow are fixed before left and top: monitor left 0, width 800, window
    // 1000 at left 100 first goes to -200, then to 0.
    if (pos.left < monitor.left())
        pos.left = monitor.left();
    if (pos.top + window.height() > monitor.top() + monitor.height())
        pos.top = monitor.top() + monitor.height() - window.height();
    if (pos.top < monitor.top())
        pos.top = monitor.top();
    return pos;
}

std::optional<TFormPos> cellOnScreen(const QRect &screen, const QRect &available,
                                     const QSize &window, int code) {
    // The bar is not asked of the system; it comes from the difference between whole and free
    // geometry.
    const auto pos = gridPlacement(screen, taskbarFromGeometry(screen, available), window, code);
    if (!pos)
        return std::nullopt;
    // The cell is worked out on the whole monitor; the window then stays inside the part the
    // desktop's panels leave free, as small screens need.
    return fitOnMonitor(available.isEmpty() ? screen : available, window, pos->top, pos->left);
}

TTskBar::TTskBar(int monitor) : m_monitor(monitor) {
    // The bar is probed as soon as the object exists, so the getters hold values without an
    // explicit refresh.
    refresh();
}

void TTskBar::refresh() {
    QScreen *screen = monitorScreen(m_monitor);
    // Without any screen the previous values stay, which on the first call are the defaults:
    // tsTopo and an empty rectangle.
    if (!screen)
        return;
    m_rect = taskbarFromGeometry(screen->geometry(), screen->availableGeometry());
    m_width = m_rect.width();
    m_height = m_rect.height();
    m_side = taskbarSideOf(m_rect, screen->geometry());
}

namespace {

// Shrinks form when its frame is larger than area (never below its minimum size) and returns
// the frame size it will have.
QSize fitSize(QWidget *form, const QRect &area) {
    const QSize frame = form->frameGeometry().size();
    // The frame minus the client size is the decoration; before the window manager frames the
    // window both are equal, so the extra is zero.
    const QSize extra = frame - form->size();
    const QSize room = area.size() - extra;
    // The minimum size wins over the room: size 900 x 700, room 800 x 600 and minimum 850 x 300
    // give 850 x 600.
    const QSize want = form->size().boundedTo(room).expandedTo(form->minimumSize());
    if (want != form->size())
        form->resize(want);
    return want + extra;
}

// A window placed before it is shown has no frame yet: once the window manager has framed it,
// it is fitted again with the frame counted, so that its title bar and edges stay on the free part.
class TFitWhenFramed : public QObject {
public:
    // Parented to the form, the filter dies with it, and its object name is the marker
    // fitWhenFramed looks for.
    explicit TFitWhenFramed(QWidget *form) : QObject(form), m_form(form) {
        setObjectName(QStringLiteral("fitWhenFramed"));
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (watched == m_form &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
            m_form->isVisible() && m_form->frameGeometry() != m_form->geometry()) {
            // The filter is removed before the move, so the move it makes does not run it again.
            m_form->removeEventFilter(this);
            if (QScreen *screen = m_form->screen()) {
                const QRect free = screen->availableGeometry();
                // The frame keeps its top-left but takes the size the form has after shrinking to
                // the free area.
                const QRect frame(m_form->frameGeometry().topLeft(), fitSize(m_form, free));
                if (!free.contains(frame)) {
                    const TFormPos pos =
                        fitOnMonitor(free, frame.size(), frame.top(), frame.left());
                    m_form->move(pos.left, pos.top);
                }
            }
            // deleteLater rather than delete, because the object is still inside its own
            // eventFilter.
            deleteLater();
        }
        // Returning false lets every event still reach the form.
        return false;
    }

private:
    QWidget *m_form;
};

void fitWhenFramed(QWidget *form) {
    // Only a hidden, not yet framed top-level window gets a filter, and never a second one while
    // the first is waiting.
    if (form->isWindow() && !form->isVisible() && form->frameGeometry() == form->geometry() &&
        !form->findChild<QObject *>(QStringLiteral("fitWhenFramed"), Qt::FindDirectChildrenOnly))
        new TFitWhenFramed(form);
}

} // namespace

void placeForm(QWidget *form, int code, int monitor) {
    QScreen *screen = monitorScreen(monitor);
    if (!form || !screen)
        return;
    const QRect whole = screen->geometry();
    const QRect free = screen->availableGeometry();
    // The first call with an empty size only checks the code, so an unknown cell leaves the form
    // neither resized nor moved.
    if (!cellOnScreen(whole, free, {}, code))
        return; // no such cell
    // The code is known valid here, so pos always holds a value; fitSize may resize the form
    // before the cell is worked out.
    const auto pos = cellOnScreen(whole, free, fitSize(form, free), code);
    form->move(pos->left, pos->top);
    fitWhenFramed(form);
}

void placeFormAt(QWidget *form, int top, int left, int monitor) {
    QScreen *screen = monitorScreen(monitor);
    if (!form || !screen)
        return;
    const QRect free = screen->availableGeometry();
    const TFormPos pos = fitOnMonitor(free, fitSize(form, free), top, left);
    form->move(pos.left, pos.top);
    fitWhenFramed(form);
}
