#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/kill_man.h"

#include <QObject>

#include <functional>
#include <memory>

class TfrmGroupFinded;
class TfrmGroupManager;
class TfrmGroupOpen;
class TfrmKillProcess;
class TKillGroupMan;

// The work-group windows for the main window: the manager (with its editor and Mini) and the
// found-groups window, each made on first use, and the main killer icon's Shift and Ctrl+Shift
// routes.
class TWorkGroups : public QObject {
    Q_OBJECT
public:
    TWorkGroups(TKillGroupMan &man, const QString &programFolder,
                norva::platform::TDesktopWindows &desktop = norva::platform::sessionDesktop(),
                norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
                QObject *parent = nullptr);
    ~TWorkGroups() override;

    TfrmGroupManager &manager();
    TfrmGroupFinded &finded();
    bool findedBuilt() const { return m_finded != nullptr; }
    bool managerBuilt() const { return m_manager != nullptr; }
    // "TimeToKillG" (clamped to 1..30).
    void setTimeToKillG(int seconds);
    // "AskToKillG": the kill commands of the group lists ask first.
    void setAskToKillG(bool ask);

    // "Grupos de trabalho": the manager filled, centred and modal.
    void showManager();
    // "Mini": lonely, top right, filled, not modal.
    void showMini();
    // Left Shift: the kill dialog in work-group use, then the editor with the target appended.
    void workGroup(const TProcInfo &target);
    // Left Ctrl + Shift: the groups holding the target in the found-groups window; with none,
    // or when that window ends without ending groups, the Shift route.
    void workGroupFind(const TProcInfo &target);

    // Shows the prepared kill dialog modally. Default: exec() centred on the first monitor.
    std::function<void(TfrmKillProcess &dialog)> runDialogHook;
    // Shows the found-groups window modally. Default: exec() centred on the first monitor.
    std::function<void(TfrmGroupFinded &window)> runFindedHook;
    // Handed to the manager when it is made (see TfrmGroupManager): "CreateLinks" and the
    // folder a link drop may have the mini explorer remember.
    std::function<void()> createLinksHook;
    std::function<void(const QString &folder)> linkFolderHook;

signals:
    // The manager showing or the editor's name box taking the focus turn the main window's
    // single-key shortcuts off; once neither holds them, they are restored.
    void shortcutsOffAsked();
    void shortcutsRestoreAsked();

private:
    // One holder (the manager's visibility, the name box's focus) more or less.
    void holdShortcuts(bool &held, bool hold);

    TKillGroupMan &m_man;
    QString m_programFolder;
    norva::platform::TDesktopWindows &m_desktop;
    norva::platform::IProcesses &m_processes;
    int m_timeToKillG;
    bool m_askToKillG = false;
    bool m_managerHolds = false;
    bool m_nameBoxHolds = false;
    std::unique_ptr<TfrmGroupManager> m_manager;
    std::unique_ptr<TfrmGroupFinded> m_finded;
    std::unique_ptr<TfrmKillProcess> m_dialog;
};
