// Dragging the strip moves its window: by the window manager when it will, else by us.
#include "widgets/roll_image.h"

#include "platform/desktop_windows.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace {

constexpr int kVkLButton = 0x01;
// Polls with the button up before a system move counts as ended: the window manager's last
// position reaches us just after the release.
constexpr int kPollsAfterRelease = 3;
// With the button up and the window not yet seen moving, its new position may still come.
constexpr int kPollsForLatePosition = 10;
// Without the button state, a window still for this many polls has been let go.
constexpr int kPollsWhenBlind = 30;

} // namespace

// ---- Mouse ----

void TRollImage::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A system move whose end we missed is over once a new press comes.
    if (m_dragging)
        endDrag(false);
    QWidget *form = frmControl();
    m_moveForm = true;
    m_dragging = false;
    m_moved = false;
    m_topLeftBeforeMove = form ? form->pos() : QPoint();
    m_pressGlobal = event->globalPosition().toPoint();
    event->accept();
}

void TRollImage::mouseMoveEvent(QMouseEvent *event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (!m_moveForm || !m_autoMoveForm || m_systemMove)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (!m_dragging) {
        if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        beginDrag(global);
    } else {
        moveOwn(global);
    }
    event->accept();
}

void TRollImage::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    ++m_countTaps;
    // A system move ends by the poll: the window manager's last position is still on its way.
    if (!m_moveForm || m_systemMove)
        return;
    m_moveForm = false;
    if (m_dragging)
        endDrag(true);
    else
        click();
    event->accept();
}

void TRollImage::beginDrag(const QPoint &global) {
    QWidget *form = frmControl();
    if (!form)
        return;
    m_dragging = true;
    m_topLeftAfterMove = form->pos();
    emit onBeforeRollMove(this, form->pos());
    // With a window manager the move is its own; without one (or when it refuses) we move the
    // window from our mouse moves.
    QWindow *handle = form->isWindow() ? form->windowHandle() : nullptr;
    if (handle && handle->startSystemMove()) {
        m_systemMove = true;
        m_pollsWithoutButton = 0;
        m_movePoll.start();
        return;
    }
    moveOwn(global);
}

void TRollImage::moveOwn(const QPoint &global) {
    QWidget *form = frmControl();
    if (!form)
        return;
    const QPoint target = m_topLeftBeforeMove + (global - m_pressGlobal);
    if (target == form->pos())
        return;
    form->move(target);
    emit onRollMove(this, form->pos());
}

void TRollImage::pollSystemMove() {
    QWidget *form = frmControl();
    if (!form) {
        endDrag(false);
        return;
    }
    const auto keys = norva::platform::sessionDesktop().keysDown();
    const QPoint now = form->pos();
    const bool moving = now != m_topLeftAfterMove;
    m_topLeftAfterMove = now;
    const bool held = keys ? (*keys)[kVkLButton] : moving;
    if (held || moving) {
        m_pollsWithoutButton = 0;
        return;
    }
    ++m_pollsWithoutButton;
    const bool movedSoFar = now != m_topLeftBeforeMove;
    const int wait = !keys        ? kPollsWhenBlind
                     : movedSoFar ? kPollsAfterRelease
                                  : kPollsForLatePosition;
    if (m_pollsWithoutButton >= wait)
        endDrag(false);
}

void TRollImage::endDrag(bool clickIfStill) {
    m_movePoll.stop();
    const bool wasDragging = m_dragging;
    const bool wasSystem = m_systemMove;
    m_dragging = false;
    m_systemMove = false;
    m_moveForm = false;
    QWidget *form = frmControl();
    if (!wasDragging || !form)
        return;
    m_topLeftAfterMove = form->pos();
    const QPoint delta = m_topLeftAfterMove - m_topLeftBeforeMove;
    if (delta.isNull()) {
        // A drag that went nowhere is a click when we moved the window ourselves; after a
        // system move the callers pass false, its end being only an estimate.
        m_needExtraCtrl = true;
        if (clickIfStill) {
            m_needExtraCtrl = false;
            click();
        }
        return;
    }
    m_moved = true;
    // Only this drag's own distance: earlier drags were counted when they ended.
    m_originalLeft += delta.x();
    m_originalTop += delta.y();
    m_monitorToStay = monitorIndexOf(form);
    if (wasSystem)
        emit onRollMove(this, m_topLeftAfterMove);
    emit onAfterRollMove(this, m_topLeftAfterMove);
}
