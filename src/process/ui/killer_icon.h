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
QPixmap killerCursorArt(int size = 32);
// Hot spot stored in a ".cur" file; nothing when the file is not a cursor file.
std::optional<QPoint> cursorFileHotSpot(const QString &file);
// The cursor file fileName from programFolder when present and readable, else art with its hot
// spot in the centre.
QCursor cursorFromFile(const QString &programFolder, const QString &fileName, const QPixmap &art);
// "KillCur.cur" from programFolder when present and readable, else our own art.
QCursor killerCursor(const QString &programFolder);

// The killer icon `imgKiller`: press on it, move over another window and release there. The
// pointer carries the killer cursor meanwhile; hovering the icon shows "Informações".
class TKillerIcon : public TDragPickIcon {
    Q_OBJECT
public:
    explicit TKillerIcon(const QString &programFolder, QWidget *parent = nullptr);
    ~TKillerIcon() override;

    TfrmKillerInfo *info() const { return m_info; }

protected:
    // The info window must not be the window dropped on.
    void dragStarting() override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointer<TfrmKillerInfo> m_info;
};
