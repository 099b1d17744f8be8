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
