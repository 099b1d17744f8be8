/*
 * Owns the work-group windows for the main window and builds each one on first request: the group
 * manager (with its editor and Mini), the found-groups window, and one kill dialog reused by
 * workGroup. TimeToKillG and AskToKillG are stored here, pushed into windows that already exist
 * and passed to windows made later. Calling the setters before or after the windows are built
 * therefore gives the same result. Two holders, the manager's visibility and the editor name box's
 * focus, are merged into a single pair of signals that turn the shortcuts off and restore them.
 */
#include "process/ui/work_groups.h"

#include "process/kill_group.h"
#include "process/kill_group_countdown.h"
#include "process/ui/group_commands.h"
#include "process/ui/group_finded_window.h"
#include "process/ui/group_manager_window.h"
#include "process/ui/group_open_window.h"
#include "process/ui/kill_process_dialog.h"
#include "process/ui/work_group_window.h"
#include "widgets/form_placement.h"

#include <QCheckBox>

TWorkGroups::TWorkGroups(TKillGroupMan &man, const QString &programFolder,
                         norva::platform::TDesktopWindows &desktop,
                         norva::platform::IProcesses &processes, QObject *parent)
    : QObject(parent), m_man(man), m_programFolder(programFolder), m_desktop(desktop),
      m_processes(processes), m_timeToKillG(kGroupKillTimeDefault) {
    runDialogHook = [](TfrmKillProcess &dialog) {
        placeForm(&dialog, 5, 0);
        dialog.exec();
    };
    runFindedHook = [](TfrmGroupFinded &window) {
        placeForm(&window, 5, 0);
        window.exec();
    };
}

TWorkGroups::~TWorkGroups() = default;

// The first call builds and wires the manager; later calls return the same object.
TfrmGroupManager &TWorkGroups::manager() {
    if (!m_manager) {
        m_manager =
            std::make_unique<TfrmGroupManager>(m_man, m_programFolder, m_desktop, m_processes);
        m_manager->commands().setAskToKill(m_askToKillG);
        m_manager->mini().commands().setAskToKill(m_askToKillG);
        // The hooks are copied at creation, so changing createLinksHook or linkFolderHook
        // afterwards does not reach an existing manager.
        m_manager->createLinksHook = createLinksHook;
        m_manager->linkFolderHook = linkFolderHook;
        connect(m_manager.get(), &TfrmGroupManager::visibilityChanged, this,
                [this](bool visible) { holdShortcuts(m_managerHolds, visible); });
        TfrmWorkGroup &editor = m_manager->editor();
        connect(&editor, &TfrmWorkGroup::focusEntered, this,
                [this] { holdShortcuts(m_nameBoxHolds, true); });
        connect(&editor, &TfrmWorkGroup::focusLeft, this,
                [this] { holdShortcuts(m_nameBoxHolds, false); });
    }
    return *m_manager;
}

// Signals fire only on transitions of the OR of both holders. For example: the manager is shown
// (off is emitted), the name box gains focus (no signal), the manager hides (no signal), then the
// focus leaves (restore is emitted).
void TWorkGroups::holdShortcuts(bool &held, bool hold) {
    // Repeating the same state is ignored, so no holder is counted twice.
    if (held == hold)
        return;
    const bool before = m_managerHolds || m_nameBoxHolds;
    held = hold;
    const bool after = m_managerHolds || m_nameBoxHolds;
    if (!before && after)
        emit shortcutsOffAsked();
    else if (before && !after)
        emit shortcutsRestoreAsked();
}

TfrmGroupFinded &TWorkGroups::finded() {
    if (!m_finded)
        m_finded = std::make_unique<TfrmGroupFinded>(m_man, m_timeToKillG);
    return *m_finded;
}

void TWorkGroups::setTimeToKillG(int seconds) {
    m_timeToKillG = clampGroupKillTime(seconds);
    // A window not yet built gets the stored value when finded() makes it.
    if (m_finded)
        m_finded->countdown().setTimeToKill(m_timeToKillG);
}

void TWorkGroups::setAskToKillG(bool ask) {
    m_askToKillG = ask;
    if (m_manager) {
        m_manager->commands().setAskToKill(ask);
        m_manager->mini().commands().setAskToKill(ask);
    }
}

void TWorkGroups::showManager() {
    // The manager's list is refilled before every modal showing.
    manager().killGroupPopulate();
    manager().showModal();
}

void TWorkGroups::showMini() {
    TfrmGroupOpen &mini = manager().mini();
    mini.setLonely(true);
    placeForm(&mini, 3, 0);
    mini.killGroupPopulate();
    mini.show();
}

void TWorkGroups::workGroup(const TProcInfo &target) {
    // Made once without a parent and reused on later calls.
    if (!m_dialog)
        m_dialog = std::make_unique<TfrmKillProcess>();
    TfrmKillProcess &dialog = *m_dialog;
    dialog.setProcInfo(target);
    dialog.inicializar();
    dialog.showDialogOff(false);
    dialog.m_registrarCheck->setChecked(true);
    runDialogHook(dialog);
    if (dialog.cancelar())
        return;
    TProcInfo chosen = dialog.procInfo();
    chosen.m_killAll = dialog.todos();
    const bool window = dialog.mate() == QLatin1String("Processo");
    // The dialog is closed before the editor runs, and only after its choices have been read.
    dialog.close();
    // Appended to whatever the editor holds, under whatever name it holds.
    TfrmWorkGroup &editor = manager().editor();
    editor.addItem(chosen, window);
    manager().runEditorHook(editor);
}

void TWorkGroups::workGroupFind(const TProcInfo &target) {
    // Looks up the groups that hold the target by its title, folder and executable name.
    const QStringList names =
        m_man.groupsOf(target.m_procname, target.m_procPath, target.m_procExeName);
    if (names.isEmpty()) {
        workGroup(target);
        return;
    }
    TfrmGroupFinded &window = finded();
    window.setGroups(names);
    runFindedHook(window);
    if (!window.concluido())
        workGroup(target); // as the info window says: cancelling creates a group
}
