/*
 * Holds the entries of one monitor list and keeps them in step with a grid. Samples from the
 * window enumeration arrive through add, which matches each to an entry by program file, pid or
 * title and updates it. A pass then makes each entry current and calls addInGrid, which writes its
 * row and lets setInatives judge every row alive or dead. Many methods act on the current entry
 * chosen by the find methods, and running totals live in the shared common object, so call order
 * matters. startPass queues at most one pass at a time.
 */
#include "process/mem_proc_man.h"

#include "core/util_format.h"
#include "process/kill_man.h"
#include "process/mem_pass.h"
#include "process/proc_grid_model.h"

#include <QHash>
#include <QTimer>

#include <algorithm>

namespace {
const QString kAtivo = QStringLiteral("Ativo");
const QString kInativo = QStringLiteral("Inativo");
const QString kModificado = QStringLiteral("Modificado");
const QString kNaoModificado = QStringLiteral("Não Modificado");
} // namespace

// A null common makes the list create and own one; m_processCommon then points at whichever is
// used.
TMemProcMan::TMemProcMan(TProcGridModel *grid, TMemProcessCommon *common, QObject *parent)
    : QObject(parent), m_grid(grid) {
    if (!common)
        m_ownCommon = std::make_unique<TMemProcessCommon>();
    m_processCommon = common ? common : m_ownCommon.get();
    setMemAcu(-1);
    setMemByPid(-1);
}

TMemProcMan::TMemProcMan(TProcGridModel *grid, std::unique_ptr<TMemProcessCommon> ownCommon,
                         QObject *parent)
    : QObject(parent), m_ownCommon(std::move(ownCommon)), m_grid(grid) {
    m_processCommon = m_ownCommon.get();
    setMemAcu(-1);
    setMemByPid(-1);
}

TMemProcMan::~TMemProcMan() = default;

void TMemProcMan::setMemAcu(qint64 value) {
    // The text is made at once, so memAcuStr matches memAcu.
    m_memAcu = value == -1 ? 0 : value;
    m_memAcuStr = formatSize(m_memAcu);
}

void TMemProcMan::setMemByPid(qint64 value) {
    // Accumulates: after -1, calls with 100 and then 50 leave 150.
    if (value == -1)
        m_memByPid = 0;
    else
        m_memByPid += value;
    m_memByPidStr = formatSize(m_memByPid);
}

// ---- finding ------------------------------------------------------------------------------

int TMemProcMan::select(int index) {
    m_index = index;
    // A non-negative index is not range-checked here; findByLine checks its line, and the other
    // callers pass indices of existing entries.
    m_procAtu = index >= 0 ? m_procs[index].get() : nullptr;
    return index;
}

int TMemProcMan::findByLine(int line) {
    return select(line >= 0 && line < count() ? line : -1);
}

int TMemProcMan::findByProcPid(long procPid) {
    for (int i = 0; i < count(); ++i)
        if (m_procs[i]->m_processPid == procPid)
            return select(i);
    return select(-1);
}

int TMemProcMan::findByProcName(const QString &procName) {
    for (int i = 0; i < count(); ++i)
        if (m_procs[i]->m_processName == procName)
            return select(i);
    return select(-1);
}

int TMemProcMan::findByExeName(const QString &fullExeName) {
    for (int i = 0; i < count(); ++i)
        if (m_procs[i]->fullExeName() == fullExeName)
            return select(i);
    return select(-1);
}

int TMemProcMan::findByPath(const QString &folder, const QString &exeName) {
    // Both sides are built the same way, the folder through withTrailingSeparator and then the
    // file name.
    const QString wanted = withTrailingSeparator(folder) + exeName;
    for (int i = 0; i < count(); ++i)
        if (withTrailingSeparator(m_procs[i]->m_processPath) + m_procs[i]->m_exeName == wanted)
            return select(i);
    return select(-1);
}

const TMemProcess *TMemProcMan::entryByExeName(const QString &fullExeName) const {
    for (const auto &entry : m_procs)
        if (entry->fullExeName() == fullExeName)
            return entry.get();
    return nullptr;
}

const TMemProcess *TMemProcMan::entryByPid(long pid) const {
    for (const auto &entry : m_procs)
        if (entry->m_processPid == pid)
            return entry.get();
    return nullptr;
}

// Sums every entry's m_memAcu, alive or not.
qint64 TMemProcMan::getMemTotal() const {
    qint64 sum = 0;
    for (const auto &entry : m_procs)
        sum += entry->m_memAcu;
    return sum;
}

// Only the entries change; the grid cells keep their texts until setInatives rewrites them.
void TMemProcMan::zera() {
    for (const auto &entry : m_procs) {
        entry->m_ativo = false;
        entry->m_modified = false;
    }
}

// Clearing the current entry as well keeps m_procAtu from pointing into freed entries.
void TMemProcMan::clear() {
    m_procs.clear();
    select(-1);
}

// ---- PID list -----------------------------------------------------------------------------

bool TMemProcMan::inPidList(const QString &title, const TMemProcess &entry) {
    // Field 2 of a PID-list item is its title, as pidListItem builds it.
    for (const QString &item : entry.m_listPid)
        if (itemField(item, 2) == title)
            return true;
    return false;
}

void TMemProcMan::pidListClean(TMemProcess &entry) {
    QStringList &items = entry.m_listPid;
    // The last item has nothing after it and is not examined.
    for (int i = 0; i < items.size() - 1; ++i) {
        // Field 1 is the memory, so an item recorded with 0 bytes is dropped.
        if (itemField(items[i], 1) == QStringLiteral("0")) {
            items.removeAt(i); // the item moving into its place is not examined in this walk
            continue;
        }
        const QString title = itemField(items[i], 2);
        // Walking down from the end means removeAt shifts only items already passed. Later
        // duplicates of a title go and the first stays, so items (5, A), (7, B), (3, A) become (5,
        // A), (7, B).
        for (int j = items.size() - 1; j > i; --j)
            if (itemField(items[j], 2) == title)
                items.removeAt(j);
    }
}

void TMemProcMan::clearMemAux(TMemProcess &entry) const {
    // Backwards, so removing item i does not move an unvisited item into its place.
    for (int i = entry.m_listPid.size() - 1; i >= 0; --i) {
        const QString &item = entry.m_listPid[i];
        if (m_processCommon->titleOpen(itemField(item, 2)))
            continue;
        entry.m_memAcu -= itemField(item, 1).toLongLong();
        entry.m_listPid.removeAt(i);
    }
    // Set again so the entry's size text follows the reduced total.
    entry.setMemAcu(entry.m_memAcu);
}

// ---- adding -------------------------------------------------------------------------------

void TMemProcMan::addChilds(TMemProcess &sample) {
    // Samples not marked alive keep their own memory, without children.
    if (!sample.m_ativo)
        return;
    m_processCommon->getChilds(sample);
    // The lowest and highest follow the program's whole figure.
    sample.setMemAtu(sample.m_memAtu);
}

void TMemProcMan::add(TMemProcess sample) {
    if (!m_ativo)
        return;
    // Children first: the entry takes the sample's memory with its children's.
    addChilds(sample);
    // A window whose process is unknown shares no program or pid with the others: it is its own
    // entry, by its title.
    const bool known = sample.m_processPid > 0;
    // Matching order: same program file, then same pid, then a new entry when no entry has this
    // title, else the entry with this title. Pids of 0 or below skip the first two tests.
    if (known && findByPath(sample.m_processPath, sample.m_exeName) >= 0)
        update(tsByPath, sample);
    else if (known && findByProcPid(sample.m_processPid) >= 0)
        update(tsByPid, sample);
    else if (findByProcName(sample.m_processName) < 0) {
        // A new empty entry becomes current so that update copies the sample into it.
        m_procs.push_back(std::make_unique<TMemProcess>());
        select(count() - 1);
        update(tsBasic, sample);
    } else
        update(tsByProcName, sample);
}

// An alive entry replaces the shared total with its memory (-1 would give 0); a dead one has its
// memory taken off.
void TMemProcMan::setTotalBy(bool alive, qint64 memory) {
    if (alive)
        m_processCommon->setMemTotal(memory);
    else
        m_processCommon->m_memTotal -= memory;
}

void TMemProcMan::update(TSearchBy by, TMemProcess &sample) {
    // Counted even when no entry is current; m_count feeds the start-up progress.
    ++m_processCommon->m_count;
    if (!m_procAtu)
        return;
    // A new entry takes the sample whole, marked modified and holding its own index.
    if (by == tsBasic) {
        sample.m_modified = true;
        sample.m_isChild = false;
        m_processCommon->setMemTotal(sample.m_memAtu);
        sample.m_processIndex = m_index;
        *m_procAtu = sample;
        return;
    }
    // Recomputes the alive flags and counts before the entry's alive state is used below.
    setInatives();
    TMemProcess &entry = *m_procAtu;
    entry.m_isChild = false;
    // A title already in the PID list marks the entry unmodified; a new title adds an item with
    // the sample's accumulated memory.
    if (inPidList(sample.m_processName, entry)) {
        entry.m_modified = false;
    } else {
        entry.m_listPid.append(pidListItem(sample.m_memAcu, sample.m_processName));
        entry.m_modified = true;
    }
    setTotalBy(entry.m_ativo, sample.m_memAtu);
    pidListClean(entry);
    entry.setMemAtu(sample.m_memAtu);
    // Min and max only widen, so the entry keeps its extremes across samples.
    entry.setMemMin(sample.m_memMin);
    entry.setMemMax(sample.m_memMax);
    entry.m_processChildsList = sample.m_processChildsList;
    entry.m_processChilds = sample.m_processChilds;
    // Matched by title, the entry takes the sample's grid line, and the shared total changes only
    // while the entry is alive. Matched by path or pid, the total becomes the entry's current
    // memory.
    if (by == tsByProcName) {
        entry.m_processLine = sample.m_processLine;
        if (entry.m_ativo)
            m_processCommon->setMemTotal(sample.m_memAtu);
    } else {
        m_processCommon->m_memTotal = entry.m_memAtu;
    }
}

void TMemProcMan::followTitle(long pid, const QString &title) {
    // Nothing happens unless the pid is known and a window titled title is open.
    if (pid <= 0 || title.isEmpty() || !m_processCommon->titleOpen(title))
        return;
    const auto it = std::find_if(m_procs.begin(), m_procs.end(),
                                 [&](const auto &entry) { return entry->m_processPid == pid; });
    if (it == m_procs.end())
        return;
    TMemProcess &entry = **it;
    // An entry whose own title still has an open window keeps that title.
    if (entry.m_processName == title || m_processCommon->titleOpen(entry.m_processName))
        return;
    // The row is found by its title: it follows, or the next showing would add a second row.
    if (m_grid)
        for (int row = 1; row < m_grid->gridRowCount(); ++row)
            if (m_grid->cell(row, pgcProcName) == entry.m_processName) {
                m_grid->setCell(row, pgcProcName, title);
                break;
            }
    entry.m_processName = title;
}

// ---- the grid -----------------------------------------------------------------------------

void TMemProcMan::writeRow(int row, int firstColumn) {
    const TMemProcess &entry = *m_procAtu;
    // Indexed by column: cells[column] is written for each column from firstColumn to pgcIndex, so
    // the pgc column numbers must follow this order.
    const QString cells[] = {QStringLiteral("DQ"),
                             entry.m_processName,
                             entry.m_exeName,
                             entry.m_processPath,
                             QString::number(entry.m_processPid),
                             entry.m_processSizeAtu,
                             entry.m_processSizeMin,
                             entry.m_processSizeMax,
                             entry.m_memAcuStr,
                             QString::number(row)};
    for (int column = firstColumn; column <= pgcIndex; ++column)
        m_grid->setCell(row, column, cells[column]);
}

void TMemProcMan::notePidTitle(TMemProcess &entry, qint64 itemMemory, bool alive, bool addMemAcu) {
    // A title already listed only updates the total. A new one adds an item with itemMemory and
    // marks the entry modified; when addMemAcu is set, it also makes the entry's memory the list's
    // accumulated figure.
    if (inPidList(entry.m_processName, entry)) {
        setTotalBy(alive, entry.m_memAtu);
        entry.m_modified = false;
    } else {
        entry.m_listPid.append(pidListItem(itemMemory, entry.m_processName));
        entry.m_modified = true;
        if (addMemAcu)
            setMemAcu(entry.m_memAtu);
        setTotalBy(alive, entry.m_memAtu);
    }
}

void TMemProcMan::addInGrid() {
    if (!m_procAtu || !m_grid)
        return;
    TMemProcess &entry = *m_procAtu;
    // Rows are matched by title in pgcProcName from row 1 on; the first match wins.
    int row = -1;
    for (int r = 1; r < m_grid->gridRowCount(); ++r)
        if (m_grid->cell(r, pgcProcName) == entry.m_processName) {
            row = r;
            break;
        }
    const bool isNew = row < 0;
    qint64 itemMemory = 0;
    if (isNew) {
        // A title without a row takes the last row, kept empty as a spare, and gets every column
        // written, pgcWhatToDo included.
        row = m_grid->gridRowCount() - 1; // the spare row
        entry.m_processLine = row;
        entry.setMemAcu(entry.m_memAtu);
        writeRow(row, pgcWhatToDo);
        m_processCommon->m_memTotal += entry.m_memAcu;
        itemMemory = entry.m_memAcu;
    } else {
        // An existing row keeps the columns before pgcPid; only pid onwards is rewritten.
        writeRow(row, pgcPid);
        entry.m_processLine = row;
        // The running per-pid figure grows by the entry's memory at each showing.
        setMemByPid(entry.m_memAtu);
        setMemAcu(entry.m_memAtu);
        m_processCommon->m_memTotal += entry.m_memAcu;
        itemMemory = m_memAcu;
    }
    // Taken before setInatives and notePidTitle change m_modified, so the row shows the state the
    // entry had after add and update.
    const QString &modified = entry.m_modified ? kModificado : kNaoModificado;
    setInatives();
    notePidTitle(entry, itemMemory, entry.m_ativo, false);
    pidListClean(entry);
    // Keeps the alive word before " - " and replaces the modified part; for example "Ativo -
    // Modificado" becomes "Ativo - Não Modificado".
    const QString state = m_grid->cell(row, pgcAtivo).section(QStringLiteral(" - "), 0, 0);
    m_grid->setCell(row, pgcAtivo, state + QStringLiteral(" - ") + modified);
    // Adding a row whenever the last row was used keeps one spare row at the end for the next new
    // title.
    if (isNew || row == m_grid->gridRowCount() - 1)
        m_grid->addRow();
}

void TMemProcMan::setInatives() {
    // The counts restart on each call and stay 0 without a grid.
    m_countActive = 0;
    m_countInative = 0;
    if (!m_grid)
        return;
    QHash<long, TMemProcess *> byPid;
    QHash<QString, TMemProcess *> unknownByTitle; // entries without a process, one per window
    for (auto it = m_procs.rbegin(); it != m_procs.rend(); ++it) {
        byPid.insert((*it)->m_processPid, it->get()); // the first entry of a pid wins
        if ((*it)->m_processPid <= 0)
            unknownByTitle.insert((*it)->m_processName, it->get());
    }
    TMemProcessCommon &common = *m_processCommon;
    for (int row = 1; row < m_grid->gridRowCount(); ++row) {
        // Only rows written for a new entry have pgcWhatToDo set, so the spare row is skipped.
        if (m_grid->cell(row, pgcWhatToDo).isEmpty())
            continue;
        const long pid = m_grid->cell(row, pgcPid).toLong();
        TMemProcess *entry =
            pid > 0 ? byPid.value(pid) : unknownByTitle.value(m_grid->cell(row, pgcProcName));
        if (!entry)
            continue;
        // Alive when a window titled like the program's file is open, or when the entry's own
        // title is.
        const bool alive =
            common.processExists(entry->fullExeName()) || common.titleOpen(entry->m_processName);
        if (alive)
            notePidTitle(*entry, entry->m_memAcu, true, true);
        // The entry counts as alive when any listed title other than "G" has an open window.
        int open = 0;
        for (const QString &item : entry->m_listPid) {
            const QString title = itemField(item, 2);
            if (title != QStringLiteral("G") && common.titleOpen(title))
                ++open;
        }
        entry->m_ativo = open > 0;
        // Each row keeps the modified text its own showing gave it.
        const QString old = m_grid->cell(row, pgcAtivo);
        const qsizetype dash = old.indexOf(QStringLiteral(" - "));
        m_grid->setCell(row, pgcAtivo,
                        (entry->m_ativo ? kAtivo : kInativo) +
                            (dash >= 0 ? old.mid(dash) : QString()));
    }
    // The summary counts what the grid shows, row by row.
    for (int row = 1; row < m_grid->gridRowCount(); ++row) {
        // Counted from the cells, so rows whose entry was not found still count by their old
        // state.
        if (m_grid->cell(row, pgcWhatToDo).isEmpty())
            continue;
        const QString state = m_grid->cell(row, pgcAtivo).section(QStringLiteral(" - "), 0, 0);
        if (state == kAtivo)
            ++m_countActive;
        else if (state == kInativo)
            ++m_countInative;
    }
}

// ---- passes -------------------------------------------------------------------------------

bool TMemProcMan::startPass() {
    // One pass per list at a time; m_passRunning is cleared only by threadDone.
    if (m_passRunning)
        return false;
    m_passRunning = true;
    // m_threadsAll counts the passes of every list sharing this common object.
    ++m_processCommon->m_threadsAll;
    auto *pass = new TThreadProcMan(*this);
    // Queued, so the timer that started it returns first; the pass never re-enters itself.
    QTimer::singleShot(0, pass, [pass] {
        pass->execute();
        pass->deleteLater();
    });
    return true;
}

void TMemProcMan::threadDone(const TPassFigures &figures) {
    // Undoes startPass's counters, then hands the figures to listeners.
    --m_processCommon->m_threadsAll;
    m_passRunning = false;
    emit passFinished(figures);
}
