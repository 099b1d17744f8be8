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
QRect TaskbarFromGeometry(const QRect &aScreen, const QRect &aAvailable);
// The side of aBar on the monitor aScreen; an empty bar counts as along the top.
TTskBarSide TaskbarSideOf(const QRect &aBar, const QRect &aScreen);
// The top/left of a window of size aWindow in grid cell aCode (1, 2, 3, 5, 7, 9) of aMonitor,
// clear of the taskbar aBar; no position for any other code.
std::optional<TFormPos> GridPlacement(const QRect &aMonitor, const QRect &aBar,
                                      const QSize &aWindow, int aCode);
// aTop/aLeft moved the least distance needed for the whole window to lie on aMonitor.
TFormPos FitOnMonitor(const QRect &aMonitor, const QSize &aWindow, int aTop, int aLeft);
// The top/left of a window of size aWindow in grid cell aCode of the monitor aScreen whose
// panels leave aAvailable free, moved the least needed to lie inside aAvailable; no position for
// an unknown code.
std::optional<TFormPos> CellOnScreen(const QRect &aScreen, const QRect &aAvailable,
                                     const QSize &aWindow, int aCode);

// The taskbar of one monitor (an index in the screen list; out of range means the primary one),
// probed on creation and again on Refresh.
class TTskBar {
public:
    explicit TTskBar(int aMonitor = 0);

    TTskBarSide Posicao() const { return FSide; }
    int width() const { return FWidth; }
    int Height() const { return FHeight; }
    QRect p_Rect() const { return FRect; }

    void Refresh();

private:
    int FMonitor = 0;
    TTskBarSide FSide = tsTopo;
    QRect FRect;
    int FWidth = 0;
    int FHeight = 0;
};

// Moves aForm (its frame) into grid cell aCode of monitor aMonitor, kept inside the part of the
// monitor the desktop's panels leave free (shrunk to it, down to its minimum size, when larger);
// visibility untouched.
void PlaceForm(QWidget *aForm, int aCode, int aMonitor);
// Moves aForm to aTop/aLeft, then as little as needed to lie wholly on the free part of monitor
// aMonitor (shrunk to it like PlaceForm when larger).
void PlaceFormAt(QWidget *aForm, int aTop, int aLeft, int aMonitor);
