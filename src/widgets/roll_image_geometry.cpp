// Where the strip and its window stand on each edge: the strip's place, the window's limits,
// the roll between them, and the monitor the window is on.
#include "widgets/roll_image.h"

#include "widgets/roll_image_internal.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace {

// An expanded strip shows the arrow opposite its edge.
TSentido opposite(TSentido sentido) {
    switch (sentido) {
    case sLeftToRight:
        return sRightToLeft;
    case sRightToLeft:
        return sLeftToRight;
    case sUpToDown:
        return sDownToUp;
    case sDownToUp:
        return sUpToDown;
    }
    // Reached only for a value outside the enum.
    return sentido;
}

// Recurses into nested layouts, since the strip may sit in a sub-layout of its parent's layout.
bool layoutHolds(const QLayout *layout, const QWidget *widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (const QLayout *sub = item->layout(); sub && layoutHolds(sub, widget))
            return true;
    }
    return false;
}

// The room the free part of the window's screen leaves for its client area.
QSize freeRoom(const QWidget *form) {
    // Without a screen the room is unbounded. Otherwise it is the screen's available size minus
    // the frame's extra size: an available height of 1040 with a frame 30 taller than the client
    // gives 1010.
    const QScreen *screen = form->screen();
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size() - (form->frameGeometry().size() - form->size());
}

// Sizes below the window's minimum are allowed on purpose: a rolled window clips its content.
// An unrolled window never grows past its screen (a small screen keeps the window whole).
void setFormWidth(QWidget *form, int width) {
    // The width is clamped to the free room. A non-positive result, such as a zero limit, leaves
    // the form untouched. The min/max constraints are widened just enough that Qt does not clamp
    // the resize.
    width = std::min(width, freeRoom(form).width());
    if (width <= 0)
        return;
    if (form->minimumWidth() > width)
        form->setMinimumWidth(width);
    if (form->maximumWidth() < width)
        form->setMaximumWidth(width);
    form->resize(width, form->height());
}

// Same rules as setFormWidth, applied to the height.
void setFormHeight(QWidget *form, int height) {
    height = std::min(height, freeRoom(form).height());
    if (height <= 0)
        return;
    if (form->minimumHeight() > height)
        form->setMinimumHeight(height);
    if (form->maximumHeight() < height)
        form->setMaximumHeight(height);
    form->resize(form->width(), height);
}

} // namespace

// ---- Placement of the strip itself ----

bool TRollImage::inParentLayout() const {
    const QWidget *parent = parentWidget();
    return parent && parent->layout() && layoutHolds(parent->layout(), this);
}

// Moves the event filter from the old parent to the new one. The QPointer makes a deleted old
// parent read as null, so nothing is removed from it.
void TRollImage::watchParent() {
    QWidget *parent = parentWidget();
    if (m_watchedParent == parent)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parent;
    if (parent)
        parent->installEventFilter(this);
}

void TRollImage::dock() {
    QWidget *parent = parentWidget();
    // Only a free child docks; a top-level strip or one its parent's layout places is left alone.
    if (!parent || isWindow() || inParentLayout())
        return;
    const int t = m_thickness;
    const int w = parent->width();
    const int h = parent->height();
    // A rolled right or bottom strip stands at 0 of the small window.
    switch (m_sentido) {
    case sLeftToRight:
        setGeometry(0, 0, t, h);
        break;
    case sRightToLeft:
        // In a parent 400 wide with thickness 12, an expanded right strip stands at x 388.
        setGeometry(m_rolledIn ? 0 : w - t, 0, t, h);
        break;
    case sUpToDown:
        setGeometry(0, 0, w, t);
        break;
    case sDownToUp:
        setGeometry(0, m_rolledIn ? 0 : h - t, w, t);
        break;
    }
    // Raised above siblings that overlap the edge.
    raise();
}

// Fixed across the strip and expanding along it, so a layout stretches it along its edge.
void TRollImage::applySizePolicy() {
    if (vertical())
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
}

QSize TRollImage::sizeHint() const {
    // Long enough for four button slots.
    const int length = 4 * kButtonStep;
    return vertical() ? QSize(m_thickness, length) : QSize(length, m_thickness);
}

QSize TRollImage::minimumSizeHint() const {
    return vertical() ? QSize(m_thickness, kButtonStep) : QSize(kButtonStep, m_thickness);
}

void TRollImage::setRollThickness(int value) {
    // The thickness is at least 1; the size policy, docking and button places all follow it.
    m_thickness = std::max(1, value);
    applySizePolicy();
    dock();
    placeButtons();
}

QPoint TRollImage::posInForm() const {
    QWidget *form = frmControl();
    // Gives the form's coordinates when the strip is inside the form; otherwise its position in
    // its own parent.
    if (form && form->isAncestorOf(this))
        return mapTo(form, QPoint(0, 0));
    return pos();
}

void TRollImage::setRollSentido(TSentido value) {
    m_sentido = value;
    // Choosing an edge drops automatic limits. The arrow points along the edge while rolled in and
    // the opposite way while expanded.
    m_setLimits = slManual;
    showArrow(m_rolledIn ? m_sentido : opposite(m_sentido));
    applySizePolicy();
    dock();
    placeButtons();
}

// ---- Limits ----

void TRollImage::setFrmSetLimits(TSetLimits value) {
    m_setLimits = value;
    if (m_setLimits == slAuto)
        computeLimits();
}

// Our window sizes are client sizes, so the frame terms of the sums drop out.
void TRollImage::computeLimits() {
    QWidget *form = frmControl();
    if (!form)
        return;
    // The maximum is the form's present size; the minimum keeps just the strip in view. A left
    // strip at x 0, 12 wide, gives 12. A right strip at x 388 in a form 400 wide gives 12, the
    // room from the strip to the far edge.
    const QPoint p = posInForm();
    switch (m_sentido) {
    case sLeftToRight:
        m_widthMax = form->width();
        m_widthMin = p.x() + width();
        break;
    case sRightToLeft:
        m_widthMax = form->width();
        m_widthMin = form->width() - p.x();
        break;
    case sUpToDown:
        m_heightMax = form->height();
        m_heightMin = p.y() + height();
        break;
    case sDownToUp:
        m_heightMax = form->height();
        m_heightMin = form->height() - p.y();
        break;
    }
}

// ---- The roll on each edge ----

void TRollImage::rollForm(TRollDirection sentido) {
    // Without permission or a form, nothing changes and no signal fires.
    if (!m_rollPermitted)
        return;
    QWidget *form = frmControl();
    if (!form)
        return;
    // A drag still under way ends here, so that its distance is counted before the roll.
    if (m_dragging)
        endDrag(false);
    // Rolled in from code: the place to come back to is where the window stands now.
    if (sentido == RollIn && !m_rolledIn)
        recordOriginal();

    const bool in = sentido == RollIn;
    switch (m_sentido) {
    // For left and top strips the window shrinks in place from its recorded origin, and the strip
    // at its start stays in view.
    case sLeftToRight:
        setFormWidth(form, in ? m_widthMin : m_widthMax);
        form->move(m_originalLeft, form->y());
        m_rolledIn = in;
        showArrow(in ? sLeftToRight : sRightToLeft);
        break;
    case sRightToLeft:
        // Shrinking keeps the window's left side, which would cut off the strip. So the strip
        // re-docks, the layout is activated so a layout-held strip takes its new place, and the
        // window is moved right by the strip's offset. When that offset reads 0, the recorded
        // m_selfOriginalLeft is used: a left of 100 and an offset of 388 put the window at 488,
        // where the strip already stood.
        if (in) {
            setFormWidth(form, m_widthMin);
            dock();
            if (inParentLayout() && form->layout())
                form->layout()->activate();
            int stripLeft = posInForm().x();
            if (stripLeft == 0)
                stripLeft = m_selfOriginalLeft;
            form->move(m_originalLeft + stripLeft, form->y());
        } else {
            setFormWidth(form, m_widthMax);
            form->move(m_originalLeft, form->y());
        }
        m_rolledIn = in;
        showArrow(in ? sRightToLeft : sLeftToRight);
        break;
    case sUpToDown:
        setFormHeight(form, in ? m_heightMin : m_heightMax);
        form->move(form->x(), m_originalTop);
        m_rolledIn = in;
        showArrow(in ? sUpToDown : sDownToUp);
        break;
    case sDownToUp:
        // The same as the right edge, along the vertical.
        if (in) {
            setFormHeight(form, m_heightMin);
            dock();
            if (inParentLayout() && form->layout())
                form->layout()->activate();
            int stripTop = posInForm().y();
            if (stripTop == 0)
                stripTop = m_selfOriginalTop;
            form->move(form->x(), m_originalTop + stripTop);
        } else {
            setFormHeight(form, m_heightMax);
            form->move(form->x(), m_originalTop);
        }
        m_rolledIn = in;
        showArrow(in ? sDownToUp : sUpToDown);
        break;
    }
    m_rollState = !m_rolledIn;
    // The collapsed window's place along the strip's axis is kept in m_rolledLeft or m_rolledTop.
    if (in) {
        if (vertical())
            m_rolledLeft = form->x();
        else
            m_rolledTop = form->y();
    }
    // Re-docks after the size change, which puts an expanded right or bottom strip back on the far
    // edge.
    dock();
    placeButtons();
    emit onRollChange(this, sentido);
    emit onAfterRoll();
}

void TRollImage::doChanges() {
    QWidget *form = frmControl();
    if (form) {
        // The size is re-applied only in the mode's starting state: expanded under mColapse,
        // collapsed under mExpand. In any other state only the signal fires.
        const bool expandedSize = m_rollMode == mColapse && !m_rolledIn;
        const bool collapsedSize = m_rollMode == mExpand && m_rolledIn;
        if (expandedSize || collapsedSize) {
            if (vertical())
                setFormWidth(form, expandedSize ? m_widthMax : m_widthMin);
            else
                setFormHeight(form, expandedSize ? m_heightMax : m_heightMin);
            dock();
        }
    }
    emit onRollChange(this, currentDirection());
}

// ---- Monitors ----

int monitorIndexOf(const QWidget *window) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The primary screen's index, or 0 when indexOf finds it in no list and returns -1.
    const int primary = std::max(0, int(screens.indexOf(QGuiApplication::primaryScreen())));
    if (!window)
        return primary;
    const int index = int(screens.indexOf(window->screen()));
    // A window on no listed screen reads as the primary.
    return index >= 0 ? index : primary;
}

int attachedMonitorOr(int stored, int count, int primary) {
    // A stored 2 with 2 monitors attached gives the primary, since the indices run 0 to 1.
    // Negative values fall back as well.
    return stored >= 0 && stored < count ? stored : primary;
}

int attachedMonitorIndex(int stored) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int primary = std::max(0, int(screens.indexOf(QGuiApplication::primaryScreen())));
    return attachedMonitorOr(stored, int(screens.size()), primary);
}
