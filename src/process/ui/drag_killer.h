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
// held, decides (decideDrop) and acts through the kill list and the kill-list pages.
class TDragKiller : public QObject {
    Q_OBJECT
public:
    TDragKiller(TKillMan &killMan, TfrmKillerCancel *pages,
                norva::platform::TDesktopWindows &desktop = norva::platform::sessionDesktop(),
                norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
                QObject *parent = nullptr);
    ~TDragKiller() override;

    // A drop at screen point at (the display's own pixels). Returns what was decided.
    TDropAction drop(norva::platform::TScreenPoint at);
    // A drop of the icon at a global position in Qt's coordinates.
    TDropAction dropAtGlobal(const QPoint &globalPos);

    // The killer icon with its cursor, in a "Arrastar e soltar matador" box appended to area,
    // its drops bound to this object.
    TKillerIcon *createIcon(QWidget *area, const QString &programFolder);

    // The last accepted target: title + " Path: " + program file.
    const QString &winDragFind() const { return m_winDragFind; }

    // Hooks of the main window.
    std::function<bool()> askToKillHook;       // "Perguntar antes de matar" is on
    std::function<void()> setAskToKillOffHook; // switches asking off and saves the settings
    // Left Shift and left Ctrl + left Shift: the work-group paths. Unset until the work-group
    // windows exist, and then those drops do nothing.
    std::function<void(const TProcInfo &)> workGroupHook;
    std::function<void(const TProcInfo &)> workGroupFindHook;
    // Asks a Yes/No question; true for Yes. Default: a warning message box.
    std::function<bool(const QString &question)> confirmHook;
    // Shows the prepared kill dialog modally. Default: exec() centred on the first monitor.
    std::function<void(TfrmKillProcess &dialog)> runDialogHook;

private:
    void refuse(const QString &title, bool askEmpty, norva::platform::TWindowHandle window);
    void askAndKill(const TProcInfo &target);
    void registerTarget(const QString &title, const QString &path, const QString &exeName);

    TKillMan &m_killMan;
    TfrmKillerCancel *m_pages;
    norva::platform::TDesktopWindows &m_desktop;
    norva::platform::IProcesses &m_processes;
    QString m_winDragFind;
};
