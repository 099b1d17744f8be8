/*
 * The "Resumo do PID" window for one monitored process. It lists the process's windows (by title)
 * and child processes as checkable items; the first check starts a one-second timer. On each tick
 * a TProcessKillThread, run on the calling thread, updates a grid that says whether each checked
 * item is still found: a window by its title on the desktop, a child by its pid still running the
 * same program. The two close buttons end checked children through the process API and hand
 * checked window titles to the kill manager, saving it for "always". Each item keeps its kind,
 * title, pid and exe in item data roles, which every step reads back.
 */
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

// The unit name that every setTrace call in this file passes.
const QString kUnit = QStringLiteral("ufrmPidResume");
const QString kCaption = QStringLiteral("Resumo do PID");
const QString kSelecionados = QStringLiteral("Selecionados-");
const QString kEncontrado = QStringLiteral("Encontrado");
const QString kNaoEncontrado = QStringLiteral("Não encontrado");
constexpr int kRefreshMs = 1000;
// The name a process keeps for itself on Linux is cut to this many characters.
constexpr int kShortNameLength = 15;

// Column indices of m_processosGrid, which is built with three columns in this order; setRowState
// and findRow address cells by them.
enum TGridColumn { gcProcesso = 0, gcEncontrado = 1, gcStatus = 2 };

// What a check-list item or a grid row stands for; kept on the item so that nothing has to be
// parsed back out of the text shown.
enum TItemRole { irKind = Qt::UserRole, irTitle, irPid, irExe };
// Stored as an int under irKind; findRow compares that int with TPidItem::kind.
enum TItemKind { ikWindow = 0, ikChild = 1 };

// Window items use only title; child items use pid and exe. shown() is the text of both the list
// item and the grid row, and findRow matches rows by it.
struct TPidItem {
    TItemKind kind = ikWindow;
    QString title; // window items: the window title
    long pid = 0;  // child items
    QString exe;   // child items: the file name

    // For a child with exe "app.bin" and pid 42 this gives "app.bin (pid 42)".
    QString shown() const {
        return kind == ikWindow ? title : QStringLiteral("%1 (pid %2)").arg(exe).arg(pid);
    }
};

// A PID-list item is "memoryÀtitle": the title is all that follows the first separator, so a
// title that itself holds the separator stays whole.
TPidItem windowItem(const QString &itemArg) {
    // With no separator at all, the whole string becomes the title.
    TPidItem item;
    const qsizetype sep = itemArg.indexOf(kItemSep);
    item.title = sep < 0 ? itemArg : itemArg.mid(sep + 1);
    return item;
}

// A child-list item is "pidÀmemoryÀexeÀfolderÀ".
TPidItem childItem(const QString &itemArg) {
    TPidItem item;
    item.kind = ikChild;
    // A pid field that is not a number reads as 0, and TProcessTable::find never matches a pid of
    // 0.
    item.pid = itemField(itemArg, 1).toLong();
    item.exe = itemField(itemArg, 3);
    return item;
}

// Every field is written whatever the kind, so readItem returns the same TPidItem. It serves
// QListWidgetItem and QTableWidgetItem alike.
template <typename Item> void storeItem(Item *target, const TPidItem &item) {
    target->setData(irKind, static_cast<int>(item.kind));
    target->setData(irTitle, item.title);
    target->setData(irPid, static_cast<qlonglong>(item.pid));
    target->setData(irExe, item.exe);
}

template <typename Item> TPidItem readItem(const Item *source) {
    TPidItem item;
    item.kind = static_cast<TItemKind>(source->data(irKind).toInt());
    item.title = source->data(irTitle).toString();
    item.pid = static_cast<long>(source->data(irPid).toLongLong());
    item.exe = source->data(irExe).toString();
    return item;
}

// Untitled windows are left out and repeated titles collapse into one, so a title is found while
// any window carries it.
QSet<QString> windowTitles(norva::platform::TDesktopWindows &desktop) {
    QSet<QString> titles;
    for (const auto &window : desktop.topLevelWindows())
        if (!window.title.empty())
            titles.insert(QString::fromStdString(window.title));
    return titles;
}

// The process table of one refresh or one close, read on first need only.
class TProcessTable {
public:
    // Nothing is read here; the first read() takes one snapshot, which then serves every item of
    // the refresh or close.
    explicit TProcessTable(IProcesses &processes) : m_processes(processes) {}

    // False when the table could not be read.
    bool read() {
        // m_read is set whatever the outcome, so a failed snapshot is not retried within the same
        // table; m_ok keeps its result.
        if (!m_read) {
            m_read = true;
            m_ok = m_processes.snapshot(true, m_table);
        }
        return m_ok;
    }

    // The running process pid, when it is still the program exe (a pid may have been reused by
    // another program since the monitor saw it).
    const TProcessEntry *find(long pid, const QString &exe) {
        // A pid of zero or less never matches. An unreadable table also gives nullptr here, so
        // judge calls read() first to tell "unknown" from "not found".
        if (pid <= 0 || !read())
            return nullptr;
        // The first entry with that pid decides: when it runs another program the result is
        // nullptr, without looking further.
        for (const TProcessEntry &entry : m_table)
            if (entry.pid == pid)
                return sameProgram(entry, exe) ? &entry : nullptr;
        return nullptr;
    }

private:
    static bool sameProgram(const TProcessEntry &entry, const QString &exe) {
        // With no exe recorded, the pid alone decides.
        if (exe.isEmpty())
            return true;
        const QString name = QString::fromStdString(entry.name);
        if (name.compare(exe, Qt::CaseInsensitive) == 0)
            return true;
        if (!entry.path.empty() &&
            fileNamePart(QString::fromStdString(entry.path)).compare(exe, Qt::CaseInsensitive) == 0)
            return true;
        // Example: the name "averylongprogra" has 15 characters and matches the exe
        // "averylongprogram.bin", because the exe starts with it.
        return name.size() == kShortNameLength && exe.startsWith(name, Qt::CaseInsensitive);
    }

    IProcesses &m_processes;
    std::vector<TProcessEntry> m_table;
    bool m_read = false;
    bool m_ok = false;
};

// Found or not; nothing when it cannot be told (the process table could not be read).
std::optional<bool> judge(const TPidItem &item, const QSet<QString> &titles,
                          TProcessTable &processes) {
    // Window items are judged by title alone and never need the process table.
    if (item.kind == ikWindow)
        return titles.contains(item.title);
    if (!processes.read())
        return std::nullopt;
    return processes.find(item.pid, item.exe) != nullptr;
}

// Cells can be selected but not edited.
QTableWidgetItem *gridCell(const QString &text) {
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

// The row must already have cells in gcEncontrado and gcStatus; both get the same green (found) or
// red (not found) text colour.
void setRowState(QTableWidget *grid, int row, bool foundArg) {
    const QBrush brush(foundArg ? QColor(0x1b, 0x6e, 0x20) : QColor(0xa0, 0x20, 0x20));
    QTableWidgetItem *found = grid->item(row, gcEncontrado);
    QTableWidgetItem *status = grid->item(row, gcStatus);
    found->setText(foundArg ? kEncontrado : kNaoEncontrado);
    status->setText(foundArg ? kKillStatusAtivo : kKillStatusKilled);
    found->setForeground(brush);
    status->setForeground(brush);
}

// Both kind and text must match, so a window and a child that show the same text keep separate
// rows. Returns -1 when no row matches.
int findRow(QTableWidget *grid, const TPidItem &item) {
    const QString shown = item.shown();
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *cell = grid->item(row, gcProcesso);
        if (cell && cell->data(irKind).toInt() == item.kind && cell->text() == shown)
            return row;
    }
    return -1;
}

QPushButton *sideButton(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setMinimumWidth(120);
    return button;
}

} // namespace

// Keeps references to the summary window's widgets and services; execute writes into those widgets
// directly, so it must run on their thread.
TProcessKillThread::TProcessKillThread(const TMemProcess &memProc, QTableWidget *grid,
                                       QListWidget *list, QLabel *label,
                                       norva::platform::TDesktopWindows &desktop,
                                       IProcesses &processes)
    : m_memProc(memProc), m_grid(grid), m_list(list), m_label(label), m_desktop(desktop),
      m_processes(processes) {}

void TProcessKillThread::execute() {
    setTrace(kUnit, QStringLiteral("TProcessKillThread.execute"), m_memProc.m_processName);
    // Counts every checked item, including those skipped below for having no title or an unknown
    // state.
    m_selecteds = 0;
    const QSet<QString> titles = windowTitles(m_desktop);
    TProcessTable processes(m_processes);

    // Rows already written follow what happens to their window or process.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        // Rows without a process cell are skipped, and a row whose state cannot be told keeps what
        // it showed before.
        const QTableWidgetItem *cell = m_grid->item(row, gcProcesso);
        if (!cell)
            continue;
        if (const auto found = judge(readItem(cell), titles, processes))
            setRowState(m_grid, row, *found);
    }

    // Adds a row for each checked item not yet shown; unchecking an item never removes its row.
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *listItem = m_list->item(i);
        if (!isChecked(listItem))
            continue;
        ++m_selecteds;
        const TPidItem item = readItem(listItem);
        // An untitled window matches none in particular.
        if (item.kind == ikWindow && item.title.isEmpty())
            continue;
        // An item that already has a row was updated by the loop above.
        if (findRow(m_grid, item) >= 0)
            continue;
        const auto found = judge(item, titles, processes);
        if (!found)
            continue; // written at a refresh that can read the process table
        // The row is appended with empty cells first, because setRowState writes into existing
        // items.
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        auto *processo = gridCell(item.shown());
        storeItem(processo, item);
        m_grid->setItem(row, gcProcesso, processo);
        m_grid->setItem(row, gcEncontrado, gridCell(QString()));
        m_grid->setItem(row, gcStatus, gridCell(QString()));
        setRowState(m_grid, row, *found);
    }

    m_label->setText(kSelecionados + QString::number(m_selecteds));
}

TfrmPidResumeI::TfrmPidResumeI(TKillMan &killMan, norva::platform::TDesktopWindows &desktop,
                               IProcesses &processes, QWidget *parent)
    : TformBasic(kCaption, parent), m_killMan(killMan), m_desktop(desktop), m_processes(processes) {
    setObjectName(QStringLiteral("frmPidResume"));
    // A window of its own even when the monitor gives it a parent.
    setWindowFlag(Qt::Window);
    resize(560, 470);

    // Created stopped; cxLstBoxPidListClickCheck starts it on the first check.
    m_processUpdTimer = new QTimer(this);
    m_processUpdTimer->setInterval(kRefreshMs);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_pidListPages = new QTabWidget(clientArea());
    auto *page = new QWidget(m_pidListPages);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    m_pidList = new QListWidget(page);
    m_pidList->setObjectName(QStringLiteral("cxLstBoxPidList"));
    m_pidList->setUniformItemSizes(true);
    m_pidList->setSpacing(1);
    pageLayout->addWidget(m_pidList);
    m_pidListPages->addTab(page, QStringLiteral("Lista de processos"));
    top->addWidget(m_pidListPages, 1);

    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    m_pidOKButton = sideButton(QStringLiteral("Sair"), clientArea());
    m_closeOneButton = sideButton(QStringLiteral("Fechar uma vez"), clientArea());
    m_closeAlwaysButton = sideButton(QStringLiteral("Fechar sempre"), clientArea());
    m_closeOneButton->setEnabled(false);
    m_closeAlwaysButton->setEnabled(false);
    m_selecionadosLabel = new QLabel(kSelecionados + QString::number(0), clientArea());
    m_selecionadosLabel->setTextFormat(Qt::PlainText);
    m_selecionadosLabel->setAlignment(Qt::AlignCenter);
    // Spacing as tall as the tab bar lines the first button up with the list rather than with the
    // tabs.
    side->addSpacing(m_pidListPages->tabBar()->sizeHint().height());
    side->addWidget(m_pidOKButton);
    side->addSpacing(12);
    side->addWidget(m_closeOneButton);
    side->addWidget(m_closeAlwaysButton);
    side->addStretch(1);
    side->addWidget(m_selecionadosLabel);
    top->addLayout(side);
    layout->addLayout(top, 3);

    // Starts with no rows; TProcessKillThread appends them as items are checked.
    m_processosGrid = new QTableWidget(0, 3, clientArea());
    m_processosGrid->setObjectName(QStringLiteral("grdProcessos"));
    m_processosGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Processo"), kEncontrado, QStringLiteral("Status")});
    m_processosGrid->verticalHeader()->hide();
    m_processosGrid->verticalHeader()->setDefaultSectionSize(
        m_processosGrid->fontMetrics().height() + 8);
    m_processosGrid->horizontalHeader()->setSectionResizeMode(gcProcesso, QHeaderView::Stretch);
    m_processosGrid->horizontalHeader()->setSectionResizeMode(gcEncontrado,
                                                              QHeaderView::ResizeToContents);
    m_processosGrid->horizontalHeader()->setSectionResizeMode(gcStatus,
                                                              QHeaderView::ResizeToContents);
    m_processosGrid->horizontalHeader()->setMinimumSectionSize(80);
    m_processosGrid->horizontalHeader()->setHighlightSections(false);
    m_processosGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_processosGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_processosGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_processosGrid->setAlternatingRowColors(true);
    m_processosGrid->setWordWrap(false);
    layout->addWidget(m_processosGrid, 2);

    connect(m_processUpdTimer, &QTimer::timeout, this, &TfrmPidResumeI::tmrProcessUpdTimer);
    // itemChanged fires on any item change, check state included. fillList blocks the signals so
    // that filling the list neither starts the timer nor enables the buttons.
    connect(m_pidList, &QListWidget::itemChanged, this, &TfrmPidResumeI::cxLstBoxPidListClickCheck);
    connect(m_pidOKButton, &QPushButton::clicked, this, &TfrmPidResumeI::cxBtnPidOKClick);
    connect(m_closeOneButton, &QPushButton::clicked, this, &TfrmPidResumeI::cxBtnCloseOneClick);
    connect(m_closeAlwaysButton, &QPushButton::clicked, this,
            &TfrmPidResumeI::cxBtnCloseAlwaysClick);
    connect(m_topBasicFrame->m_closeFormButton, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes it, as it closes a dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

TfrmPidResumeI::~TfrmPidResumeI() {
    // Stopped first so that no refresh runs while the widgets are torn down.
    m_processUpdTimer->stop();
    // The list empties as its children die: its last signals must not reach this object.
    disconnect(m_pidList, nullptr, this, nullptr);
}

// Copies memProc and rebuilds the list, dropping earlier checks. Grid rows from the previous
// process stay, and the timer keeps its state.
void TfrmPidResumeI::showFor(const TMemProcess &memProc, bool isMain) {
    m_memProc = memProc;
    m_isMain = isMain;
    fillList();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TfrmPidResumeI::fillList() {
    // Without the blocker, each added item would reach cxLstBoxPidListClickCheck.
    const QSignalBlocker blocker(m_pidList);
    m_pidList->clear();
    const auto add = [this](const TPidItem &item) {
        QListWidgetItem *listItem = addCheckItem(m_pidList, item.shown(), false);
        storeItem(listItem, item);
    };
    for (const QString &item : m_memProc.m_listPid)
        add(windowItem(item));
    for (const QString &item : m_memProc.m_processChildsList)
        add(childItem(item));
    // Nothing of the new list is checked yet.
    m_closeOneButton->setEnabled(false);
    m_closeAlwaysButton->setEnabled(false);
    m_selecionadosLabel->setText(kSelecionados + QString::number(0));
}

// Any change enables the buttons, even one that leaves nothing checked; closeChecked then simply
// finds no checked item.
void TfrmPidResumeI::cxLstBoxPidListClickCheck(QListWidgetItem *) {
    if (!m_processUpdTimer->isActive())
        m_processUpdTimer->start();
    m_closeOneButton->setEnabled(true);
    m_closeAlwaysButton->setEnabled(true);
}

void TfrmPidResumeI::tmrProcessUpdTimer() {
    // m_threadsAll is the overlap guard: a tick that arrives while a refresh is running does
    // nothing.
    if (m_threadsAll > 0)
        return; // the last refresh has not ended yet
    ++m_threadsAll;
    // execute runs to the end before processThreadDone, so the counter is back to zero when this
    // returns.
    TProcessKillThread refresh(m_memProc, m_processosGrid, m_pidList, m_selecionadosLabel,
                               m_desktop, m_processes);
    refresh.execute();
    processThreadDone();
}

void TfrmPidResumeI::processThreadDone() {
    --m_threadsAll;
    m_processosGrid->viewport()->update();
}

void TfrmPidResumeI::cxBtnCloseOneClick() {
    closeChecked(false);
}

void TfrmPidResumeI::cxBtnCloseAlwaysClick() {
    closeChecked(true);
}

void TfrmPidResumeI::closeChecked(bool always) {
    setTrace(kUnit,
             always ? QStringLiteral("cxBtnCloseAlwaysClick")
                    : QStringLiteral("cxBtnCloseOneClick"),
             m_memProc.m_processName);
    const QSet<QString> titles = windowTitles(m_desktop);
    TProcessTable processes(m_processes);
    // True only once an "always" title has been given to the kill manager; only then is the list
    // saved here.
    bool registered = false;
    for (int i = 0; i < m_pidList->count(); ++i) {
        const QListWidgetItem *listItem = m_pidList->item(i);
        if (!isChecked(listItem))
            continue;
        const TPidItem item = readItem(listItem);
        if (item.kind == ikChild) {
            // A child is ended by its pid, as the process table shows it now.
            const TProcessEntry *entry = processes.find(item.pid, item.exe);
            // A child that is gone, or whose pid now runs another program, is skipped without a
            // message.
            if (!entry)
                continue;
            // The start time goes with the pid, as the process table reports them together.
            const TTerminateResult result = m_processes.terminate(entry->pid, entry->startTime);
            if (result == TTerminateResult::Denied || result == TTerminateResult::Refused)
                reportError(QStringLiteral("Processo não encerrado: ") + item.shown());
            continue;
        }
        // An untitled window matches no window in particular.
        if (item.title.isEmpty())
            continue;
        const bool found = titles.contains(item.title);
        // "Always" remembers the title even while its window is not open.
        if (!found && !always)
            continue;
        // "Once" reaches here only while the window is found; "always" also registers titles whose
        // window is closed.
        m_killMan.add(item.title, QString(), QString(), always);
        registered = registered || always;
        if (!found)
            continue;
        // procAtu is taken as the entry that add just made current; its status, suicide and update
        // act on that entry.
        TKillProcess *entry = m_killMan.procAtu();
        // The window is open again: an entry that ended it before is live once more.
        entry->setStatus(kKillStatusAtivo);
        entry->suicide(m_desktop, m_processes);
        m_killMan.update();
    }
    if (registered && !m_killMan.save())
        reportError(QStringLiteral("Lista de processos a matar não gravada"));
}

void TfrmPidResumeI::cxBtnPidOKClick() {
    // The kill list is saved even when nothing was registered, then the window closes through
    // closeEvent.
    m_processUpdTimer->stop();
    setTrace(kUnit, QStringLiteral("cxBtnPidOKClick"), m_memProc.m_processName);
    if (!m_killMan.save())
        reportError(QStringLiteral("Lista de processos a matar não gravada"));
    close();
}

void TfrmPidResumeI::closeEvent(QCloseEvent *event) {
    // Every way of closing stops the refresh.
    m_processUpdTimer->stop();
    TformBasic::closeEvent(event);
}

void TfrmPidResumeI::hideEvent(QHideEvent *event) {
    // Hidden by the program (not minimised by the user): nothing is left to watch.
    if (!event->spontaneous())
        m_processUpdTimer->stop();
    TformBasic::hideEvent(event);
}
