#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/kill_man.h"
#include "process/killer_drop.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class TfrmKillerCancel;
class TfrmKillProcess;
class TKillerIcon;
class QWidget;

// The drop of the killer icon: reads the window under the pointer, its program and the keys
// held, decides (DecideDrop) and acts through the kill list and the kill-list pages.
class TDragKiller : public QObject {
    Q_OBJECT
public:
    TDragKiller(TKillMan &aKillMan, TfrmKillerCancel *aPages,
                norva::platform::TDesktopWindows &aDesktop = norva::platform::SessionDesktop(),
                norva::platform::IProcesses &aProcesses = norva::platform::SystemProcesses(),
                QObject *aParent = nullptr);
    ~TDragKiller() override;

    // A drop at screen point aAt (the display's own pixels). Returns what was decided.
    TDropAction Drop(norva::platform::TScreenPoint aAt);
    // A drop of the icon at a global position in Qt's coordinates.
    TDropAction DropAtGlobal(const QPoint &aGlobalPos);

    // The killer icon with its cursor, in a "Arrastar e soltar matador" box appended to aArea,
    // its drops bound to this object.
    TKillerIcon *CreateIcon(QWidget *aArea, const QString &aProgramFolder);

    // The last accepted target: title + " Path: " + program file.
    const QString &p_WinDragFind() const { return FWinDragFind; }

    // Hooks of the main window.
    std::function<bool()> p_AskToKill;       // "Perguntar antes de matar" is on
    std::function<void()> p_SetAskToKillOff; // switches asking off and saves the settings
    // Left Shift and left Ctrl + left Shift: the work-group paths. Unset until the work-group
    // windows exist, and then those drops do nothing.
    std::function<void(const TProcInfo &)> p_WorkGroup;
    std::function<void(const TProcInfo &)> p_WorkGroupFind;
    // Asks a Yes/No question; true for Yes. Default: a warning message box.
    std::function<bool(const QString &aQuestion)> p_Confirm;
    // Shows the prepared kill dialog modally. Default: exec() centred on the first monitor.
    std::function<void(TfrmKillProcess &aDialog)> p_RunDialog;

private:
    void refuse(const QString &aTitle, bool aAskEmpty, norva::platform::TWindowHandle aWindow);
    void askAndKill(const TProcInfo &aTarget);
    void registerTarget(const QString &aTitle, const QString &aPath, const QString &aExeName);

    TKillMan &FKillMan;
    TfrmKillerCancel *FPages;
    norva::platform::TDesktopWindows &FDesktop;
    norva::platform::IProcesses &FProcesses;
    QString FWinDragFind;
};
