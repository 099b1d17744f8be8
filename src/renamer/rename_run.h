#pragma once

// Applying a plan on a worker, its journal, its report and its undo.
//
// The journal is a text file: the whole plan (entries and steps), written and synced before the
// first step, then one record per finished step, written at once and synced at least every
// second. From it alone come the report of a batch and its undo, also after a crash.

#include "platform/file_ops.h"
#include "renamer/rename_plan.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QThread;
class TJournalWriter;

enum class TStepState { NotAttempted, Done, Failed, Reverted };

struct TStepResult {
    TStepState state = TStepState::NotAttempted;
    QString reason;                        // the system's text of a failure
    norva::platform::TFileIdentity made;   // a copy: the file we made
    norva::platform::TTrashedFile trashed; // a trash step: where the file went
};

struct TRenameJournal {
    TRenamePlan plan;
    std::vector<TStepResult> results;
    bool recorded(std::size_t step) const { return recordedSteps.count(step) > 0; }
    std::set<std::size_t> recordedSteps;
    bool ended = false;  // the run finished (or stopped) and said so
    bool undone = false; // an undo already ran
};

// False when path cannot be read or holds no journal.
bool readRenameJournal(const QString &path, TRenameJournal &journal, QString *error);

enum class TEntryStatus { Done, Refused, Failed, NotAttempted, Unchanged };

struct TReportLine {
    TRenameEntry entry;
    TEntryStatus status = TEntryStatus::NotAttempted;
    QString reason;
};

struct TRenameReport {
    std::vector<TReportLine> lines;
    int done = 0, refused = 0, failed = 0, notAttempted = 0, unchanged = 0;
    // "Feitos: N, recusados: N, falharam: N, não tentados: N" and a line per row not done.
    QString text() const;
};

TRenameReport reportOf(const TRenameJournal &journal);
// The grid rows that stay after processing: refused, failed and not attempted ones.
QSet<int> rowsToKeep(const TRenameReport &report);

struct TUndoResult {
    bool nothingToDo = false; // already undone, or nothing was done
    int reversed = 0;
    QStringList failures; // "path: reason" of each step that could not be put back
    QStringList left;     // steps a crash left unrecorded that cannot be judged safely
};

// Reverses the done steps of the journal at path, newest first, never replacing: a copy is
// removed only while it is still the file that was made, trashed files come back, folders made
// for the batch go when empty. Steps a crash left unrecorded are judged from the file system.
// Marks the journal undone, so a second undo does nothing.
TUndoResult undoRenameJournal(const QString &path, QString *error);

// Where batches keep their journals (appDataFolder + "/Renomeador"); the last kKeptJournals stay.
inline constexpr int kKeptJournals = 20;
QString renameJournalFolder(const QString &appDataFolder);
// A new journal's path in folder (made when missing); the oldest beyond the kept ones go.
QString newRenameJournal(const QString &folder);
// The newest journal in folder; empty when there is none.
QString lastRenameJournal(const QString &folder);

class TRenameRun : public QObject {
    Q_OBJECT

public:
    explicit TRenameRun(QObject *parent = nullptr);
    ~TRenameRun() override;

    // Writes and syncs the journal, then applies the accepted steps on a worker. False (nothing
    // touched) when a batch is running or the journal cannot be written. A plan passed as an
    // rvalue is taken over, not copied (a batch of 100,000 rows).
    bool start(TRenamePlan plan, const QString &journalFile, QString *error = nullptr);
    // The same on the calling thread (the command line).
    bool runHere(TRenamePlan plan, const QString &journalFile, QString *error = nullptr);
    // Stops after the current step, or after the current cycle through a temporary name.
    void stop() { m_stop = true; }
    bool isRunning() const { return m_running; }
    // Waits for the worker; false when it is still running after ms.
    bool wait(int ms);

    // The report of the last batch (read back from its journal).
    TRenameReport report() const { return m_report; }
    QString journalFile() const { return m_journalFile; }

    // Called on the worker before each step (tests make the disk change between plan and
    // apply through it).
    void setBeforeStep(std::function<void(int step)> hook) { m_beforeStep = std::move(hook); }

signals:
    void progress(int done, int total);
    void finished();

private:
    bool prepare(TRenamePlan &plan, const QString &journalFile, QString *error);
    void work(TJournalWriter &writer);
    void finish();

    TRenamePlan m_plan;
    QString m_journalFile;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::function<void(int)> m_beforeStep;
    TRenameReport m_report;
};
