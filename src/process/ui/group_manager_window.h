#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/kill_man.h"
#include "widgets/form_basic.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class TfrmGroupOpen;
class TfrmWorkGroup;
class TGroupCommands;
class TKillGroupMan;

// "Gerenciador de grupos de trabalho": the groups, the items of the one clicked and the details
// of the item clicked, whose link memo takes a dropped file or folder. Shown modally; it keeps
// its modality while it hides for the editor or the Mini.
class TfrmGroupManager : public TformBasic {
    Q_OBJECT
public:
    TfrmGroupManager(TKillGroupMan &man, const QString &programFolder,
                     norva::platform::TDesktopWindows &desktop = norva::platform::sessionDesktop(),
                     norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
                     QWidget *parent = nullptr);
    ~TfrmGroupManager() override;

    // Details cleared, both lists emptied, one unchecked entry per live group.
    void killGroupPopulate();
    // Centred on the first monitor, application-modal.
    void showModal();

    // Commands of the menus, tool bars and pop-ups.
    void groupClicked(QListWidgetItem *entry);
    void itemClicked(QListWidgetItem *entry);
    void linkDropped(const QString &path);
    void grupoNovo();
    void grupoSalvar();
    void atualizar();
    void apagarGruposMarcados();
    void apagarItensMarcados();
    void grupoMini();
    void addItens();

    TfrmWorkGroup &editor();
    TfrmGroupOpen &mini();
    TGroupCommands &commands() { return *m_commands; }
    // The group whose items are listed, and the item in the details panel.
    const QString &shownGroup() const { return m_shownGroup; }
    const std::optional<TKillProcess> &shownItem() const { return m_shownItem; }

    // Shows the prepared editor modally. Default: exec() at the top right of the first monitor.
    std::function<void(TfrmWorkGroup &editor)> runEditorHook;
    // "CreateLinks": the mini explorer to drag links from (the entry is disabled without it).
    std::function<void()> createLinksHook;
    // After a link drop: the folder the mini explorer may remember (the path itself for a
    // folder, else its folder part).
    std::function<void(const QString &folder)> linkFolderHook;

    QMenuBar *m_menuBar = nullptr;
    QListWidget *m_groupList = nullptr;
    QListWidget *m_itemList = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPlainTextEdit *m_folderMemo = nullptr;
    QLabel *m_exeNameLabel = nullptr;
    QLabel *m_linkTypeLabel = nullptr;
    QPlainTextEdit *m_linkMemo = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusGroup = nullptr;
    QLabel *m_statusItem = nullptr;
    QMenu *m_groupMenu = nullptr;
    QMenu *m_itemMenu = nullptr;

signals:
    // Shown or hidden (a modal run hides it while the editor shows): while it shows the main
    // window's single-key shortcuts are off.
    void visibilityChanged(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void clearDetails();
    void fillItems(const QString &groupName);
    void showDetails(const TKillProcess &item);
    void runEditor(bool replace);

    TKillGroupMan &m_man;
    QString m_programFolder;
    norva::platform::TDesktopWindows &m_desktop;
    norva::platform::IProcesses &m_processes;
    std::unique_ptr<TGroupCommands> m_commands;
    std::unique_ptr<TfrmWorkGroup> m_editor;
    std::unique_ptr<TfrmGroupOpen> m_mini;
    QString m_shownGroup;
    std::optional<TKillProcess> m_shownItem;
};
