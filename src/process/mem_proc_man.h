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
    qint64 aliveTotal = 0; // current memory of the programs still alive
};

// One monitor list (the main list or a mark) and the grid it shows in. UI thread only.
class TMemProcMan : public QObject {
    Q_OBJECT
public:
    // common: shared, not owned (the main list); null makes the list own one (a mark).
    TMemProcMan(TProcGridModel *grid, TMemProcessCommon *common = nullptr,
                QObject *parent = nullptr);
    // A list that owns its common object (a mark over given processes and windows).
    TMemProcMan(TProcGridModel *grid, std::unique_ptr<TMemProcessCommon> ownCommon,
                QObject *parent = nullptr);
    ~TMemProcMan() override;

    bool isBlocked() const { return m_isBlocked; }
    void setBlocked(bool value) { m_isBlocked = value; }
    bool ismain() const { return m_isMain; }
    void setIsMain(bool value) { m_isMain = value; }
    bool ativo() const { return m_ativo; }
    void setAtivo(bool value) { m_ativo = value; }
    int countAtivos() const { return m_countActive; }
    int countInative() const { return m_countInative; }
    const std::vector<std::unique_ptr<TMemProcess>> &procs() const { return m_procs; }
    int count() const { return int(m_procs.size()); }
    TMemProcess *procAtu() const { return m_procAtu; }
    int index() const { return m_index; }
    TProcGridModel *grid() const { return m_grid; }
    TMemProcessCommon &commont() const { return *m_processCommon; }
    qint64 memAcu() const { return m_memAcu; }
    const QString &memAcuStr() const { return m_memAcuStr; }
    qint64 memByPid() const { return m_memByPid; }
    const QString &memByPidStr() const { return m_memByPidStr; }
    // -1 gives 0.
    void setMemAcu(qint64 value);
    // -1 gives 0; any other value is added.
    void setMemByPid(qint64 value);

    // Matches a sample to an entry (by program, by pid, else a new entry unless its title is
    // known) and updates it.
    void add(TMemProcess sample);
    void update(TSearchBy by, TMemProcess &sample);
    void addChilds(TMemProcess &sample);
    // The first entry of process pid takes the title title, with its grid row, when its own
    // title has no open window any more and a window titled title is open.
    void followTitle(long pid, const QString &title);
    // Shows the current entry in its grid row (a new row when its title has none).
    void addInGrid();
    // Judges every row alive or not and counts them.
    void setInatives();

    // Each makes the entry found current (none and -1 when not found) and returns its index.
    int findByLine(int line);
    int findByProcPid(long procPid);
    int findByProcName(const QString &procName);
    int findByExeName(const QString &fullExeName);
    // The entry with this folder + file name, without changing the current one.
    const TMemProcess *entryByExeName(const QString &fullExeName) const;
    const TMemProcess *entryByPid(long pid) const;

    qint64 getMemTotal() const;
    void zera();
    void clear();

    // PID-list rules.
    static bool inPidList(const QString &title, const TMemProcess &entry);
    static void pidListClean(TMemProcess &entry);
    // Drops the items whose window has gone and takes their memory off the entry's total.
    void clearMemAux(TMemProcess &entry) const;

    // Starts a pass unless one is running; it runs from the event loop. False when one runs.
    bool startPass();
    bool passRunning() const { return m_passRunning; }
    // The end of a pass.
    void threadDone(const TPassFigures &figures);

signals:
    void passFinished(const TPassFigures &figures);

private:
    int findByPath(const QString &folder, const QString &exeName);
    int select(int index);
    void setTotalBy(bool alive, qint64 memory);
    void writeRow(int row, int firstColumn);
    void notePidTitle(TMemProcess &entry, qint64 itemMemory, bool alive, bool addMemAcu);

    std::vector<std::unique_ptr<TMemProcess>> m_procs;
    TMemProcess *m_procAtu = nullptr;
    int m_index = -1;
    std::unique_ptr<TMemProcessCommon> m_ownCommon;
    TMemProcessCommon *m_processCommon = nullptr;
    TProcGridModel *m_grid = nullptr;
    bool m_ativo = false;
    int m_countInative = 0;
    int m_countActive = 0;
    qint64 m_memAcu = 0;
    QString m_memAcuStr;
    qint64 m_memByPid = 0;
    QString m_memByPidStr;
    bool m_isMain = false;
    bool m_isBlocked = false;
    bool m_passRunning = false;
};

Q_DECLARE_METATYPE(TPassFigures)
