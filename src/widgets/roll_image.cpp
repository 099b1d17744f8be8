// The roll-up strip: construction, its buttons, what a click rolls, its events.
#include "widgets/roll_image.h"

#include "widgets/linked_image.h"
#include "widgets/roll_image_internal.h"

#include <QEnterEvent>

#include <algorithm>

// Builds the strip with its built-in pictures and its Ctrl-right-click menu. The poll timer runs
// only during a system move: beginDrag starts it and endDrag stops it.
TRollImage::TRollImage(QWidget *owner) : QWidget(owner) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    loadBuiltinPictures();
    // The menu of a Ctrl right click.
    buildGeneratedMenu();

    m_movePoll.setInterval(kPollMs);
    connect(&m_movePoll, &QTimer::timeout, this, &TRollImage::pollSystemMove);

    // setRollSentido sets m_setLimits to slManual as a side effect, so the next line puts slAuto
    // back. Swapping the two lines would leave the limits manual.
    setRollSentido(sLeftToRight);
    m_setLimits = slAuto; // computed once the window is known (initialize)
    // Installs the event filter on the parent, so that its resizes and layout requests re-dock the
    // strip.
    watchParent();
}

TRollImage::~TRollImage() = default;

// An explicitly set form wins while it lives; m_form is a QPointer, so a deleted form reads as
// null. Otherwise the top-level window is used, unless the strip is top-level itself, in which
// case there is nothing to roll.
QWidget *TRollImage::frmControl() const {
    if (m_form)
        return m_form;
    QWidget *w = window();
    return w == this ? nullptr : w;
}

void TRollImage::setFrmControl(QWidget *form) {
    // Each present button refreshes its picture after the form changes.
    m_form = form;
    for (TLinkedImage *b : std::initializer_list<TLinkedImage *>{m_closePicture, m_minimizePicture,
                                                                 m_fixPicture, m_stayOnTopPicture})
        if (b)
            b->updatePicture();
}

// ---- Buttons ----

void TRollImage::setButton(TRollButtons button, TLinkedImage *image) {
    // Swaps this button's slot and keeps the old pointer. btAll names no slot, so it changes
    // nothing.
    TLinkedImage *old = nullptr;
    switch (button) {
    case btClose:
        old = m_closePicture;
        m_closePicture = static_cast<TCLOSEIMAGE *>(image);
        break;
    case btMinimize:
        old = m_minimizePicture;
        m_minimizePicture = static_cast<TMINIMIZEIMAGE *>(image);
        break;
    case btFix:
        old = m_fixPicture;
        m_fixPicture = static_cast<TFIXIMAGE *>(image);
        break;
    case btStayOnTop:
        old = m_stayOnTopPicture;
        m_stayOnTopPicture = static_cast<TSTAYONTOPIMAGE *>(image);
        break;
    case btAll:
        return;
    }
    // The strip owns the buttons that sit on it.
    if (old && old != image && old->parent() == this)
        delete old;
    // A new image is reparented onto the strip, which then owns it. Clearing a slot only drops the
    // button from m_rollButtons.
    if (image) {
        m_rollButtons.insert(button);
        image->setParent(this);
        image->updatePicture();
        image->show();
    } else {
        m_rollButtons.remove(button);
    }
    // A newly set fix button takes the current auto-move setting, so the two agree.
    if (m_fixPicture)
        m_fixPicture->setMovePermitted(m_autoMoveForm);
    placeButtons();
    update();
}

void TRollImage::setRollBtClose(TCLOSEIMAGE *image) {
    setButton(btClose, image);
}
void TRollImage::setRollBtMinimize(TMINIMIZEIMAGE *image) {
    setButton(btMinimize, image);
}
void TRollImage::setRollBtFix(TFIXIMAGE *image) {
    setButton(btFix, image);
}
void TRollImage::setRollBtStayOnTop(TSTAYONTOPIMAGE *image) {
    setButton(btStayOnTop, image);
}

// A button is created or removed only when the wanted state differs from whether its slot is
// filled, so an existing button is kept. The setButton calls also edit m_rollButtons; the
// assignment after them replaces that set with the value asked for.
void TRollImage::setRollButtons(TSetRollButtons value) {
    const bool all = value.contains(btAll);
    auto want = [&](TRollButtons b) { return all || value.contains(b); };
    if (want(btClose) != (m_closePicture != nullptr))
        setButton(btClose, want(btClose) ? new TCLOSEIMAGE(this) : nullptr);
    if (want(btMinimize) != (m_minimizePicture != nullptr))
        setButton(btMinimize, want(btMinimize) ? new TMINIMIZEIMAGE(this) : nullptr);
    if (want(btFix) != (m_fixPicture != nullptr))
        setButton(btFix, want(btFix) ? new TFIXIMAGE(this) : nullptr);
    if (want(btStayOnTop) != (m_stayOnTopPicture != nullptr))
        setButton(btStayOnTop, want(btStayOnTop) ? new TSTAYONTOPIMAGE(this) : nullptr);
    m_rollButtons = value;
    // With btAll, the set names all four buttons plus btAll. For example, {btAll} becomes
    // {btClose, btMinimize, btFix, btStayOnTop, btAll}.
    if (all)
        m_rollButtons = TSetRollButtons{btClose, btMinimize, btFix, btStayOnTop, btAll};
}

// Each kind of button has a fixed slot, one kButtonStep apart, so an absent button leaves a gap.
// Vertical strips stack them down from the top; horizontal strips place them leftward from the
// right edge. Across the thickness they are centred: a thickness 4 px above the step gives across
// = 2, and a strip thinner than a step gives 0.
void TRollImage::placeButtons() {
    TLinkedImage *order[] = {m_closePicture, m_minimizePicture, m_fixPicture, m_stayOnTopPicture};
    const int across = std::max(0, (m_thickness - kButtonStep) / 2);
    for (int i = 0; i < 4; ++i) {
        if (!order[i])
            continue;
        const int along = i * kButtonStep;
        if (vertical())
            order[i]->move(across, along);
        else
            order[i]->move(width() - kButtonStep - along, across);
        order[i]->raise();
    }
}

void TRollImage::setRollAutoMoveForm(bool value) {
    m_autoMoveForm = value;
    if (m_fixPicture)
        m_fixPicture->setMovePermitted(value);
}

// ---- Rolling ----

void TRollImage::initialize() {
    m_popup = m_oldMenu;
    placeButtons();
    for (TLinkedImage *b : std::initializer_list<TLinkedImage *>{m_closePicture, m_minimizePicture,
                                                                 m_fixPicture, m_stayOnTopPicture})
        if (b)
            b->show();
    // The form's place and monitor are recorded so that rollForm can bring it back there. Docking
    // comes first, so that the strip's own place is recorded where it finally stands.
    if (QWidget *form = frmControl()) {
        m_originalTop = form->y();
        m_originalLeft = form->x();
        m_monitorToStay = monitorIndexOf(form);
    }
    dock();
    m_selfOriginalTop = y();
    m_selfOriginalLeft = x();
    m_selfRecorded = true;
    // Automatic limits can only be computed now, because they depend on the docked strip's
    // position inside the form.
    if (m_setLimits == slAuto)
        computeLimits();
    // This roll also sets the arrow and m_rollState and fires onRollChange and onAfterRoll.
    rollForm(m_rollMode == mColapse ? RollOut : RollIn);
}

// The form's place is re-recorded on every call, but the strip's own place only once. Later rolls
// that re-dock the strip therefore do not overwrite its first position.
void TRollImage::recordOriginal() {
    if (QWidget *form = frmControl()) {
        m_originalTop = form->y();
        m_originalLeft = form->x();
    }
    if (!m_selfRecorded) {
        m_selfOriginalTop = y();
        m_selfOriginalLeft = x();
        m_selfRecorded = true;
    }
}

// onClick and onBeforeRollChange fire before the roll. onBeforeRollChange carries the direction
// the strip is in now, not the one it rolls to.
void TRollImage::click() {
    if (!m_rollPermitted)
        return;
    emit onClick(this);
    // The place is recorded only while expanded, so rolling back out returns the window to where
    // it stood before it collapsed. This also clears the extra-Ctrl flag that a motionless drag
    // sets.
    if (!m_rolledIn) {
        m_needExtraCtrl = false;
        recordOriginal();
    }
    emit onBeforeRollChange(this, currentDirection());
    rollForm(m_rolledIn ? RollOut : RollIn);
}

// ---- Events ----

void TRollImage::enterEvent(QEnterEvent *event) {
    m_hover = true;
    update();
    emit onMouseEnter(this);
    QWidget::enterEvent(event);
}

void TRollImage::leaveEvent(QEvent *event) {
    m_hover = false;
    update();
    emit onMouseLeave(this);
    QWidget::leaveEvent(event);
}

void TRollImage::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // Palette or style changes rebuild the built-in pictures and repaint.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        loadBuiltinPictures();
        update();
    }
}

bool TRollImage::event(QEvent *event) {
    // The base handler runs first. On a parent change, the filter then moves to the new parent and
    // the strip docks there.
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        watchParent();
        dock();
    }
    return done;
}

// Only the watched parent's resizes and layout requests re-dock the strip. The event is always
// passed on.
bool TRollImage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_watchedParent &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        dock();
    return QWidget::eventFilter(watched, event);
}

void TRollImage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Buttons are re-placed because horizontal strips position them from their right edge.
    placeButtons();
}
