#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// Where a monitor's taskbar stands, in this order.
enum TTskBarSide { tsColuna, tsTopo, tsBase };

// A top/left position in screen coordinates.
struct TFormPos {
    int top = 0;
    int left = 0;
    bool operator==(const TFormPos &) const = default;
};

// The strip a panel takes from a monitor: the screen's geometry minus its available geometry.
// When several edges lose space the widest strip wins; an empty rectangle when none does.
QRect taskbarFromGeometry(const QRect &screen, const QRect &available);
// The side of bar on the monitor screen; an empty bar counts as along the top.
TTskBarSide taskbarSideOf(const QRect &bar, const QRect &screen);
// The top/left of a window of size window in grid cell code (1, 2, 3, 5, 7, 9) of monitor,
// clear of the taskbar bar; no position for any other code.
std::optional<TFormPos> gridPlacement(const QRect &monitor, const QRect &bar, const QSize &window,
                                      int code);
// top/left moved the least distance needed for the whole window to lie on monitor.
TFormPos fitOnMonitor(const QRect &monitor, const QSize &window, int top, int left);
// The top/left of a window of size window in grid cell code of the monitor screen whose
// panels leave available free, moved the least needed to lie inside available; no position for
// an unknown code.
std::optional<TFormPos> cellOnScreen(const QRect &screen, const QRect &available,
                                     const QSize &window, int code);

// The taskbar of one monitor (an index in the screen list; out of range means the primary one),
// probed on creation and again on Refresh.
class TTskBar {
public:
    explicit TTskBar(int monitor = 0);

    TTskBarSide posicao() const { return m_side; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    QRect rect() const { return m_rect; }

    void refresh();

private:
    int m_monitor = 0;
    TTskBarSide m_side = tsTopo;
    QRect m_rect;
    int m_width = 0;
    int m_height = 0;
};

// Moves form (its frame) into grid cell code of monitor monitor, kept inside the part of the
// monitor the desktop's panels leave free (shrunk to it, down to its minimum size, when larger);
// visibility untouched.
void placeForm(QWidget *form, int code, int monitor);
// Moves form to top/left, then as little as needed to lie wholly on the free part of monitor
// monitor (shrunk to it like placeForm when larger).
void placeFormAt(QWidget *form, int top, int left, int monitor);
