#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/kill_man.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TfrmKillerCancel;
class TfrmKillProcess;
class TKillerIcon;
class TKillGroupMan;

// "Grupo de trabalho": collects windows and programs, with its own killer icon or from the main
// one (Shift), into a new group or, in replace mode, into an existing one.
class TfrmWorkGroup : public QDialog {
    Q_OBJECT
public:
    TfrmWorkGroup(TKillGroupMan &man, const QString &programFolder,
                  norva::platform::TDesktopWindows &desktop = norva::platform::sessionDesktop(),
                  norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
                  QWidget *parent = nullptr);
    ~TfrmWorkGroup() override;

    // replace: adding to an existing group ("Replace" shown, "Fechar e matar" hidden).
    void inicializar(bool replace);
    // The name box emptied and enabled, the item list emptied.
    void clear();
    // A checked entry for target: its window (proc) or its program, with its KillAll.
    void addItem(const TProcInfo &target, bool proc);
    // The checked entries go into the group named in the name box (see TKillGroupMan::addGroup);
    // an error is shown. True when added.
    bool addGroup(bool replace);
    // A drop of the editor's killer icon at a screen point.
    void dropAt(norva::platform::TScreenPoint at);

    bool replaceMode() const { return m_replace; }
    bool cancelar() const { return m_cancelar; }
    const TProcInfo &procInfo() const { return m_procInfo; }
    // The items behind the entries, in order.
    std::vector<TKillProcess> checkedItems() const;

    void soAdicionarClick();
    void fecharEMatarClick();
    void cancelarClick();

    // The main window's protection pages (nothing: no protection rules).
    void setProtectionPages(TfrmKillerCancel *pages) { m_pages = pages; }
    // Shows the prepared kill dialog modally. Default: exec() centred on the first monitor.
    std::function<void(TfrmKillProcess &dialog)> runDialogHook;

    QLabel *m_replaceLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLabel *m_tickLabel = nullptr;
    QListWidget *m_itemList = nullptr;
    QMenu *m_itemMenu = nullptr;
    TKillerIcon *m_killerIcon = nullptr;
    QPushButton *m_soAdicionarButton = nullptr;
    QPushButton *m_fecharEMatarButton = nullptr;
    QPushButton *m_cancelarButton = nullptr;

signals:
    // Groups were added: the manager refills its list.
    void groupsChanged();
    // The name box took or lost the focus: the main window's single-key shortcuts go off
    // while the user types.
    void focusEntered();
    void focusLeft();

private:
    void nameChanged();

    TKillGroupMan &m_man;
    norva::platform::TDesktopWindows &m_desktop;
    norva::platform::IProcesses &m_processes;
    TfrmKillerCancel *m_pages = nullptr;
    std::unique_ptr<TfrmKillProcess> m_dialog;
    TProcInfo m_procInfo;
    std::vector<TKillProcess> m_items; // behind the entries, by the entry's index role
    bool m_replace = false;
    bool m_cancelar = false;
};
