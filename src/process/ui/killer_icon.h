#pragma once

#include "process/ui/drag_pick_icon.h"
#include "process/ui/info_window.h"

#include <QCursor>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <optional>


// Our own killer cursor art: a red crosshair ring with a skull mark, hot spot in the centre.
QPixmap KillerCursorArt(int aSize = 32);
// Hot spot stored in a ".cur" file; nothing when the file is not a cursor file.
std::optional<QPoint> CursorFileHotSpot(const QString &aFile);
// The cursor file aFileName from aProgramFolder when present and readable, else aArt with its hot
// spot in the centre.
QCursor CursorFromFile(const QString &aProgramFolder, const QString &aFileName,
                       const QPixmap &aArt);
// "KillCur.cur" from aProgramFolder when present and readable, else our own art.
QCursor KillerCursor(const QString &aProgramFolder);

// The killer icon `imgKiller`: press on it, move over another window and release there. The
// pointer carries the killer cursor meanwhile; hovering the icon shows "Informações".
class TKillerIcon : public TDragPickIcon {
    Q_OBJECT
public:
    explicit TKillerIcon(const QString &aProgramFolder, QWidget *aParent = nullptr);
    ~TKillerIcon() override;

    TfrmKillerInfo *p_Info() const { return FInfo; }

protected:
    // The info window must not be the window dropped on.
    void DragStarting() override;
    void enterEvent(QEnterEvent *aEvent) override;
    void leaveEvent(QEvent *aEvent) override;

private:
    QPointer<TfrmKillerInfo> FInfo;
};
