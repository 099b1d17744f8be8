#include "shell/shortcut_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TShortcutFilter::TShortcutFilter(QWidget *main, std::function<bool()> disabled, QObject *parent)
    : QObject(parent), m_main(main), m_disabled(std::move(disabled)) {}

TShortcutFilter::TShortcut TShortcutFilter::shortcutOf(const QKeyEvent &event) {
    const Qt::KeyboardModifiers mods =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return scNone;
    switch (event.key()) {
    case Qt::Key_G:
        return scPlayPause;
    case Qt::Key_J:
        return scStop;
    case Qt::Key_P:
        return scNext;
    default:
        return scNone;
    }
}

bool TShortcutFilter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // The event travels up through the parents; act only on its first receiver.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (watched != target || !m_main || (m_disabled && m_disabled()))
        return false;
    // Only a key the main window acts on calls it forward; any other key (arrows, Escape,
    // typing) belongs to the window it was typed in.
    const TShortcut sc = shortcutOf(*static_cast<QKeyEvent *>(event));
    if (sc == scNone)
        return false;

    QWidget *window = static_cast<QWidget *>(watched)->window();
    if (window != m_main) {
        // A modal dialog keeps the front: raising the main window would hide it.
        if (!QApplication::activeModalWidget()) {
            m_main->raise();
            m_main->activateWindow();
        }
        return false;
    }
    if (QApplication::activeWindow() != m_main)
        return false;
    emit shortcut(sc);
    return true;
}
