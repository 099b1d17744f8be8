#include "shell/shortcut_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TShortcutFilter::TShortcutFilter(QWidget *aMain, std::function<bool()> aDisabled,
                                 QObject *aParent)
    : QObject(aParent), FMain(aMain), FDisabled(std::move(aDisabled)) {}

TShortcutFilter::TShortcut TShortcutFilter::ShortcutOf(const QKeyEvent &aEvent) {
    const Qt::KeyboardModifiers mods =
        aEvent.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return scNone;
    switch (aEvent.key()) {
    case Qt::Key_G: return scPlayPause;
    case Qt::Key_J: return scStop;
    case Qt::Key_P: return scNext;
    default: return scNone;
    }
}

bool TShortcutFilter::eventFilter(QObject *aWatched, QEvent *aEvent) {
    if (aEvent->type() != QEvent::KeyPress || !aWatched->isWidgetType())
        return false;
    // The event travels up through the parents; act only on its first receiver.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (aWatched != target || !FMain || (FDisabled && FDisabled()))
        return false;
    // Only a key the main window acts on calls it forward; any other key (arrows, Escape,
    // typing) belongs to the window it was typed in.
    const TShortcut sc = ShortcutOf(*static_cast<QKeyEvent *>(aEvent));
    if (sc == scNone) return false;

    QWidget *window = static_cast<QWidget *>(aWatched)->window();
    if (window != FMain) {
        // A modal dialog keeps the front: raising the main window would hide it.
        if (!QApplication::activeModalWidget()) {
            FMain->raise();
            FMain->activateWindow();
        }
        return false;
    }
    if (QApplication::activeWindow() != FMain) return false;
    emit shortcut(sc);
    return true;
}
