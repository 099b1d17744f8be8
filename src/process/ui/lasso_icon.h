#pragma once

#include "process/ui/drag_pick_icon.h"

#include <QCursor>

// Our own lasso cursor art: a dark rope loop with a light edge, hot spot in the centre.
QPixmap lassoCursorArt(int size = 32);
// "Laco.cur" from programFolder when present and readable, else our own art.
QCursor lassoCursor(const QString &programFolder);

// The lasso icon `imgLaco` of the header: press on it, move over another window and release
// there to add that window's program to the mark monitor.
class TLassoIcon : public TDragPickIcon {
    Q_OBJECT
public:
    explicit TLassoIcon(const QString &programFolder, QWidget *parent = nullptr);
};
