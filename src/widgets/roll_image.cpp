// The roll-up strip: construction, its buttons, what a click rolls, its events.
#include "widgets/roll_image.h"

#include "widgets/linked_image.h"
#include "widgets/roll_image_internal.h"

#include <QEnterEvent>

#include <algorithm>

TRollImage::TRollImage(QWidget *owner) : QWidget(owner) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    LoadBuiltinPictures();
    // The menu of a Ctrl right click.
    BuildGeneratedMenu();

    m_movePoll.setInterval(kPollMs);
    connect(&m_movePoll, &QTimer::timeout, this, &TRollImage::PollSystemMove);

    setRollSentido(sLeftToRight);
    m_setLimits = slAuto; // computed once the window is known (initialize)
    WatchParent();
}

TRollImage::~TRollImage() = default;

QWidget *TRollImage::FrmControl() const {
    if (m_form) return m_form;
    QWidget *w = window();
    return w == this ? nullptr : w;
}

void TRollImage::setFrmControl(QWidget *form) {
    m_form = form;
    for (TLinkedImage *b :
         std::initializer_list<TLinkedImage *>{m_closePicture, m_minimizePicture, m_fixPicture, m_stayOnTopPicture})
        if (b) b->UpdatePicture();
}

// ---- Buttons ----

void TRollImage::SetButton(TRollButtons button, TLinkedImage *image) {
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
    if (old && old != image && old->parent() == this) delete old;
    if (image) {
        m_rollButtons.insert(button);
        image->setParent(this);
        image->UpdatePicture();
        image->show();
    } else {
        m_rollButtons.remove(button);
    }
    if (m_fixPicture) m_fixPicture->setMovePermitted(m_autoMoveForm);
    PlaceButtons();
    update();
}

void TRollImage::setRollBtClose(TCLOSEIMAGE *image) {
    SetButton(btClose, image);
}
void TRollImage::setRollBtMinimize(TMINIMIZEIMAGE *image) {
    SetButton(btMinimize, image);
}
void TRollImage::setRollBtFix(TFIXIMAGE *image) {
    SetButton(btFix, image);
}
void TRollImage::setRollBtStayOnTop(TSTAYONTOPIMAGE *image) {
    SetButton(btStayOnTop, image);
}

void TRollImage::setRollButtons(TSetRollButtons value) {
    const bool all = value.contains(btAll);
    auto want = [&](TRollButtons b) { return all || value.contains(b); };
    if (want(btClose) != (m_closePicture != nullptr))
        SetButton(btClose, want(btClose) ? new TCLOSEIMAGE(this) : nullptr);
    if (want(btMinimize) != (m_minimizePicture != nullptr))
        SetButton(btMinimize, want(btMinimize) ? new TMINIMIZEIMAGE(this) : nullptr);
    if (want(btFix) != (m_fixPicture != nullptr))
        SetButton(btFix, want(btFix) ? new TFIXIMAGE(this) : nullptr);
    if (want(btStayOnTop) != (m_stayOnTopPicture != nullptr))
        SetButton(btStayOnTop, want(btStayOnTop) ? new TSTAYONTOPIMAGE(this) : nullptr);
    m_rollButtons = value;
    if (all) m_rollButtons = TSetRollButtons{btClose, btMinimize, btFix, btStayOnTop, btAll};
}

void TRollImage::PlaceButtons() {
    TLinkedImage *order[] = {m_closePicture, m_minimizePicture, m_fixPicture, m_stayOnTopPicture};
    const int across = std::max(0, (m_thickness - kButtonStep) / 2);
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

void TRollImage::setRollAutoMoveForm(bool value) {
    m_autoMoveForm = value;
    if (m_fixPicture) m_fixPicture->setMovePermitted(value);
}

// ---- Rolling ----

void TRollImage::initialize() {
    m_popup = m_oldMenu;
    PlaceButtons();
    for (TLinkedImage *b :
         std::initializer_list<TLinkedImage *>{m_closePicture, m_minimizePicture, m_fixPicture, m_stayOnTopPicture})
        if (b) b->show();
    if (QWidget *form = FrmControl()) {
        m_originalTop = form->y();
        m_originalLeft = form->x();
        m_monitorToStay = MonitorIndexOf(form);
    }
    Dock();
    m_selfOriginalTop = y();
    m_selfOriginalLeft = x();
    m_selfRecorded = true;
    if (m_setLimits == slAuto) ComputeLimits();
    RollForm(m_rollMode == mColapse ? RollOut : RollIn);
}

void TRollImage::RecordOriginal() {
    if (QWidget *form = FrmControl()) {
        m_originalTop = form->y();
        m_originalLeft = form->x();
    }
    if (!m_selfRecorded) {
        m_selfOriginalTop = y();
        m_selfOriginalLeft = x();
        m_selfRecorded = true;
    }
}

void TRollImage::Click() {
    if (!m_rollPermitted) return;
    emit OnClick(this);
    if (!m_rolledIn) {
        m_needExtraCtrl = false;
        RecordOriginal();
    }
    emit OnBeforeRollChange(this, CurrentDirection());
    RollForm(m_rolledIn ? RollOut : RollIn);
}

// ---- Events ----

void TRollImage::enterEvent(QEnterEvent *event) {
    m_hover = true;
    update();
    emit OnMouseEnter(this);
    QWidget::enterEvent(event);
}

void TRollImage::leaveEvent(QEvent *event) {
    m_hover = false;
    update();
    emit OnMouseLeave(this);
    QWidget::leaveEvent(event);
}

void TRollImage::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        LoadBuiltinPictures();
        update();
    }
}

bool TRollImage::event(QEvent *event) {
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        WatchParent();
        Dock();
    }
    return done;
}

bool TRollImage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_watchedParent &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        Dock();
    return QWidget::eventFilter(watched, event);
}

void TRollImage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}
