// The roll-up strip: construction, its buttons, what a click rolls, its events.
#include "widgets/roll_image.h"

#include "widgets/linked_image.h"
#include "widgets/roll_image_internal.h"

#include <QEnterEvent>

#include <algorithm>

TRollImage::TRollImage(QWidget *aOwner) : QWidget(aOwner) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    LoadBuiltinPictures();
    // The menu of a Ctrl right click.
    BuildGeneratedMenu();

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

// ---- Events ----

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
