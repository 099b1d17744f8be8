/*
 * Implements the work-group editor dialog: a name box with a tick while the name is free, a
 * checked list of entries built from killer-icon drops, and buttons that hand the checked entries
 * to TKillGroupMan. A drop flows through dropAt (the window and program under the point, then the
 * protection checks), then through the reused TfrmKillProcess dialog, and ends in addItem. addItem
 * appends the item to m_items and tags the list entry with that index; checkedItems maps checked
 * entries back through the tag. This is why clear empties both containers together. inicializar
 * sets replace mode and empties the dialog before each use.
 */
#include "process/ui/work_group_window.h"

#include "core/alert.h"
#include "core/process_util.h"
#include "core/trace_context.h"
#include "core/util_paths.h"
#include "core/window_util.h"
#include "process/kill_group.h"
#include "process/killer_drop.h"
#include "process/ui/cancel_pages.h"
#include "process/ui/check_list.h"
#include "process/ui/group_open_window.h"
#include "process/ui/kill_process_dialog.h"
#include "process/ui/killer_icon.h"
#include "widgets/form_placement.h"
#include "widgets/text_entry_watcher.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using norva::platform::kNoWindow;

namespace {

// Unit name passed to setTrace.
const QString kUnit = QStringLiteral("uFrmWorkGroup");
// Holds each list entry's index into m_items.
constexpr int kItemRole = Qt::UserRole;

} // namespace

TfrmWorkGroup::TfrmWorkGroup(TKillGroupMan &man, const QString &programFolder,
                             norva::platform::TDesktopWindows &desktop,
                             norva::platform::IProcesses &processes, QWidget *parent)
    : QDialog(parent), m_man(man), m_desktop(desktop), m_processes(processes) {
    setObjectName(QStringLiteral("frmWorkGroup"));
    setWindowTitle(QStringLiteral("Grupo de trabalho"));
    resize(439, 529);

    auto *layout = new QVBoxLayout(this);
    m_replaceLabel = new QLabel(QStringLiteral("Replace"), this);
    m_replaceLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_replaceLabel->setVisible(false);
    layout->addWidget(m_replaceLabel);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Nome do grupo:"), this));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setPlaceholderText(QStringLiteral("Digite um nome fácil de lembrar"));
    m_nameEdit->setToolTip(QStringLiteral("Digite um nome fácil de lembrar"));
    nameRow->addWidget(m_nameEdit, 1);
    auto *watcher = new TTextEntryWatcher(this);
    watcher->watch(m_nameEdit);
    connect(watcher, &TTextEntryWatcher::focusEntered, this, &TfrmWorkGroup::focusEntered);
    connect(watcher, &TTextEntryWatcher::focusLeft, this, &TfrmWorkGroup::focusLeft);
    m_tickLabel = new QLabel(QStringLiteral("✔"), this);
    m_tickLabel->setObjectName(QStringLiteral("imgTick"));
    m_tickLabel->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    m_tickLabel->setVisible(false);
    nameRow->addWidget(m_tickLabel);
    layout->addLayout(nameRow);

    auto *iconRow = new QHBoxLayout;
    m_killerIcon = new TKillerIcon(programFolder, this);
    iconRow->addWidget(m_killerIcon);
    auto *hint = new QLabel(QStringLiteral("Arraste o ícone até a barra de título de uma janela "
                                           "para incluí-la no grupo."),
                            this);
    hint->setWordWrap(true);
    iconRow->addWidget(hint, 1);
    layout->addLayout(iconRow);

    m_itemList = new QListWidget(this);
    m_itemList->setObjectName(QStringLiteral("cxLstItens"));
    layout->addWidget(m_itemList, 1);
    m_itemMenu = attachPopup(m_itemList);
    connect(m_itemMenu->addAction(QStringLiteral("Marcar todos")), &QAction::triggered, this,
            [this] { markAll(m_itemList, true); });
    connect(m_itemMenu->addAction(QStringLiteral("Desmarcar todos")), &QAction::triggered, this,
            [this] { markAll(m_itemList, false); });
    connect(m_itemMenu->addAction(QStringLiteral("Inverter marcas")), &QAction::triggered, this,
            [this] { markAll(m_itemList, false, true); });
    // Deleting unchecked entries is blocked in replace mode. Removing list entries leaves m_items
    // untouched, so the indices stored on the remaining entries stay valid.
    connect(m_itemMenu->addAction(QStringLiteral("Apagar desmarcados")), &QAction::triggered, this,
            [this] {
                if (!m_replace)
                    removeMarked(m_itemList, false);
            });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_soAdicionarButton = new QPushButton(QStringLiteral("Só Adicionar"), this);
    m_fecharEMatarButton = new QPushButton(QStringLiteral("Fechar e matar"), this);
    m_cancelarButton = new QPushButton(QStringLiteral("Cancelar"), this);
    buttons->addWidget(m_soAdicionarButton);
    buttons->addWidget(m_fecharEMatarButton);
    buttons->addWidget(m_cancelarButton);
    layout->addLayout(buttons);

    // The tick is refreshed on every edit of the name.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &TfrmWorkGroup::nameChanged);
    connect(m_soAdicionarButton, &QPushButton::clicked, this, &TfrmWorkGroup::soAdicionarClick);
    connect(m_fecharEMatarButton, &QPushButton::clicked, this, &TfrmWorkGroup::fecharEMatarClick);
    connect(m_cancelarButton, &QPushButton::clicked, this, &TfrmWorkGroup::cancelarClick);
    // The icon reports a logical screen position; it is scaled by that screen's device pixel ratio
    // into the physical pixels the desktop lookup uses. For example, (100, 50) at ratio 1.5
    // becomes (150, 75). A point on no screen uses a ratio of 1.
    connect(m_killerIcon, &TDragPickIcon::dropped, this, [this](QPoint globalPos) {
        const QScreen *screen = QGuiApplication::screenAt(globalPos);
        const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
        dropAt({qRound(globalPos.x() * ratio), qRound(globalPos.y() * ratio)});
    });

    // Default way to run the kill dialog from dropAt: placed, then shown modally with exec. The
    // hook can be replaced, so dropAt only needs the dialog's state after it returns.
    runDialogHook = [](TfrmKillProcess &dialog) {
        placeForm(&dialog, 5, 0);
        dialog.exec();
    };
}

TfrmWorkGroup::~TfrmWorkGroup() = default;

void TfrmWorkGroup::inicializar(bool replace) {
    m_replace = replace;
    m_replaceLabel->setVisible(replace);
    // Hidden in replace mode, since fecharEMatarClick only works for a new group with a free name.
    m_fecharEMatarButton->setVisible(!replace);
    clear();
}

void TfrmWorkGroup::clear() {
    m_nameEdit->clear();
    m_nameEdit->setEnabled(true);
    m_itemList->clear();
    m_items.clear();
    // Called explicitly because clearing an already empty box emits no textChanged, and the tick
    // must still be refreshed.
    nameChanged();
}

void TfrmWorkGroup::nameChanged() {
    m_tickLabel->setVisible(m_man.nameFree(m_nameEdit->text()));
}

void TfrmWorkGroup::addItem(const TProcInfo &target, bool proc) {
    // Remembers the last target added, for procInfo().
    m_procInfo = target;
    // When proc is true the folder is left empty, so the item carries only the title and the
    // executable name; otherwise the folder is kept.
    TKillProcess item(target.m_procname, proc ? QString() : target.m_procPath,
                      target.m_procExeName);
    item.setKillAll(target.m_killAll);
    item.setRegistrar(true);
    QListWidgetItem *entry = addCheckItem(m_itemList, groupItemText(item), true);
    // The index is taken before push_back, so it equals the new item's position. With 2 items
    // already present, the entry gets 2 and the item lands in m_items[2].
    entry->setData(kItemRole, static_cast<int>(m_items.size()));
    m_items.push_back(item);
}

std::vector<TKillProcess> TfrmWorkGroup::checkedItems() const {
    std::vector<TKillProcess> out;
    // Walks the list in display order and keeps only the checked entries.
    for (int i = 0; i < m_itemList->count(); ++i) {
        const QListWidgetItem *entry = m_itemList->item(i);
        if (isChecked(entry))
            out.push_back(m_items[entry->data(kItemRole).toInt()]);
    }
    return out;
}

bool TfrmWorkGroup::addGroup(bool replace) {
    QString error;
    // The manager validates the name and the items and fills error on failure. The alert shows
    // that error and the dialog stays open.
    if (!m_man.addGroup(m_nameEdit->text(), replace, checkedItems(), &error)) {
        showAlert(error, talWarning);
        return false;
    }
    // Emitted only on success, so listeners refill only when something was added.
    emit groupsChanged();
    return true;
}

void TfrmWorkGroup::soAdicionarClick() {
    // In replace mode this adds the items into the existing group named in the box.
    if (!addGroup(m_replace))
        return;
    accept();
}

void TfrmWorkGroup::fecharEMatarClick() {
    // Reset before the checks, so it is false even when the method returns early.
    m_cancelar = false;
    // Returns without any message in replace mode or when the name is taken; nothing is added or
    // killed.
    if (m_replace || !m_man.nameFree(m_nameEdit->text()))
        return;
    const QString name = m_nameEdit->text();
    if (!addGroup(false))
        return;
    // The group just added, by its name: nothing else.
    m_man.killGroups({name});
    accept();
}

void TfrmWorkGroup::cancelarClick() {
    m_cancelar = true;
    reject();
}

void TfrmWorkGroup::dropAt(norva::platform::TScreenPoint at) {
    setTrace(kUnit, QStringLiteral("imgKillerEndDrag"), QStringLiteral("Lendo alvo"));
    // The key state is read at the moment of the drop, before any dialog opens, and is then used
    // by the protection checks below.
    const int code = keyStateCode(m_desktop);
    // The window under the pointer and its own process, as the main icon reads them.
    const auto window = m_desktop.windowAt(at);
    // With no window under the point, the title is empty and the pid is 0, so the program path
    // stays empty and the alert below fires.
    const auto title = window == kNoWindow ? std::nullopt : m_desktop.windowTitle(window);
    const long pid = window == kNoWindow ? 0 : m_desktop.windowPid(window);
    const QString program = pid > 0 ? processImagePath(pid, m_processes) : QString();
    if (!title || program.isEmpty()) {
        showAlert(QStringLiteral("Soltar inválido...!"), talWarning);
        return;
    }
    const QString text = QString::fromStdString(*title);
    // A program path that does not name an existing file ends the drop silently, with no alert.
    if (!QFileInfo(program).isFile())
        return;
    // While the pages are building a protection list, a drop only adds the title to it.
    if (m_pages && m_pages->creatingProtectionList()) {
        m_pages->addProtection(text);
        return;
    }
    const bool isProtected = m_pages && m_pages->isProtected(text);
    // The editor may take our own main window.
    const bool refused = text == QLatin1String("Norva Tools")
                             ? isProtected && code != kCodeAlt
                             : isDropRefused(text, code, isProtected);
    if (refused) {
        showAlert(QStringLiteral("Este procedimento está protegido!"), talWarning);
        return;
    }
    TProcInfo target;
    target.m_procname = text;
    // The program path is split into its folder and its file name for the kill dialog.
    target.m_procPath = folderPart(program);
    target.m_procExeName = fileNamePart(program);
    // Made on the first drop and reused afterwards; it is owned by this dialog.
    if (!m_dialog)
        m_dialog = std::make_unique<TfrmKillProcess>(this);
    TfrmKillProcess &dialog = *m_dialog;
    dialog.setProcInfo(target);
    dialog.inicializar();
    dialog.showDialogOff(false);
    dialog.m_registrarCheck->setChecked(true);
    runDialogHook(dialog);
    // A cancelled dialog adds nothing. In both cases the dialog is closed and the cursor is
    // restored.
    if (!dialog.cancelar()) {
        TProcInfo chosen = dialog.procInfo();
        // "Todas as instâncias abertas" says whether every instance ends.
        chosen.m_killAll = dialog.todos();
        // "Processo" as the chosen mode makes addItem drop the folder.
        addItem(chosen, dialog.mate() == QLatin1String("Processo"));
    }
    dialog.close();
    unsetCursor();
}
