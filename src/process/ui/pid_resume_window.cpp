#include "process/ui/pid_resume_window.h"

#include "core/trace_context.h"
#include "core/util_paths.h"
#include "process/kill_man.h"
#include "process/ui/check_list.h"

#include <QBrush>
#include <QCloseEvent>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <vector>

using norva::platform::IProcesses;
using norva::platform::TProcessEntry;
using norva::platform::TTerminateResult;

namespace {

const QString kUnit = QStringLiteral("ufrmPidResume");
const QString kCaption = QStringLiteral("Resumo do PID");
const QString kSelecionados = QStringLiteral("Selecionados-");
const QString kEncontrado = QStringLiteral("Encontrado");
const QString kNaoEncontrado = QStringLiteral("Não encontrado");
constexpr int kRefreshMs = 1000;
// The name a process keeps for itself on Linux is cut to this many characters.
constexpr int kShortNameLength = 15;

enum TGridColumn { gcProcesso = 0, gcEncontrado = 1, gcStatus = 2 };

// What a check-list item or a grid row stands for; kept on the item so that nothing has to be
// parsed back out of the text shown.
enum TItemRole { irKind = Qt::UserRole, irTitle, irPid, irExe };
enum TItemKind { ikWindow = 0, ikChild = 1 };

struct TPidItem {
    TItemKind kind = ikWindow;
    QString title; // window items: the window title
    long pid = 0;  // child items
    QString exe;   // child items: the file name

    QString Shown() const {
        return kind == ikWindow ? title
                                : QStringLiteral("%1 (pid %2)").arg(exe).arg(pid);
    }
};

// A PID-list item is "memoryÀtitle": the title is all that follows the first separator, so a
// title that itself holds the separator stays whole.
TPidItem WindowItem(const QString &aItem) {
    TPidItem item;
    const qsizetype sep = aItem.indexOf(kItemSep);
    item.title = sep < 0 ? aItem : aItem.mid(sep + 1);
    return item;
}

// A child-list item is "pidÀmemoryÀexeÀfolderÀ".
TPidItem ChildItem(const QString &aItem) {
    TPidItem item;
    item.kind = ikChild;
    item.pid = ItemField(aItem, 1).toLong();
    item.exe = ItemField(aItem, 3);
    return item;
}

template <typename Item> void StoreItem(Item *aTarget, const TPidItem &aItem) {
    aTarget->setData(irKind, static_cast<int>(aItem.kind));
    aTarget->setData(irTitle, aItem.title);
    aTarget->setData(irPid, static_cast<qlonglong>(aItem.pid));
    aTarget->setData(irExe, aItem.exe);
}

template <typename Item> TPidItem ReadItem(const Item *aSource) {
    TPidItem item;
    item.kind = static_cast<TItemKind>(aSource->data(irKind).toInt());
    item.title = aSource->data(irTitle).toString();
    item.pid = static_cast<long>(aSource->data(irPid).toLongLong());
    item.exe = aSource->data(irExe).toString();
    return item;
}

QSet<QString> WindowTitles(norva::platform::TDesktopWindows &aDesktop) {
    QSet<QString> titles;
    for (const auto &window : aDesktop.TopLevelWindows())
        if (!window.title.empty())
            titles.insert(QString::fromStdString(window.title));
    return titles;
}

// The process table of one refresh or one close, read on first need only.
class TProcessTable {
public:
    explicit TProcessTable(IProcesses &aProcesses) : FProcesses(aProcesses) {}

    // False when the table could not be read.
    bool Read() {
        if (!FRead) {
            FRead = true;
            FOk = FProcesses.Snapshot(true, FTable);
        }
        return FOk;
    }

    // The running process aPid, when it is still the program aExe (a pid may have been reused by
    // another program since the monitor saw it).
    const TProcessEntry *Find(long aPid, const QString &aExe) {
        if (aPid <= 0 || !Read())
            return nullptr;
        for (const TProcessEntry &entry : FTable)
            if (entry.pid == aPid)
                return SameProgram(entry, aExe) ? &entry : nullptr;
        return nullptr;
    }

private:
    static bool SameProgram(const TProcessEntry &aEntry, const QString &aExe) {
        if (aExe.isEmpty())
            return true;
        const QString name = QString::fromStdString(aEntry.name);
        if (name.compare(aExe, Qt::CaseInsensitive) == 0)
            return true;
        if (!aEntry.path.empty() &&
            FileNamePart(QString::fromStdString(aEntry.path)).compare(aExe, Qt::CaseInsensitive) ==
                0)
            return true;
        return name.size() == kShortNameLength && aExe.startsWith(name, Qt::CaseInsensitive);
    }

    IProcesses &FProcesses;
    std::vector<TProcessEntry> FTable;
    bool FRead = false;
    bool FOk = false;
};

// Found or not; nothing when it cannot be told (the process table could not be read).
std::optional<bool> Judge(const TPidItem &aItem, const QSet<QString> &aTitles,
                          TProcessTable &aProcesses) {
    if (aItem.kind == ikWindow)
        return aTitles.contains(aItem.title);
    if (!aProcesses.Read())
        return std::nullopt;
    return aProcesses.Find(aItem.pid, aItem.exe) != nullptr;
}

QTableWidgetItem *GridCell(const QString &aText) {
    auto *cell = new QTableWidgetItem(aText);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

void SetRowState(QTableWidget *aGrid, int aRow, bool aFound) {
    const QBrush brush(aFound ? QColor(0x1b, 0x6e, 0x20) : QColor(0xa0, 0x20, 0x20));
    QTableWidgetItem *found = aGrid->item(aRow, gcEncontrado);
    QTableWidgetItem *status = aGrid->item(aRow, gcStatus);
    found->setText(aFound ? kEncontrado : kNaoEncontrado);
    status->setText(aFound ? kKillStatusAtivo : kKillStatusKilled);
    found->setForeground(brush);
    status->setForeground(brush);
}

int FindRow(QTableWidget *aGrid, const TPidItem &aItem) {
    const QString shown = aItem.Shown();
    for (int row = 0; row < aGrid->rowCount(); ++row) {
        const QTableWidgetItem *cell = aGrid->item(row, gcProcesso);
        if (cell && cell->data(irKind).toInt() == aItem.kind && cell->text() == shown)
            return row;
    }
    return -1;
}

QPushButton *SideButton(const QString &aText, QWidget *aParent) {
    auto *button = new QPushButton(aText, aParent);
    button->setMinimumWidth(120);
    return button;
}

} // namespace

TProcessKillThread::TProcessKillThread(const TMemProcess &aMemProc, QTableWidget *aGrid,
                                       QListWidget *aList, QLabel *aLabel,
                                       norva::platform::TDesktopWindows &aDesktop,
                                       IProcesses &aProcesses)
    : FMemProc(aMemProc), FGrid(aGrid), FList(aList), FLabel(aLabel), FDesktop(aDesktop),
      FProcesses(aProcesses) {}

void TProcessKillThread::execute() {
    SetTrace(kUnit, QStringLiteral("TProcessKillThread.execute"), FMemProc.FProcessName);
    FSelecteds = 0;
    const QSet<QString> titles = WindowTitles(FDesktop);
    TProcessTable processes(FProcesses);

    // Rows already written follow what happens to their window or process.
    for (int row = 0; row < FGrid->rowCount(); ++row) {
        const QTableWidgetItem *cell = FGrid->item(row, gcProcesso);
        if (!cell)
            continue;
        if (const auto found = Judge(ReadItem(cell), titles, processes))
            SetRowState(FGrid, row, *found);
    }

    for (int i = 0; i < FList->count(); ++i) {
        const QListWidgetItem *listItem = FList->item(i);
        if (!IsChecked(listItem))
            continue;
        ++FSelecteds;
        const TPidItem item = ReadItem(listItem);
        // An untitled window matches none in particular.
        if (item.kind == ikWindow && item.title.isEmpty())
            continue;
        if (FindRow(FGrid, item) >= 0)
            continue;
        const auto found = Judge(item, titles, processes);
        if (!found)
            continue; // written at a refresh that can read the process table
        const int row = FGrid->rowCount();
        FGrid->insertRow(row);
        auto *processo = GridCell(item.Shown());
        StoreItem(processo, item);
        FGrid->setItem(row, gcProcesso, processo);
        FGrid->setItem(row, gcEncontrado, GridCell(QString()));
        FGrid->setItem(row, gcStatus, GridCell(QString()));
        SetRowState(FGrid, row, *found);
    }

    FLabel->setText(kSelecionados + QString::number(FSelecteds));
}

TfrmPidResumeI::TfrmPidResumeI(TKillMan &aKillMan, norva::platform::TDesktopWindows &aDesktop,
                               IProcesses &aProcesses, QWidget *aParent)
    : TformBasic(kCaption, aParent), FKillMan(aKillMan), FDesktop(aDesktop),
      FProcesses(aProcesses) {
    setObjectName(QStringLiteral("frmPidResume"));
    // A window of its own even when the monitor gives it a parent.
    setWindowFlag(Qt::Window);
    resize(560, 470);

    tmrProcessUpd = new QTimer(this);
    tmrProcessUpd->setInterval(kRefreshMs);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    cxPgcPidList = new QTabWidget(clientArea());
    auto *page = new QWidget(cxPgcPidList);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    cxLstBoxPidList = new QListWidget(page);
    cxLstBoxPidList->setObjectName(QStringLiteral("cxLstBoxPidList"));
    cxLstBoxPidList->setUniformItemSizes(true);
    cxLstBoxPidList->setSpacing(1);
    pageLayout->addWidget(cxLstBoxPidList);
    cxPgcPidList->addTab(page, QStringLiteral("Lista de processos"));
    top->addWidget(cxPgcPidList, 1);

    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    cxBtnPidOK = SideButton(QStringLiteral("Sair"), clientArea());
    cxBtnCloseOne = SideButton(QStringLiteral("Fechar uma vez"), clientArea());
    cxBtnCloseAlways = SideButton(QStringLiteral("Fechar sempre"), clientArea());
    cxBtnCloseOne->setEnabled(false);
    cxBtnCloseAlways->setEnabled(false);
    lblSelecionados = new QLabel(kSelecionados + QString::number(0), clientArea());
    lblSelecionados->setTextFormat(Qt::PlainText);
    lblSelecionados->setAlignment(Qt::AlignCenter);
    side->addSpacing(cxPgcPidList->tabBar()->sizeHint().height());
    side->addWidget(cxBtnPidOK);
    side->addSpacing(12);
    side->addWidget(cxBtnCloseOne);
    side->addWidget(cxBtnCloseAlways);
    side->addStretch(1);
    side->addWidget(lblSelecionados);
    top->addLayout(side);
    layout->addLayout(top, 3);

    grdProcessos = new QTableWidget(0, 3, clientArea());
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setHorizontalHeaderLabels(
        {QStringLiteral("Processo"), kEncontrado, QStringLiteral("Status")});
    grdProcessos->verticalHeader()->hide();
    grdProcessos->verticalHeader()->setDefaultSectionSize(
        grdProcessos->fontMetrics().height() + 8);
    grdProcessos->horizontalHeader()->setSectionResizeMode(gcProcesso, QHeaderView::Stretch);
    grdProcessos->horizontalHeader()->setSectionResizeMode(gcEncontrado,
                                                           QHeaderView::ResizeToContents);
    grdProcessos->horizontalHeader()->setSectionResizeMode(gcStatus,
                                                           QHeaderView::ResizeToContents);
    grdProcessos->horizontalHeader()->setMinimumSectionSize(80);
    grdProcessos->horizontalHeader()->setHighlightSections(false);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProcessos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcessos->setAlternatingRowColors(true);
    grdProcessos->setWordWrap(false);
    layout->addWidget(grdProcessos, 2);

    connect(tmrProcessUpd, &QTimer::timeout, this, &TfrmPidResumeI::tmrProcessUpdTimer);
    connect(cxLstBoxPidList, &QListWidget::itemChanged, this,
            &TfrmPidResumeI::cxLstBoxPidListClickCheck);
    connect(cxBtnPidOK, &QPushButton::clicked, this, &TfrmPidResumeI::cxBtnPidOKClick);
    connect(cxBtnCloseOne, &QPushButton::clicked, this, &TfrmPidResumeI::cxBtnCloseOneClick);
    connect(cxBtnCloseAlways, &QPushButton::clicked, this,
            &TfrmPidResumeI::cxBtnCloseAlwaysClick);
    connect(frameTopBasic->btnCloseForm, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes it, as it closes a dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

TfrmPidResumeI::~TfrmPidResumeI() {
    tmrProcessUpd->stop();
    // The list empties as its children die: its last signals must not reach this object.
    disconnect(cxLstBoxPidList, nullptr, this, nullptr);
}

void TfrmPidResumeI::ShowFor(const TMemProcess &aMemProc, bool aIsMain) {
    FMemProc = aMemProc;
    FIsMain = aIsMain;
    fillList();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TfrmPidResumeI::fillList() {
    const QSignalBlocker blocker(cxLstBoxPidList);
    cxLstBoxPidList->clear();
    const auto add = [this](const TPidItem &aItem) {
        QListWidgetItem *listItem = AddCheckItem(cxLstBoxPidList, aItem.Shown(), false);
        StoreItem(listItem, aItem);
    };
    for (const QString &item : FMemProc.FListPid)
        add(WindowItem(item));
    for (const QString &item : FMemProc.FProcessChildsList)
        add(ChildItem(item));
    // Nothing of the new list is checked yet.
    cxBtnCloseOne->setEnabled(false);
    cxBtnCloseAlways->setEnabled(false);
    lblSelecionados->setText(kSelecionados + QString::number(0));
}

void TfrmPidResumeI::cxLstBoxPidListClickCheck(QListWidgetItem *) {
    if (!tmrProcessUpd->isActive())
        tmrProcessUpd->start();
    cxBtnCloseOne->setEnabled(true);
    cxBtnCloseAlways->setEnabled(true);
}

void TfrmPidResumeI::tmrProcessUpdTimer() {
    if (FThreadsAll > 0)
        return; // the last refresh has not ended yet
    ++FThreadsAll;
    TProcessKillThread refresh(FMemProc, grdProcessos, cxLstBoxPidList, lblSelecionados,
                               FDesktop, FProcesses);
    refresh.execute();
    processThreadDone();
}

void TfrmPidResumeI::processThreadDone() {
    --FThreadsAll;
    grdProcessos->viewport()->update();
}

void TfrmPidResumeI::cxBtnCloseOneClick() { closeChecked(false); }

void TfrmPidResumeI::cxBtnCloseAlwaysClick() { closeChecked(true); }

void TfrmPidResumeI::closeChecked(bool aAlways) {
    SetTrace(kUnit, aAlways ? QStringLiteral("cxBtnCloseAlwaysClick")
                            : QStringLiteral("cxBtnCloseOneClick"),
             FMemProc.FProcessName);
    const QSet<QString> titles = WindowTitles(FDesktop);
    TProcessTable processes(FProcesses);
    bool registered = false;
    for (int i = 0; i < cxLstBoxPidList->count(); ++i) {
        const QListWidgetItem *listItem = cxLstBoxPidList->item(i);
        if (!IsChecked(listItem))
            continue;
        const TPidItem item = ReadItem(listItem);
        if (item.kind == ikChild) {
            // A child is ended by its pid, as the process table shows it now.
            const TProcessEntry *entry = processes.Find(item.pid, item.exe);
            if (!entry)
                continue;
            const TTerminateResult result = FProcesses.Terminate(entry->pid, entry->startTime);
            if (result == TTerminateResult::Denied || result == TTerminateResult::Refused)
                ReportError(QStringLiteral("Processo não encerrado: ") + item.Shown());
            continue;
        }
        if (item.title.isEmpty())
            continue;
        const bool found = titles.contains(item.title);
        // "Always" remembers the title even while its window is not open.
        if (!found && !aAlways)
            continue;
        FKillMan.add(item.title, QString(), QString(), aAlways);
        registered = registered || aAlways;
        if (!found)
            continue;
        TKillProcess *entry = FKillMan.p_ProcAtu();
        // The window is open again: an entry that ended it before is live once more.
        entry->setStatus(kKillStatusAtivo);
        entry->Suicide(FDesktop, FProcesses);
        FKillMan.update();
    }
    if (registered && !FKillMan.save())
        ReportError(QStringLiteral("Lista de processos a matar não gravada"));
}

void TfrmPidResumeI::cxBtnPidOKClick() {
    tmrProcessUpd->stop();
    SetTrace(kUnit, QStringLiteral("cxBtnPidOKClick"), FMemProc.FProcessName);
    if (!FKillMan.save())
        ReportError(QStringLiteral("Lista de processos a matar não gravada"));
    close();
}

void TfrmPidResumeI::closeEvent(QCloseEvent *aEvent) {
    tmrProcessUpd->stop();
    TformBasic::closeEvent(aEvent);
}

void TfrmPidResumeI::hideEvent(QHideEvent *aEvent) {
    // Hidden by the program (not minimised by the user): nothing is left to watch.
    if (!aEvent->spontaneous())
        tmrProcessUpd->stop();
    TformBasic::hideEvent(aEvent);
}
