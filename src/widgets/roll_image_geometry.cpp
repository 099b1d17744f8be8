// Where the strip and its window stand on each edge: the strip's place, the window's limits,
// the roll between them, and the monitor the window is on.
#include "widgets/roll_image.h"

#include "widgets/roll_image_internal.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace {

TSentido Opposite(TSentido aSentido) {
    switch (aSentido) {
    case sLeftToRight:
        return sRightToLeft;
    case sRightToLeft:
        return sLeftToRight;
    case sUpToDown:
        return sDownToUp;
    case sDownToUp:
        return sUpToDown;
    }
    return aSentido;
}

bool LayoutHolds(const QLayout *aLayout, const QWidget *aWidget) {
    for (int i = 0; i < aLayout->count(); ++i) {
        QLayoutItem *item = aLayout->itemAt(i);
        if (item->widget() == aWidget) return true;
        if (const QLayout *sub = item->layout(); sub && LayoutHolds(sub, aWidget)) return true;
    }
    return false;
}

// The room the free part of the window's screen leaves for its client area.
QSize FreeRoom(const QWidget *aForm) {
    const QScreen *screen = aForm->screen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size() - (aForm->frameGeometry().size() - aForm->size());
}

// Sizes below the window's minimum are allowed on purpose: a rolled window clips its content.
// An unrolled window never grows past its screen (a small screen keeps the window whole).
void SetFormWidth(QWidget *aForm, int aWidth) {
    aWidth = std::min(aWidth, FreeRoom(aForm).width());
    if (aWidth <= 0) return;
    if (aForm->minimumWidth() > aWidth) aForm->setMinimumWidth(aWidth);
    if (aForm->maximumWidth() < aWidth) aForm->setMaximumWidth(aWidth);
    aForm->resize(aWidth, aForm->height());
}

void SetFormHeight(QWidget *aForm, int aHeight) {
    aHeight = std::min(aHeight, FreeRoom(aForm).height());
    if (aHeight <= 0) return;
    if (aForm->minimumHeight() > aHeight) aForm->setMinimumHeight(aHeight);
    if (aForm->maximumHeight() < aHeight) aForm->setMaximumHeight(aHeight);
    aForm->resize(aForm->width(), aHeight);
}

} // namespace

// ---- Placement of the strip itself ----

bool TRollImage::InParentLayout() const {
    const QWidget *parent = parentWidget();
    return parent && parent->layout() && LayoutHolds(parent->layout(), this);
}

void TRollImage::WatchParent() {
    QWidget *parent = parentWidget();
    if (FWatchedParent == parent) return;
    if (FWatchedParent) FWatchedParent->removeEventFilter(this);
    FWatchedParent = parent;
    if (parent) parent->installEventFilter(this);
}

void TRollImage::Dock() {
    QWidget *parent = parentWidget();
    if (!parent || isWindow() || InParentLayout()) return;
    const int t = FThickness;
    const int w = parent->width();
    const int h = parent->height();
    // A rolled right or bottom strip stands at 0 of the small window.
    switch (FSentido) {
    case sLeftToRight:
        setGeometry(0, 0, t, h);
        break;
    case sRightToLeft:
        setGeometry(FRolledIn ? 0 : w - t, 0, t, h);
        break;
    case sUpToDown:
        setGeometry(0, 0, w, t);
        break;
    case sDownToUp:
        setGeometry(0, FRolledIn ? 0 : h - t, w, t);
        break;
    }
    raise();
}

void TRollImage::ApplySizePolicy() {
    if (Vertical())
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
}

QSize TRollImage::sizeHint() const {
    const int length = 4 * kButtonStep;
    return Vertical() ? QSize(FThickness, length) : QSize(length, FThickness);
}

QSize TRollImage::minimumSizeHint() const {
    return Vertical() ? QSize(FThickness, kButtonStep) : QSize(kButtonStep, FThickness);
}

void TRollImage::setRollThickness(int aValue) {
    FThickness = std::max(1, aValue);
    ApplySizePolicy();
    Dock();
    PlaceButtons();
}

QPoint TRollImage::PosInForm() const {
    QWidget *form = FrmControl();
    if (form && form->isAncestorOf(this)) return mapTo(form, QPoint(0, 0));
    return pos();
}

void TRollImage::setRollSentido(TSentido aValue) {
    FSentido = aValue;
    FSetLimits = slManual;
    ShowArrow(FRolledIn ? FSentido : Opposite(FSentido));
    ApplySizePolicy();
    Dock();
    PlaceButtons();
}

// ---- Limits ----

void TRollImage::setFrmSetLimits(TSetLimits aValue) {
    FSetLimits = aValue;
    if (FSetLimits == slAuto) ComputeLimits();
}

// Our window sizes are client sizes, so the frame terms of the sums drop out.
void TRollImage::ComputeLimits() {
    QWidget *form = FrmControl();
    if (!form) return;
    const QPoint p = PosInForm();
    switch (FSentido) {
    case sLeftToRight:
        FWidthMax = form->width();
        FWidthMin = p.x() + width();
        break;
    case sRightToLeft:
        FWidthMax = form->width();
        FWidthMin = form->width() - p.x();
        break;
    case sUpToDown:
        FHeightMax = form->height();
        FHeightMin = p.y() + height();
        break;
    case sDownToUp:
        FHeightMax = form->height();
        FHeightMin = form->height() - p.y();
        break;
    }
}

// ---- The roll on each edge ----

void TRollImage::RollForm(TRollDirection aSentido) {
    if (!FRollPermited) return;
    QWidget *form = FrmControl();
    if (!form) return;
    // A drag still under way ends here, so that its distance is counted before the roll.
    if (FDragging) EndDrag(false);
    // Rolled in from code: the place to come back to is where the window stands now.
    if (aSentido == RollIn && !FRolledIn) RecordOriginal();

    const bool in = aSentido == RollIn;
    switch (FSentido) {
    case sLeftToRight:
        SetFormWidth(form, in ? FWidthMin : FWidthMax);
        form->move(FOriginalLeft, form->y());
        FRolledIn = in;
        ShowArrow(in ? sLeftToRight : sRightToLeft);
        break;
    case sRightToLeft:
        if (in) {
            SetFormWidth(form, FWidthMin);
            Dock();
            if (InParentLayout() && form->layout()) form->layout()->activate();
            int stripLeft = PosInForm().x();
            if (stripLeft == 0) stripLeft = FSelfOriginalLeft;
            form->move(FOriginalLeft + stripLeft, form->y());
        } else {
            SetFormWidth(form, FWidthMax);
            form->move(FOriginalLeft, form->y());
        }
        FRolledIn = in;
        ShowArrow(in ? sRightToLeft : sLeftToRight);
        break;
    case sUpToDown:
        SetFormHeight(form, in ? FHeightMin : FHeightMax);
        form->move(form->x(), FOriginalTop);
        FRolledIn = in;
        ShowArrow(in ? sUpToDown : sDownToUp);
        break;
    case sDownToUp:
        if (in) {
            SetFormHeight(form, FHeightMin);
            Dock();
            if (InParentLayout() && form->layout()) form->layout()->activate();
            int stripTop = PosInForm().y();
            if (stripTop == 0) stripTop = FSelfOriginalTop;
            form->move(form->x(), FOriginalTop + stripTop);
        } else {
            SetFormHeight(form, FHeightMax);
            form->move(form->x(), FOriginalTop);
        }
        FRolledIn = in;
        ShowArrow(in ? sDownToUp : sUpToDown);
        break;
    }
    FRollState = !FRolledIn;
    if (in) {
        if (Vertical())
            FRolledLeft = form->x();
        else
            FRolledTop = form->y();
    }
    Dock();
    PlaceButtons();
    emit OnRollChange(this, aSentido);
    emit p_OnAfterRoll();
}

void TRollImage::DoChanges() {
    QWidget *form = FrmControl();
    if (form) {
        const bool expandedSize = FRollMode == mColapse && !FRolledIn;
        const bool collapsedSize = FRollMode == mExpand && FRolledIn;
        if (expandedSize || collapsedSize) {
            if (Vertical())
                SetFormWidth(form, expandedSize ? FWidthMax : FWidthMin);
            else
                SetFormHeight(form, expandedSize ? FHeightMax : FHeightMin);
            Dock();
        }
    }
    emit OnRollChange(this, CurrentDirection());
}

// ---- Monitors ----

int MonitorIndexOf(const QWidget *aWindow) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int primary = std::max(0, int(screens.indexOf(QGuiApplication::primaryScreen())));
    if (!aWindow) return primary;
    const int index = int(screens.indexOf(aWindow->screen()));
    return index >= 0 ? index : primary;
}

int AttachedMonitorOr(int aStored, int aCount, int aPrimary) {
    return aStored >= 0 && aStored < aCount ? aStored : aPrimary;
}

int AttachedMonitorIndex(int aStored) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int primary = std::max(0, int(screens.indexOf(QGuiApplication::primaryScreen())));
    return AttachedMonitorOr(aStored, int(screens.size()), primary);
}
