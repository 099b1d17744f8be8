#pragma once

#include "process/mem_proc_common.h"
#include "process/mem_process.h"

#include <QObject>

#include <memory>
#include <vector>

class TProcGridModel;

// What a pass leaves for the labels and the chart.
struct TPassFigures {
    bool isMain = false;
    qint64 maxMemByPid = 0; // "Memória total por PID"
    qint64 maxMemAcu = 0;   // "Memória acumulada" (mark)
    int countActive = 0;
    int countInative = 0;
    qint64 aliveTotal = 0;  // current memory of the programs still alive
};

// One monitor list (the main list or a mark) and the grid it shows in. UI thread only.
class TMemProcMan : public QObject {
    Q_OBJECT
public:
    // aCommon: shared, not owned (the main list); null makes the list own one (a mark).
    TMemProcMan(TProcGridModel *aGrid, TMemProcessCommon *aCommon = nullptr,
                QObject *aParent = nullptr);
    // A list that owns its common object (a mark over given processes and windows).
    TMemProcMan(TProcGridModel *aGrid, std::unique_ptr<TMemProcessCommon> aOwnCommon,
                QObject *aParent = nullptr);
    ~TMemProcMan() override;

    bool p_isBlocked() const { return FIsBlocked; }
    void setBlocked(bool aValue) { FIsBlocked = aValue; }
    bool p_ismain() const { return FIsMain; }
    void setIsMain(bool aValue) { FIsMain = aValue; }
    bool p_Ativo() const { return FAtivo; }
    void setAtivo(bool aValue) { FAtivo = aValue; }
    int p_CountAtivos() const { return FCountActive; }
    int p_CountInative() const { return FCountInative; }
    const std::vector<std::unique_ptr<TMemProcess>> &p_Procs() const { return FProcs; }
    int p_Count() const { return int(FProcs.size()); }
    TMemProcess *p_ProcAtu() const { return FProcAtu; }
    int p_Index() const { return FIndex; }
    TProcGridModel *p_Grid() const { return FGrid; }
    TMemProcessCommon &p_Commont() const { return *FProcessCommon; }
    qint64 p_MemAcu() const { return FMemAcu; }
    const QString &p_MemAcuStr() const { return FMemAcuStr; }
    qint64 p_MemByPid() const { return FMemByPid; }
    const QString &p_MemByPidStr() const { return FMemByPidStr; }
    // -1 gives 0.
    void setMemAcu(qint64 aValue);
    // -1 gives 0; any other value is added.
    void setMemByPid(qint64 aValue);

    // Matches a sample to an entry (by program, by pid, else a new entry unless its title is
    // known) and updates it.
    void add(TMemProcess aSample);
    void update(TSearchBy aBy, TMemProcess &aSample);
    void addChilds(TMemProcess &aSample);
    // The first entry of process aPid takes the title aTitle, with its grid row, when its own
    // title has no open window any more and a window titled aTitle is open.
    void followTitle(long aPid, const QString &aTitle);
    // Shows the current entry in its grid row (a new row when its title has none).
    void addInGrid();
    // Judges every row alive or not and counts them.
    void setInatives();

    // Each makes the entry found current (none and -1 when not found) and returns its index.
    int findByLine(int aLine);
    int findByProcPid(long aProcPid);
    int findByProcName(const QString &aProcName);
    int findByExeName(const QString &aFullExeName);
    // The entry with this folder + file name, without changing the current one.
    const TMemProcess *entryByExeName(const QString &aFullExeName) const;
    const TMemProcess *entryByPid(long aPid) const;

    qint64 GetMemTotal() const;
    void Zera();
    void Clear();

    // PID-list rules.
    static bool inPidList(const QString &aTitle, const TMemProcess &aEntry);
    static void pidListClean(TMemProcess &aEntry);
    // Drops the items whose window has gone and takes their memory off the entry's total.
    void ClearMemAux(TMemProcess &aEntry) const;

    // Starts a pass unless one is running; it runs from the event loop. False when one runs.
    bool StartPass();
    bool p_PassRunning() const { return FPassRunning; }
    // The end of a pass.
    void ThreadDone(const TPassFigures &aFigures);

signals:
    void passFinished(const TPassFigures &aFigures);

private:
    int findByPath(const QString &aFolder, const QString &aExeName);
    int select(int aIndex);
    void setTotalBy(bool aAlive, qint64 aMemory);
    void writeRow(int aRow, int aFirstColumn);
    void notePidTitle(TMemProcess &aEntry, qint64 aItemMemory, bool aAlive, bool aAddMemAcu);

    std::vector<std::unique_ptr<TMemProcess>> FProcs;
    TMemProcess *FProcAtu = nullptr;
    int FIndex = -1;
    std::unique_ptr<TMemProcessCommon> FOwnCommon;
    TMemProcessCommon *FProcessCommon = nullptr;
    TProcGridModel *FGrid = nullptr;
    bool FAtivo = false;
    int FCountInative = 0;
    int FCountActive = 0;
    qint64 FMemAcu = 0;
    QString FMemAcuStr;
    qint64 FMemByPid = 0;
    QString FMemByPidStr;
    bool FIsMain = false;
    bool FIsBlocked = false;
    bool FPassRunning = false;
};

Q_DECLARE_METATYPE(TPassFigures)
