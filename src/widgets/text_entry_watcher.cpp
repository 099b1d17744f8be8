/*
 * Turns focus changes of each watched widget into signals.
 */
#include "widgets/text_entry_watcher.h"

#include <QEvent>
#include <QWidget>

void TTextEntryWatcher::watch(QWidget *entry) {
    entry->installEventFilter(this);
}

bool TTextEntryWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn)
        emit focusEntered();
    else if (event->type() == QEvent::FocusOut)
        emit focusLeft();
    // Handing the event on to the base filter keeps it reaching the entry, so watching never
    // blocks input.
    return QObject::eventFilter(watched, event);
}
