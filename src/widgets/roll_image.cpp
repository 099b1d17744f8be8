#include "widgets/roll_image.h"

#include "platform/desktop_windows.h"
#include "widgets/linked_image.h"
#include "widgets/roll_pictures.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kMenuTag = 777;
constexpr int kButtonStep = TLinkedImage::kSize;
constexpr int kVkLButton = 0x01;
constexpr int kPollMs = 30;
// Polls with the button up before a system move counts as ended: the window manager's last
// position reaches us just after the release.
constexpr int kPollsAfterRelease = 3;
// With the button up and the window not yet seen moving, its new position may still come.
constexpr int kPollsForLatePosition = 10;
// Without the button state, a window still for this many polls has been let go.
constexpr int kPollsWhenBlind = 30;

QColor Mix(const QColor &a, const QColor &b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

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

TRollImage::TRollImage(QWidget *aOwner) : QWidget(aOwner) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    LoadBuiltinPictures();

    FMenu = new QMenu(this);
    QAction *minimize = FMenu->addAction(QStringLiteral("Minimizar"));
    minimize->setData(kMenuTag);
    connect(minimize, &QAction::triggered, this, [] { MinimizeApplication(); });
    QAction *close = FMenu->addAction(QStringLiteral("Fechar"));
    close->setData(kMenuTag);
    connect(close, &QAction::triggered, this, [this] {
        if (QWidget *form = FrmControl()) form->close();
    });

    FMovePoll.setInterval(kPollMs);
    connect(&FMovePoll, &QTimer::timeout, this, &TRollImage::PollSystemMove);

    setRollSentido(sLeftToRight);
    FSetLimits = slAuto; // computed once the window is known (inicialize)
    WatchParent();
}

TRollImage::~TRollImage() = default;

QWidget *TRollImage::FrmControl() const {
    if (FForm) return FForm;
    QWidget *w = window();
    return w == this ? nullptr : w;
}

void TRollImage::setFrmControl(QWidget *aForm) {
    FForm = aForm;
    for (TLinkedImage *b :
         std::initializer_list<TLinkedImage *>{cPicClose, cPicMinimize, cPicFix, cPicStayOnTop})
        if (b) b->UpdatePicture();
}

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

// ---- Pictures ----

void TRollImage::LoadBuiltinPictures() {
    const QColor ink = palette().color(QPalette::WindowText);
    const qreal ratio = devicePixelRatioF();
    if (!FLeftToRightSet) cPicLeftToRight = RollPicture(QStringLiteral("IMGTORIGHT"), ink, ratio);
    if (!FRightToLeftSet) cPicRightToLeft = RollPicture(QStringLiteral("IMGTOLEFT"), ink, ratio);
    if (!FUpToDownSet) cPicUpToDown = RollPicture(QStringLiteral("IMGTODOWN"), ink, ratio);
    if (!FDownToUpSet) cPicDownToUp = RollPicture(QStringLiteral("IMGTOUP"), ink, ratio);
}

void TRollImage::setpictLeftToRight(const QPixmap &aPicture) {
    FLeftToRightSet = !aPicture.isNull();
    cPicLeftToRight = aPicture;
    LoadBuiltinPictures();
    update();
}

void TRollImage::setpictRightToLeft(const QPixmap &aPicture) {
    FRightToLeftSet = !aPicture.isNull();
    cPicRightToLeft = aPicture;
    LoadBuiltinPictures();
    update();
}

void TRollImage::setpictUpToDown(const QPixmap &aPicture) {
    FUpToDownSet = !aPicture.isNull();
    cPicUpToDown = aPicture;
    LoadBuiltinPictures();
    update();
}

void TRollImage::setpictDownToUp(const QPixmap &aPicture) {
    FDownToUpSet = !aPicture.isNull();
    cPicDownToUp = aPicture;
    LoadBuiltinPictures();
    update();
}

QPixmap TRollImage::ArrowPicture(TSentido aArrow) const {
    switch (aArrow) {
    case sLeftToRight:
        return cPicLeftToRight;
    case sRightToLeft:
        return cPicRightToLeft;
    case sUpToDown:
        return cPicUpToDown;
    case sDownToUp:
        return cPicDownToUp;
    }
    return {};
}

void TRollImage::ShowArrow(TSentido aArrow) {
    FArrow = aArrow;
    update();
}

// ---- Buttons ----

void TRollImage::SetButton(TRollButtons aButton, TLinkedImage *aImage) {
    TLinkedImage *old = nullptr;
    switch (aButton) {
    case btClose:
        old = cPicClose;
        cPicClose = static_cast<TCLOSEIMAGE *>(aImage);
        break;
    case btMinimize:
        old = cPicMinimize;
        cPicMinimize = static_cast<TMINIMIZEIMAGE *>(aImage);
        break;
    case btFix:
        old = cPicFix;
        cPicFix = static_cast<TFIXIMAGE *>(aImage);
        break;
    case btStayOnTop:
        old = cPicStayOnTop;
        cPicStayOnTop = static_cast<TSTAYONTOPIMAGE *>(aImage);
        break;
    case btAll:
        return;
    }
    // The strip owns the buttons that sit on it.
    if (old && old != aImage && old->parent() == this) delete old;
    if (aImage) {
        FRollButtons.insert(aButton);
        aImage->setParent(this);
        aImage->UpdatePicture();
        aImage->show();
    } else {
        FRollButtons.remove(aButton);
    }
    if (cPicFix) cPicFix->setMovePermited(FAutoMoveForm);
    PlaceButtons();
    update();
}

void TRollImage::setRollBtClose(TCLOSEIMAGE *aImage) {
    SetButton(btClose, aImage);
}
void TRollImage::setRollBtMinimize(TMINIMIZEIMAGE *aImage) {
    SetButton(btMinimize, aImage);
}
void TRollImage::setRollBtFix(TFIXIMAGE *aImage) {
    SetButton(btFix, aImage);
}
void TRollImage::setRollBtStayOnTop(TSTAYONTOPIMAGE *aImage) {
    SetButton(btStayOnTop, aImage);
}

void TRollImage::setRollButtons(TSetRollButtons aValue) {
    const bool all = aValue.contains(btAll);
    auto want = [&](TRollButtons b) { return all || aValue.contains(b); };
    if (want(btClose) != (cPicClose != nullptr))
        SetButton(btClose, want(btClose) ? new TCLOSEIMAGE(this) : nullptr);
    if (want(btMinimize) != (cPicMinimize != nullptr))
        SetButton(btMinimize, want(btMinimize) ? new TMINIMIZEIMAGE(this) : nullptr);
    if (want(btFix) != (cPicFix != nullptr))
        SetButton(btFix, want(btFix) ? new TFIXIMAGE(this) : nullptr);
    if (want(btStayOnTop) != (cPicStayOnTop != nullptr))
        SetButton(btStayOnTop, want(btStayOnTop) ? new TSTAYONTOPIMAGE(this) : nullptr);
    FRollButtons = aValue;
    if (all) FRollButtons = TSetRollButtons{btClose, btMinimize, btFix, btStayOnTop, btAll};
}

void TRollImage::PlaceButtons() {
    TLinkedImage *order[] = {cPicClose, cPicMinimize, cPicFix, cPicStayOnTop};
    const int across = std::max(0, (FThickness - kButtonStep) / 2);
    for (int i = 0; i < 4; ++i) {
        if (!order[i]) continue;
        const int along = i * kButtonStep;
        if (Vertical())
            order[i]->move(across, along);
        else
            order[i]->move(width() - kButtonStep - along, across);
        order[i]->raise();
    }
}

void TRollImage::setRollAutoMoveForm(bool aValue) {
    FAutoMoveForm = aValue;
    if (cPicFix) cPicFix->setMovePermited(aValue);
}

// ---- Rolling ----

void TRollImage::inicialize() {
    FPopup = FOldMenu;
    PlaceButtons();
    for (TLinkedImage *b :
         std::initializer_list<TLinkedImage *>{cPicClose, cPicMinimize, cPicFix, cPicStayOnTop})
        if (b) b->show();
    if (QWidget *form = FrmControl()) {
        FOriginalTop = form->y();
        FOriginalLeft = form->x();
        FMonitorToStay = MonitorIndexOf(form);
    }
    Dock();
    FSelfOriginalTop = y();
    FSelfOriginalLeft = x();
    FSelfRecorded = true;
    if (FSetLimits == slAuto) ComputeLimits();
    RollForm(FRollMode == mColapse ? RollOut : RollIn);
}

void TRollImage::RecordOriginal() {
    if (QWidget *form = FrmControl()) {
        FOriginalTop = form->y();
        FOriginalLeft = form->x();
    }
    if (!FSelfRecorded) {
        FSelfOriginalTop = y();
        FSelfOriginalLeft = x();
        FSelfRecorded = true;
    }
}

void TRollImage::Click() {
    if (!FRollPermited) return;
    emit OnClick(this);
    if (!FRolledIn) {
        FNeedExtraCtrl = false;
        RecordOriginal();
    }
    emit OnBeforeRollChange(this, CurrentDirection());
    RollForm(FRolledIn ? RollOut : RollIn);
}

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

// ---- Mouse ----

void TRollImage::mousePressEvent(QMouseEvent *aEvent) {
    if (aEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(aEvent);
        return;
    }
    // A system move whose end we missed is over once a new press comes.
    if (FDragging) EndDrag(false);
    QWidget *form = FrmControl();
    FMoveForm = true;
    FDragging = false;
    FMoved = false;
    FTopLeftBeforeMove = form ? form->pos() : QPoint();
    FPressGlobal = aEvent->globalPosition().toPoint();
    aEvent->accept();
}

void TRollImage::mouseMoveEvent(QMouseEvent *aEvent) {
    if (!(aEvent->buttons() & Qt::LeftButton)) return;
    if (!FMoveForm || !FAutoMoveForm || FSystemMove) return;
    const QPoint global = aEvent->globalPosition().toPoint();
    if (!FDragging) {
        if ((global - FPressGlobal).manhattanLength() < QApplication::startDragDistance()) return;
        BeginDrag(global);
    } else {
        MoveOwn(global);
    }
    aEvent->accept();
}

void TRollImage::mouseReleaseEvent(QMouseEvent *aEvent) {
    if (aEvent->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(aEvent);
        return;
    }
    ++FCountTaps;
    // A system move ends by the poll: the window manager's last position is still on its way.
    if (!FMoveForm || FSystemMove) return;
    FMoveForm = false;
    if (FDragging)
        EndDrag(true);
    else
        Click();
    aEvent->accept();
}

void TRollImage::BeginDrag(const QPoint &aGlobal) {
    QWidget *form = FrmControl();
    if (!form) return;
    FDragging = true;
    FTopLeftAfterMove = form->pos();
    emit OnBeforeRollMove(this, form->pos());
    // With a window manager the move is its own; without one (or when it refuses) we move the
    // window from our mouse moves.
    QWindow *handle = form->isWindow() ? form->windowHandle() : nullptr;
    if (handle && handle->startSystemMove()) {
        FSystemMove = true;
        FPollsWithoutButton = 0;
        FMovePoll.start();
        return;
    }
    MoveOwn(aGlobal);
}

void TRollImage::MoveOwn(const QPoint &aGlobal) {
    QWidget *form = FrmControl();
    if (!form) return;
    const QPoint target = FTopLeftBeforeMove + (aGlobal - FPressGlobal);
    if (target == form->pos()) return;
    form->move(target);
    emit OnRollMove(this, form->pos());
}

void TRollImage::PollSystemMove() {
    QWidget *form = FrmControl();
    if (!form) {
        EndDrag(false);
        return;
    }
    const auto keys = norva::platform::SessionDesktop().KeysDown();
    const QPoint now = form->pos();
    const bool moving = now != FTopLeftAfterMove;
    FTopLeftAfterMove = now;
    const bool held = keys ? (*keys)[kVkLButton] : moving;
    if (held || moving) {
        FPollsWithoutButton = 0;
        return;
    }
    ++FPollsWithoutButton;
    const bool movedSoFar = now != FTopLeftBeforeMove;
    const int wait = !keys        ? kPollsWhenBlind
                     : movedSoFar ? kPollsAfterRelease
                                  : kPollsForLatePosition;
    if (FPollsWithoutButton >= wait) EndDrag(false);
}

void TRollImage::EndDrag(bool aClickIfStill) {
    FMovePoll.stop();
    const bool wasDragging = FDragging;
    const bool wasSystem = FSystemMove;
    FDragging = false;
    FSystemMove = false;
    FMoveForm = false;
    QWidget *form = FrmControl();
    if (!wasDragging || !form) return;
    FTopLeftAfterMove = form->pos();
    const QPoint delta = FTopLeftAfterMove - FTopLeftBeforeMove;
    if (delta.isNull()) {
        // A drag that went nowhere is a click when we moved the window ourselves; after a
        // system move the callers pass false, its end being only an estimate.
        FNeedExtraCtrl = true;
        if (aClickIfStill) {
            FNeedExtraCtrl = false;
            Click();
        }
        return;
    }
    FMoved = true;
    // Only this drag's own distance: earlier drags were counted when they ended.
    FOriginalLeft += delta.x();
    FOriginalTop += delta.y();
    FMonitorToStay = MonitorIndexOf(form);
    if (wasSystem) emit OnRollMove(this, FTopLeftAfterMove);
    emit OnAfterRollMove(this, FTopLeftAfterMove);
}

void TRollImage::setPopupMenu(QMenu *aMenu) {
    FOldMenu = aMenu;
    if (FPopup != FMenu) FPopup = aMenu;
}

QMenu *TRollImage::PopupMenu() const {
    return FPopup;
}

void TRollImage::contextMenuEvent(QContextMenuEvent *aEvent) {
    const bool ctrl = aEvent->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && FMenuActive)
        FPopup = FMenu;
    else if (!ctrl)
        FPopup = FOldMenu;
    if (FPopup) FPopup->popup(aEvent->globalPos());
    aEvent->accept();
}

void TRollImage::enterEvent(QEnterEvent *aEvent) {
    FHover = true;
    update();
    emit OnMouseEnter(this);
    QWidget::enterEvent(aEvent);
}

void TRollImage::leaveEvent(QEvent *aEvent) {
    FHover = false;
    update();
    emit OnMouseLeave(this);
    QWidget::leaveEvent(aEvent);
}

// ---- Events and painting ----

void TRollImage::changeEvent(QEvent *aEvent) {
    QWidget::changeEvent(aEvent);
    if (aEvent->type() == QEvent::PaletteChange || aEvent->type() == QEvent::StyleChange) {
        LoadBuiltinPictures();
        update();
    }
}

bool TRollImage::event(QEvent *aEvent) {
    const bool done = QWidget::event(aEvent);
    if (aEvent->type() == QEvent::ParentChange) {
        WatchParent();
        Dock();
    }
    return done;
}

bool TRollImage::eventFilter(QObject *aWatched, QEvent *aEvent) {
    if (aWatched == FWatchedParent &&
        (aEvent->type() == QEvent::Resize || aEvent->type() == QEvent::LayoutRequest))
        Dock();
    return QWidget::eventFilter(aWatched, aEvent);
}

void TRollImage::resizeEvent(QResizeEvent *aEvent) {
    QWidget::resizeEvent(aEvent);
    PlaceButtons();
}

void TRollImage::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPalette &pal = palette();
    const QColor window = pal.color(QPalette::Window);
    const QColor ink = pal.color(QPalette::WindowText);
    QColor ground = Mix(window, ink, 0.10);
    if (FHover) ground = Mix(ground, pal.color(QPalette::Highlight), 0.30);
    p.fillRect(rect(), ground);

    // A hairline on the side that faces the window's content.
    p.setPen(Mix(window, ink, 0.35));
    switch (FSentido) {
    case sLeftToRight:
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        break;
    case sRightToLeft:
        p.drawLine(0, 0, 0, height() - 1);
        break;
    case sUpToDown:
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        break;
    case sDownToUp:
        p.drawLine(0, 0, width() - 1, 0);
        break;
    }

    // The free length of the strip, past the buttons.
    int lastButton = -1;
    TLinkedImage *order[] = {cPicClose, cPicMinimize, cPicFix, cPicStayOnTop};
    for (int i = 0; i < 4; ++i)
        if (order[i]) lastButton = i;
    const int taken = (lastButton + 1) * kButtonStep;
    QRect free = rect();
    if (Vertical())
        free.setTop(taken);
    else
        free.setRight(width() - 1 - taken);
    if (free.isEmpty()) return;

    // Arrow in the middle, a two-row dotted grip on each side of it; whole pixels keep both sharp.
    const QPixmap arrow = ArrowPicture(FArrow);
    const QSize arrowSize = arrow.isNull() ? QSize(kRollArrowSize, kRollArrowSize)
                                           : arrow.deviceIndependentSize().toSize();
    const QPoint arrowAt(free.left() + (free.width() - arrowSize.width()) / 2,
                         free.top() + (free.height() - arrowSize.height()) / 2);
    if (!arrow.isNull()) p.drawPixmap(arrowAt, arrow);
    const QPoint centre = arrowAt + QPoint(arrowSize.width() / 2, arrowSize.height() / 2);
    // Crisp 2 x 2 dots, two rows, each side of the arrow.
    const QColor dotColour = Mix(ground, ink, 0.50);
    constexpr int kDotStep = 4;
    constexpr int kDots = 6;
    constexpr int kGap = 9; // from the centre to the first dot
    const int across = (Vertical() ? width() : height()) / 2;
    const int length = Vertical() ? free.height() : free.width();
    const int dots = std::clamp((length / 2 - kGap) / kDotStep, 0, kDots);
    for (int side : {-1, 1}) {
        for (int i = 0; i < dots; ++i) {
            const int along = side * (kGap + i * kDotStep) - (side < 0 ? 2 : 0);
            for (int row : {-3, 0}) {
                const QRect dot = Vertical() ? QRect(across + row, centre.y() + along, 2, 2)
                                             : QRect(centre.x() + along, across + row, 2, 2);
                p.fillRect(dot, dotColour);
            }
        }
    }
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
