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

TMemProcMan::TMemProcMan(TProcGridModel *aGrid, TMemProcessCommon *aCommon, QObject *aParent)
    : QObject(aParent), FGrid(aGrid) {
    if (!aCommon)
        FOwnCommon = std::make_unique<TMemProcessCommon>();
    FProcessCommon = aCommon ? aCommon : FOwnCommon.get();
    setMemAcu(-1);
    setMemByPid(-1);
}

TMemProcMan::TMemProcMan(TProcGridModel *aGrid, std::unique_ptr<TMemProcessCommon> aOwnCommon,
                         QObject *aParent)
    : QObject(aParent), FOwnCommon(std::move(aOwnCommon)), FGrid(aGrid) {
    FProcessCommon = FOwnCommon.get();
    setMemAcu(-1);
    setMemByPid(-1);
}

TMemProcMan::~TMemProcMan() = default;

void TMemProcMan::setMemAcu(qint64 aValue) {
    FMemAcu = aValue == -1 ? 0 : aValue;
    FMemAcuStr = FormatSize(FMemAcu);
}

void TMemProcMan::setMemByPid(qint64 aValue) {
    if (aValue == -1)
        FMemByPid = 0;
    else
        FMemByPid += aValue;
    FMemByPidStr = FormatSize(FMemByPid);
}

// ---- finding ------------------------------------------------------------------------------

int TMemProcMan::select(int aIndex) {
    FIndex = aIndex;
    FProcAtu = aIndex >= 0 ? FProcs[aIndex].get() : nullptr;
    return aIndex;
}

int TMemProcMan::findByLine(int aLine) {
    return select(aLine >= 0 && aLine < p_Count() ? aLine : -1);
}

int TMemProcMan::findByProcPid(long aProcPid) {
    for (int i = 0; i < p_Count(); ++i)
        if (FProcs[i]->FProcessPid == aProcPid)
            return select(i);
    return select(-1);
}

int TMemProcMan::findByProcName(const QString &aProcName) {
    for (int i = 0; i < p_Count(); ++i)
        if (FProcs[i]->FProcessName == aProcName)
            return select(i);
    return select(-1);
}

int TMemProcMan::findByExeName(const QString &aFullExeName) {
    for (int i = 0; i < p_Count(); ++i)
        if (FProcs[i]->FullExeName() == aFullExeName)
            return select(i);
    return select(-1);
}

int TMemProcMan::findByPath(const QString &aFolder, const QString &aExeName) {
    const QString wanted = WithTrailingSeparator(aFolder) + aExeName;
    for (int i = 0; i < p_Count(); ++i)
        if (WithTrailingSeparator(FProcs[i]->FProcessPath) + FProcs[i]->FExeName == wanted)
            return select(i);
    return select(-1);
}

const TMemProcess *TMemProcMan::entryByExeName(const QString &aFullExeName) const {
    for (const auto &entry : FProcs)
        if (entry->FullExeName() == aFullExeName)
            return entry.get();
    return nullptr;
}

const TMemProcess *TMemProcMan::entryByPid(long aPid) const {
    for (const auto &entry : FProcs)
        if (entry->FProcessPid == aPid)
            return entry.get();
    return nullptr;
}

qint64 TMemProcMan::GetMemTotal() const {
    qint64 sum = 0;
    for (const auto &entry : FProcs)
        sum += entry->FMemAcu;
    return sum;
}

void TMemProcMan::Zera() {
    for (const auto &entry : FProcs) {
        entry->FAtivo = false;
        entry->FModified = false;
    }
}

void TMemProcMan::Clear() {
    FProcs.clear();
    select(-1);
}

// ---- PID list -----------------------------------------------------------------------------

bool TMemProcMan::inPidList(const QString &aTitle, const TMemProcess &aEntry) {
    for (const QString &item : aEntry.FListPid)
        if (ItemField(item, 2) == aTitle)
            return true;
    return false;
}

void TMemProcMan::pidListClean(TMemProcess &aEntry) {
    QStringList &items = aEntry.FListPid;
    // The last item has nothing after it and is not examined.
    for (int i = 0; i < items.size() - 1; ++i) {
        if (ItemField(items[i], 1) == QStringLiteral("0")) {
            items.removeAt(i); // the item moving into its place is not examined in this walk
            continue;
        }
        const QString title = ItemField(items[i], 2);
        for (int j = items.size() - 1; j > i; --j)
            if (ItemField(items[j], 2) == title)
                items.removeAt(j);
    }
}

void TMemProcMan::ClearMemAux(TMemProcess &aEntry) const {
    for (int i = aEntry.FListPid.size() - 1; i >= 0; --i) {
        const QString &item = aEntry.FListPid[i];
        if (FProcessCommon->TitleOpen(ItemField(item, 2)))
            continue;
        aEntry.FMemAcu -= ItemField(item, 1).toLongLong();
        aEntry.FListPid.removeAt(i);
    }
    aEntry.setMemAcu(aEntry.FMemAcu);
}

// ---- adding -------------------------------------------------------------------------------

void TMemProcMan::addChilds(TMemProcess &aSample) {
    if (!aSample.FAtivo)
        return;
    FProcessCommon->getChilds(aSample);
    // The lowest and highest follow the program's whole figure.
    aSample.setMemAtu(aSample.FMemAtu);
}

void TMemProcMan::add(TMemProcess aSample) {
    if (!FAtivo)
        return;
    // Children first: the entry takes the sample's memory with its children's.
    addChilds(aSample);
    // A window whose process is unknown shares no program or pid with the others: it is its own
    // entry, by its title.
    const bool known = aSample.FProcessPid > 0;
    if (known && findByPath(aSample.FProcessPath, aSample.FExeName) >= 0)
        update(tsByPath, aSample);
    else if (known && findByProcPid(aSample.FProcessPid) >= 0)
        update(tsByPid, aSample);
    else if (findByProcName(aSample.FProcessName) < 0) {
        FProcs.push_back(std::make_unique<TMemProcess>());
        select(p_Count() - 1);
        update(tsBasic, aSample);
    } else
        update(tsByProcName, aSample);
}

void TMemProcMan::setTotalBy(bool aAlive, qint64 aMemory) {
    if (aAlive)
        FProcessCommon->setMemTotal(aMemory);
    else
        FProcessCommon->FMemTotal -= aMemory;
}

void TMemProcMan::update(TSearchBy aBy, TMemProcess &aSample) {
    ++FProcessCommon->FCount;
    if (!FProcAtu)
        return;
    if (aBy == tsBasic) {
        aSample.FModified = true;
        aSample.FIsChild = false;
        FProcessCommon->setMemTotal(aSample.FMemAtu);
        aSample.FProcessIndex = FIndex;
        *FProcAtu = aSample;
        return;
    }
    setInatives();
    TMemProcess &entry = *FProcAtu;
    entry.FIsChild = false;
    if (inPidList(aSample.FProcessName, entry)) {
        entry.FModified = false;
    } else {
        entry.FListPid.append(PidListItem(aSample.FMemAcu, aSample.FProcessName));
        entry.FModified = true;
    }
    setTotalBy(entry.FAtivo, aSample.FMemAtu);
    pidListClean(entry);
    entry.setMemAtu(aSample.FMemAtu);
    entry.setMemMin(aSample.FMemMin);
    entry.setMemMax(aSample.FMemMax);
    entry.FProcessChildsList = aSample.FProcessChildsList;
    entry.FProcessChilds = aSample.FProcessChilds;
    if (aBy == tsByProcName) {
        entry.FProcessLine = aSample.FProcessLine;
        if (entry.FAtivo)
            FProcessCommon->setMemTotal(aSample.FMemAtu);
    } else {
        FProcessCommon->FMemTotal = entry.FMemAtu;
    }
}

void TMemProcMan::followTitle(long aPid, const QString &aTitle) {
    if (aPid <= 0 || aTitle.isEmpty() || !FProcessCommon->TitleOpen(aTitle))
        return;
    const auto it = std::find_if(FProcs.begin(), FProcs.end(),
                                 [&](const auto &entry) { return entry->FProcessPid == aPid; });
    if (it == FProcs.end())
        return;
    TMemProcess &entry = **it;
    if (entry.FProcessName == aTitle || FProcessCommon->TitleOpen(entry.FProcessName))
        return;
    // The row is found by its title: it follows, or the next showing would add a second row.
    if (FGrid)
        for (int row = 1; row < FGrid->RowCount(); ++row)
            if (FGrid->Cell(row, pgcProcName) == entry.FProcessName) {
                FGrid->SetCell(row, pgcProcName, aTitle);
                break;
            }
    entry.FProcessName = aTitle;
}

// ---- the grid -----------------------------------------------------------------------------

void TMemProcMan::writeRow(int aRow, int aFirstColumn) {
    const TMemProcess &entry = *FProcAtu;
    const QString cells[] = {QStringLiteral("DQ"),
                             entry.FProcessName,
                             entry.FExeName,
                             entry.FProcessPath,
                             QString::number(entry.FProcessPid),
                             entry.FProcessSizeAtu,
                             entry.FProcessSizeMin,
                             entry.FProcessSizeMax,
                             entry.FMemAcuStr,
                             QString::number(aRow)};
    for (int column = aFirstColumn; column <= pgcIndex; ++column)
        FGrid->SetCell(aRow, column, cells[column]);
}

void TMemProcMan::notePidTitle(TMemProcess &aEntry, qint64 aItemMemory, bool aAlive,
                               bool aAddMemAcu) {
    if (inPidList(aEntry.FProcessName, aEntry)) {
        setTotalBy(aAlive, aEntry.FMemAtu);
        aEntry.FModified = false;
    } else {
        aEntry.FListPid.append(PidListItem(aItemMemory, aEntry.FProcessName));
        aEntry.FModified = true;
        if (aAddMemAcu)
            setMemAcu(aEntry.FMemAtu);
        setTotalBy(aAlive, aEntry.FMemAtu);
    }
}

void TMemProcMan::addInGrid() {
    if (!FProcAtu || !FGrid)
        return;
    TMemProcess &entry = *FProcAtu;
    int row = -1;
    for (int r = 1; r < FGrid->RowCount(); ++r)
        if (FGrid->Cell(r, pgcProcName) == entry.FProcessName) {
            row = r;
            break;
        }
    const bool isNew = row < 0;
    qint64 itemMemory = 0;
    if (isNew) {
        row = FGrid->RowCount() - 1; // the spare row
        entry.FProcessLine = row;
        entry.setMemAcu(entry.FMemAtu);
        writeRow(row, pgcWhatToDo);
        FProcessCommon->FMemTotal += entry.FMemAcu;
        itemMemory = entry.FMemAcu;
    } else {
        writeRow(row, pgcPid);
        entry.FProcessLine = row;
        setMemByPid(entry.FMemAtu);
        setMemAcu(entry.FMemAtu);
        FProcessCommon->FMemTotal += entry.FMemAcu;
        itemMemory = FMemAcu;
    }
    const QString &modified = entry.FModified ? kModificado : kNaoModificado;
    setInatives();
    notePidTitle(entry, itemMemory, entry.FAtivo, false);
    pidListClean(entry);
    const QString state = FGrid->Cell(row, pgcAtivo).section(QStringLiteral(" - "), 0, 0);
    FGrid->SetCell(row, pgcAtivo, state + QStringLiteral(" - ") + modified);
    if (isNew || row == FGrid->RowCount() - 1)
        FGrid->AddRow();
}

void TMemProcMan::setInatives() {
    FCountActive = 0;
    FCountInative = 0;
    if (!FGrid)
        return;
    QHash<long, TMemProcess *> byPid;
    QHash<QString, TMemProcess *> unknownByTitle; // entries without a process, one per window
    for (auto it = FProcs.rbegin(); it != FProcs.rend(); ++it) {
        byPid.insert((*it)->FProcessPid, it->get()); // the first entry of a pid wins
        if ((*it)->FProcessPid <= 0)
            unknownByTitle.insert((*it)->FProcessName, it->get());
    }
    TMemProcessCommon &common = *FProcessCommon;
    for (int row = 1; row < FGrid->RowCount(); ++row) {
        if (FGrid->Cell(row, pgcWhatToDo).isEmpty())
            continue;
        const long pid = FGrid->Cell(row, pgcPid).toLong();
        TMemProcess *entry = pid > 0 ? byPid.value(pid)
                                     : unknownByTitle.value(FGrid->Cell(row, pgcProcName));
        if (!entry)
            continue;
        const bool alive = common.ProcessExists(entry->FullExeName()) ||
                           common.TitleOpen(entry->FProcessName);
        if (alive)
            notePidTitle(*entry, entry->FMemAcu, true, true);
        int open = 0;
        for (const QString &item : entry->FListPid) {
            const QString title = ItemField(item, 2);
            if (title != QStringLiteral("G") && common.TitleOpen(title))
                ++open;
        }
        entry->FAtivo = open > 0;
        // Each row keeps the modified text its own showing gave it.
        const QString old = FGrid->Cell(row, pgcAtivo);
        const qsizetype dash = old.indexOf(QStringLiteral(" - "));
        FGrid->SetCell(row, pgcAtivo,
                       (entry->FAtivo ? kAtivo : kInativo) + (dash >= 0 ? old.mid(dash) : QString()));
    }
    // The summary counts what the grid shows, row by row.
    for (int row = 1; row < FGrid->RowCount(); ++row) {
        if (FGrid->Cell(row, pgcWhatToDo).isEmpty())
            continue;
        const QString state = FGrid->Cell(row, pgcAtivo).section(QStringLiteral(" - "), 0, 0);
        if (state == kAtivo)
            ++FCountActive;
        else if (state == kInativo)
            ++FCountInative;
    }
}

// ---- passes -------------------------------------------------------------------------------

bool TMemProcMan::StartPass() {
    if (FPassRunning)
        return false;
    FPassRunning = true;
    ++FProcessCommon->FThreadsAll;
    auto *pass = new TThreadProcMan(*this);
    // Queued, so the timer that started it returns first; the pass never re-enters itself.
    QTimer::singleShot(0, pass, [pass] {
        pass->Execute();
        pass->deleteLater();
    });
    return true;
}

void TMemProcMan::ThreadDone(const TPassFigures &aFigures) {
    --FProcessCommon->FThreadsAll;
    FPassRunning = false;
    emit passFinished(aFigures);
}
