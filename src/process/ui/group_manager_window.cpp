/*
 * Shows the groups kept by TKillGroupMan, the items of the group clicked and the details of the
 * item clicked, and makes a file or folder dropped on the link memo that item's link. A group
 * click runs fillItems, which stores each row's index into the group's registered list under
 * kItemRole. Item clicks, deletions and drops go back to the live group through m_shownGroup and
 * that index. killGroupPopulate and clearDetails reset m_shownGroup and m_shownItem. The editor
 * and the Mini are built on first use; the manager hides while they run and shows again when the
 * editor hook returns or the Mini emits managerWanted.
 */
#include "process/ui/group_manager_window.h"

#include "core/alert.h"
#include "core/trace_context.h"
#include "core/util_paths.h"
#include "process/kill_group.h"
#include "process/ui/check_list.h"
#include "process/ui/group_commands.h"
#include "process/ui/group_open_window.h"
#include "process/ui/work_group_window.h"
#include "widgets/form_placement.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Unit name passed to setTrace when a link is dropped.
const QString kUnit = QStringLiteral("uFrmGroupManager");
// Row data holding the item's index in the group's registered list at the time fillItems ran; it
// matches the group only until the group changes, so readers check it against the current count.
constexpr int kItemRole = Qt::UserRole;

// The first dropped local file or folder.
QString droppedPath(const QMimeData *mime) {
    // An empty result means nothing usable: eventFilter then refuses the drag and linkDropped
    // ignores it. Non-local URLs are skipped in favour of the first local one.
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

// Lays the client area out top to bottom: menu bar, the two tool bars in one row, three panes
// (groups 281 px wide, items taking the spare width, details 307 px) and the status bar; then
// wires menus, pop-ups and clicks.
TfrmGroupManager::TfrmGroupManager(TKillGroupMan &man, const QString &programFolder,
                                   norva::platform::TDesktopWindows &desktop,
                                   norva::platform::IProcesses &processes, QWidget *parent)
    : TformBasic(QStringLiteral("Gerenciador de grupos de trabalho"), parent), m_man(man),
      m_programFolder(programFolder), m_desktop(desktop), m_processes(processes) {
    setObjectName(QStringLiteral("frmGroupManager"));
    setWindowTitle(QStringLiteral("Gerenciador de grupos de trabalho"));
    setWindowFlag(Qt::Window);
    resize(851, 521);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(clientArea());
    layout->addWidget(m_menuBar);
    auto *toolRow = new QHBoxLayout;
    auto *groupTools = new QToolBar(QStringLiteral("Grupo"), clientArea());
    auto *itemTools = new QToolBar(QStringLiteral("Itens"), clientArea());
    toolRow->addWidget(groupTools);
    auto *toolGap = new QFrame(clientArea());
    toolGap->setFrameShape(QFrame::VLine);
    toolRow->addWidget(toolGap);
    toolRow->addWidget(itemTools);
    toolRow->addStretch(1);
    layout->addLayout(toolRow);

    auto *panes = new QHBoxLayout;
    m_groupList = new QListWidget(clientArea());
    m_groupList->setObjectName(QStringLiteral("cxLstGroups"));
    m_groupList->setFixedWidth(281);
    m_itemList = new QListWidget(clientArea());
    m_itemList->setObjectName(QStringLiteral("cxLstItens"));
    auto *details = new QWidget(clientArea());
    details->setFixedWidth(307);
    auto *form = new QVBoxLayout(details);
    form->setContentsMargins(4, 0, 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Processo"), details));
    m_titleLabel = new QLabel(details);
    // Plain text, so a process title containing tags is shown as written rather than as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setWordWrap(true);
    form->addWidget(m_titleLabel);
    form->addWidget(new QLabel(QStringLiteral("Path"), details));
    m_folderMemo = new QPlainTextEdit(details);
    m_folderMemo->setReadOnly(true);
    m_folderMemo->setMaximumHeight(60);
    form->addWidget(m_folderMemo);
    form->addWidget(new QLabel(QStringLiteral("Exe Name"), details));
    m_exeNameLabel = new QLabel(details);
    m_exeNameLabel->setTextFormat(Qt::PlainText);
    form->addWidget(m_exeNameLabel);
    auto *linkBox = new QGroupBox(QStringLiteral("Link relacionado"), details);
    auto *linkLayout = new QVBoxLayout(linkBox);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Tipo"), linkBox));
    // Starts on kKillNoTitle, the same text clearDetails puts back.
    m_linkTypeLabel = new QLabel(kKillNoTitle, linkBox);
    typeRow->addWidget(m_linkTypeLabel, 1);
    linkLayout->addLayout(typeRow);
    m_linkMemo = new QPlainTextEdit(linkBox);
    m_linkMemo->setReadOnly(true);
    m_linkMemo->setPlaceholderText(QStringLiteral("Solte aqui uma pasta ou um arquivo"));
    // Drag events reach the viewport, not the memo itself; the filter installed on the viewport
    // handles them in eventFilter, so the memo's own text-inserting drop never runs.
    m_linkMemo->setAcceptDrops(true);
    m_linkMemo->viewport()->setAcceptDrops(true);
    m_linkMemo->viewport()->installEventFilter(this);
    linkLayout->addWidget(m_linkMemo);
    form->addWidget(linkBox, 1);
    panes->addWidget(m_groupList);
    panes->addWidget(m_itemList, 1);
    panes->addWidget(details);
    layout->addLayout(panes, 1);

    m_statusBar = new QStatusBar(clientArea());
    m_statusGroup = new QLabel(m_statusBar);
    m_statusGroup->setMinimumWidth(220);
    m_statusItem = new QLabel(m_statusBar);
    m_statusItem->setMinimumWidth(220);
    m_statusBar->addWidget(m_statusGroup);
    m_statusBar->addWidget(m_statusItem);
    m_statusBar->addWidget(new QLabel(m_statusBar));
    layout->addWidget(m_statusBar);

    // Adds a menu entry wired to slot with this as context, so the connection ends with the
    // window. It mirrors the entry on bar when one is given and returns the action so a caller can
    // add a tool tip.
    const auto act = [this](QMenu *menu, QToolBar *bar, const QString &text, auto slot) {
        QAction *action = menu->addAction(text);
        connect(action, &QAction::triggered, this, slot);
        if (bar)
            bar->addAction(action);
        return action;
    };
    QMenu *grupo = m_menuBar->addMenu(QStringLiteral("Grupo"));
    act(grupo, groupTools, QStringLiteral("Grupo Novo"), [this] { grupoNovo(); });
    act(grupo, groupTools, QStringLiteral("Grupo Salvar"), [this] { grupoSalvar(); });
    act(grupo, groupTools, QStringLiteral("Atualizar"), [this] { atualizar(); });
    grupo->addSeparator();
    act(grupo, nullptr, QStringLiteral("Marcar todos"), [this] { markAll(m_groupList, true); });
    act(grupo, nullptr, QStringLiteral("Desmarcar todos"), [this] { markAll(m_groupList, false); });
    act(grupo, nullptr, QStringLiteral("Inverter marcação"),
        [this] { markAll(m_groupList, false, true); });
    act(grupo, groupTools, QStringLiteral("Apagar marcados"), [this] {
        apagarGruposMarcados();
    })->setToolTip(QStringLiteral("Apagar os grupos marcados"));
    grupo->addSeparator();
    act(grupo, groupTools, QStringLiteral("Grupo Mini"), [this] { grupoMini(); });
    act(grupo, nullptr, QStringLiteral("Sair"), [this] { close(); });
    QMenu *itens = m_menuBar->addMenu(QStringLiteral("Itens"));
    act(itens, nullptr, QStringLiteral("Marcar todos"), [this] { markAll(m_itemList, true); });
    act(itens, nullptr, QStringLiteral("Desmarcar todos"), [this] { markAll(m_itemList, false); });
    act(itens, nullptr, QStringLiteral("Inverter marcados"),
        [this] { markAll(m_itemList, false, true); });
    act(itens, itemTools, QStringLiteral("Apagar marcados"), [this] {
        apagarItensMarcados();
    })->setToolTip(QStringLiteral("Apagar os itens marcados"));

    // Group commands act on m_groupList; the Mini builds its own with true where this passes
    // false, and fills its pop-up with false where this passes true.
    m_commands = std::make_unique<TGroupCommands>(man, m_groupList, false);
    m_groupMenu = attachPopup(m_groupList);
    m_commands->fillMenu(m_groupMenu, true);
    m_itemMenu = attachPopup(m_itemList);
    // The mini explorer that makes links is not there yet.
    QAction *createLinks = m_itemMenu->addAction(QStringLiteral("CreateLinks"));
    // Does nothing when no hook is set; the entry is also disabled then.
    connect(createLinks, &QAction::triggered, this, [this] {
        if (createLinksHook)
            createLinksHook();
    });
    // Rechecked on every opening, so a hook assigned after construction enables the entry without
    // rebuilding the menu.
    connect(m_itemMenu, &QMenu::aboutToShow, this,
            [this, createLinks] { createLinks->setEnabled(bool(createLinksHook)); });
    connect(m_itemMenu->addAction(QStringLiteral("Add Itens")), &QAction::triggered, this,
            [this] { addItens(); });

    // Only clicks refill the panes: moving the current row with the keyboard leaves the item list
    // and details as they were.
    connect(m_groupList, &QListWidget::itemClicked, this, &TfrmGroupManager::groupClicked);
    connect(m_itemList, &QListWidget::itemClicked, this, &TfrmGroupManager::itemClicked);
    connect(m_topBasicFrame->m_closeFormButton, &QPushButton::clicked, this, &QWidget::close);

    // Default hook: exec() blocks until the editor closes, so runEditor shows the manager again
    // only afterwards. Being a public member, it can be replaced.
    runEditorHook = [](TfrmWorkGroup &editor) {
        placeForm(&editor, 3, 0);
        editor.exec();
    };
}

TfrmGroupManager::~TfrmGroupManager() = default;

TfrmWorkGroup &TfrmGroupManager::editor() {
    // Built once and kept; groupsChanged from the editor reloads the manager's lists so changed
    // groups appear.
    if (!m_editor) {
        m_editor = std::make_unique<TfrmWorkGroup>(m_man, m_programFolder, m_desktop, m_processes);
        connect(m_editor.get(), &TfrmWorkGroup::groupsChanged, this,
                &TfrmGroupManager::killGroupPopulate);
    }
    return *m_editor;
}

TfrmGroupOpen &TfrmGroupManager::mini() {
    // Built once and kept; its managerWanted shows this window again.
    if (!m_mini) {
        m_mini = std::make_unique<TfrmGroupOpen>(m_man);
        connect(m_mini.get(), &TfrmGroupOpen::managerWanted, this, [this] { show(); });
    }
    return *m_mini;
}

void TfrmGroupManager::showModal() {
    // Modality is set before show(), since Qt applies it when the window is shown.
    setWindowModality(Qt::ApplicationModal);
    placeForm(this, 5, 0);
    show();
    raise();
}

void TfrmGroupManager::clearDetails() {
    // Resetting m_shownItem makes eventFilter refuse drags and linkDropped ignore drops until
    // showDetails runs again.
    m_shownItem.reset();
    m_titleLabel->clear();
    m_exeNameLabel->clear();
    m_folderMemo->clear();
    m_linkTypeLabel->setText(kKillNoTitle);
    m_linkMemo->clear();
}

void TfrmGroupManager::killGroupPopulate() {
    clearDetails();
    m_groupList->clear();
    m_itemList->clear();
    // With m_shownGroup empty, addItens does nothing and item commands find no live group until a
    // group is clicked.
    m_shownGroup.clear();
    m_statusGroup->clear();
    m_statusItem->clear();
    for (const QString &name : m_man.groupNames())
        addCheckItem(m_groupList, name, false);
}

// Everything is cleared first, so a name that is no longer live leaves an empty item list, empty
// details and an empty m_shownGroup.
void TfrmGroupManager::fillItems(const QString &groupName) {
    m_itemList->clear();
    clearDetails();
    m_shownGroup.clear();
    TKillGroup *group = m_man.liveGroup(groupName);
    if (!group)
        return;
    // Kept as the group reports its name, not as the clicked text.
    m_shownGroup = group->groupName();
    m_man.groupFind(groupName);
    const auto items = group->registered();
    // Row i stores i: a group of three items gives rows holding 0, 1 and 2, and the first item's
    // details are shown straight away.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        addCheckItem(m_itemList, groupItemText(*items[i]), false)->setData(kItemRole, i);
    if (!items.empty())
        showDetails(*items.front());
}

void TfrmGroupManager::groupClicked(QListWidgetItem *entry) {
    if (!entry)
        return;
    fillItems(entry->text());
    // Read after fillItems, so a name that wasn't live leaves the status empty.
    m_statusGroup->setText(m_shownGroup);
}

void TfrmGroupManager::showDetails(const TKillProcess &item) {
    // Kept as a copy; drops and the link update work from this value.
    m_shownItem = item;
    const bool program = item.killBy() == kbExeName;
    m_titleLabel->setText(item.process());
    // The path is shown only for items killed by exe name; the others show an empty memo.
    m_folderMemo->setPlainText(program ? item.path() : QString());
    m_exeNameLabel->setText(item.exeName());
    m_linkTypeLabel->setText(item.linkType());
    // kKillNoTitle means no link: the memo is left empty so its drop placeholder shows.
    m_linkMemo->setPlainText(item.link() == kKillNoTitle ? QString() : item.link());
    // The exe name for items killed by exe name, the process title for the others.
    m_statusItem->setText(program ? item.exeName() : item.process());
}

void TfrmGroupManager::itemClicked(QListWidgetItem *entry) {
    // The group is looked up again by name because it may have been edited or deleted since the
    // list was filled; the stored index is bounds-checked for the same reason.
    const TKillGroup *group = m_man.liveGroup(m_shownGroup);
    if (!entry || !group)
        return;
    const auto items = group->registered();
    const int index = entry->data(kItemRole).toInt();
    if (index >= 0 && index < static_cast<int>(items.size()))
        showDetails(*items[index]);
}

void TfrmGroupManager::linkDropped(const QString &path) {
    setTrace(kUnit, QStringLiteral("linkDrop"), path);
    // Only onto the item the details panel shows.
    if (path.isEmpty() || !m_shownItem)
        return;
    // A refused link leaves the panel and the hooks untouched.
    if (!m_man.setItemLink(m_shownGroup, *m_shownItem, path))
        return;
    TKillGroup *group = m_man.liveGroup(m_shownGroup);
    // The item is found again in the live group and the details redrawn from its stored state, so
    // the panel shows the link as it was saved.
    if (group && group->itemFindLike(*m_shownItem) >= 0)
        showDetails(*group->itemAtu());
    if (linkFolderHook) {
        const QFileInfo info(path);
        // Example: dropping the file C:/work/a.txt passes C:/work; dropping the folder C:/work,
        // when pathKind reports FOLDER, passes it unchanged.
        linkFolderHook(pathKind(path) == QLatin1String("FOLDER") ? path : info.absolutePath());
    }
    // The drag comes from another window, which may hold focus; this brings the manager back in
    // front.
    raise();
    activateWindow();
}

bool TfrmGroupManager::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_linkMemo->viewport()) {
        // DragEnter and DragMove events are QDropEvent subclasses, so the cast holds. The drag is
        // accepted only with a local path and an item in the details panel; otherwise it goes on
        // to TformBasic::eventFilter.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (!droppedPath(drag->mimeData()).isEmpty() && m_shownItem) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            // Drops are always consumed here; linkDropped itself ignores an empty path or a
            // missing item.
            auto *drop = static_cast<QDropEvent *>(event);
            linkDropped(droppedPath(drop->mimeData()));
            drop->acceptProposedAction();
            return true;
        }
    }
    return TformBasic::eventFilter(watched, event);
}

// Hides the manager, resets the editor and runs runEditorHook; with replace true it also keeps the
// shown group's name and copies each live item into the editor as TProcInfo, flagged when killed
// by process name.
void TfrmGroupManager::runEditor(bool replace) {
    TfrmWorkGroup &form = editor();
    // Captured before the editor runs, since groupsChanged from the editor repopulates the manager
    // and clears m_shownGroup.
    const QString group = m_shownGroup;
    hide();
    form.inicializar(replace);
    if (replace) {
        form.m_nameEdit->setText(group);
        if (const TKillGroup *live = m_man.liveGroup(group)) {
            for (const TKillProcess *item : live->registered()) {
                TProcInfo info;
                info.m_procname = item->process();
                info.m_procPath = item->path();
                info.m_procExeName = item->exeName();
                info.m_killAll = item->killAll();
                form.addItem(info, item->killBy() == kbProcName);
            }
        }
    }
    runEditorHook(form);
    show();
}

void TfrmGroupManager::grupoNovo() {
    runEditor(false);
}

void TfrmGroupManager::addItens() {
    // Editing items needs a shown group; without one the command does nothing.
    if (!m_shownGroup.isEmpty())
        runEditor(true);
}

void TfrmGroupManager::grupoSalvar() {
    // Writes the manager's groups; the lists are left as they are.
    m_man.save();
}

void TfrmGroupManager::atualizar() {
    // Saving first writes in-memory changes out, so the load that follows brings them back instead
    // of dropping them.
    m_man.save();
    m_man.load();
    killGroupPopulate();
}

void TfrmGroupManager::apagarGruposMarcados() {
    clearDetails();
    m_itemList->clear();
    // The names come from m_commands, which was built on m_groupList.
    m_man.groupsDel(m_commands->markedNames());
    killGroupPopulate();
}

void TfrmGroupManager::apagarItensMarcados() {
    const TKillGroup *group = m_man.liveGroup(m_shownGroup);
    if (!group)
        return;
    const auto items = group->registered();
    // Copies of the checked items, found through each row's stored index; an index at or past the
    // current count is skipped.
    std::vector<TKillProcess> marked;
    for (int i = 0; i < m_itemList->count(); ++i) {
        const int index = m_itemList->item(i)->data(kItemRole).toInt();
        if (isChecked(m_itemList->item(i)) && index < static_cast<int>(items.size()))
            marked.push_back(*items[index]);
    }
    if (marked.empty())
        return;
    // Copied because killGroupPopulate clears m_shownGroup; the name then reselects the group's
    // row and refills its items, so the user stays on the same group.
    const QString name = m_shownGroup;
    m_man.itemsDel(name, marked);
    killGroupPopulate();
    for (int i = 0; i < m_groupList->count(); ++i)
        if (m_groupList->item(i)->text() == name)
            m_groupList->setCurrentRow(i);
    fillItems(name);
    m_statusGroup->setText(m_shownGroup);
}

void TfrmGroupManager::grupoMini() {
    TfrmGroupOpen &form = mini();
    // setLonely(false) makes the Mini emit managerWanted on close, which shows this hidden window
    // again.
    hide();
    form.setLonely(false);
    placeForm(&form, 3, 0);
    form.killGroupPopulate();
    form.show();
}

void TfrmGroupManager::showEvent(QShowEvent *event) {
    TformBasic::showEvent(event);
    // Emitted after the base handler on every show and hide, including the hides around the editor
    // and the Mini.
    emit visibilityChanged(true);
}

void TfrmGroupManager::hideEvent(QHideEvent *event) {
    TformBasic::hideEvent(event);
    emit visibilityChanged(false);
}
