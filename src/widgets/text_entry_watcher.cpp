#include "widgets/text_entry_watcher.h"

#include <QEvent>
#include <QWidget>

void TTextEntryWatcher::watch(QWidget *aEntry) {
    aEntry->installEventFilter(this);
}

bool TTextEntryWatcher::eventFilter(QObject *aWatched, QEvent *aEvent) {
    if (aEvent->type() == QEvent::FocusIn)
        emit focusEntered();
    else if (aEvent->type() == QEvent::FocusOut)
        emit focusLeft();
    return QObject::eventFilter(aWatched, aEvent);
}
