/*
 * Carries out a plan on a worker thread and keeps a journal of it, then reads that journal back to
 * report on the run or undo it. start writes and syncs the whole plan (entry, step and plan lines)
 * before any step runs. work then appends done, failed or reverted records through TJournalWriter,
 * and "end" when the loop is over; undo appends "undone". reportOf turns a journal's plan and
 * results into one status per entry. undoRenameJournal reverses done steps newest first; after a
 * crash it looks at the disk to find how many unrecorded steps ran. A TRenameRun admits one run at
 * a time: prepare claims m_running, and finish releases it when the thread ends.
 */
#include "renamer/rename_run.h"

#include "platform/folder_reader.h"
#include "renamer/work_file.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <charconv>
#include <cstdio>
#include <cstring>

using namespace norva::platform;

namespace {

// The first line of every journal; readRenameJournal rejects a file whose first line differs.
const QByteArray kMagic("norva-rename-journal\t1");

// escapeBytes output is read back by unescapeBytes in readRenameJournal.
QByteArray field(const QByteArray &bytes) {
    return escapeBytes(bytes);
}

std::string path(const QByteArray &bytes) {
    return bytes.toStdString();
}

} // namespace

// The journal's file: records gather in memory and reach the disk (written and synced) at least
// every second, so a batch of small steps does not pay a write per step.
class TJournalWriter {
public:
    // Truncates any earlier content; Unbuffered sends each write straight to the file, and
    // syncFile on its handle follows.
    bool open(const QString &file) {
        m_file.setFileName(file);
        return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }
    // Used by undo to add its "undone" line to an existing journal.
    bool appendTo(const QString &file) {
        m_file.setFileName(file);
        return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }
    // Only buffers; whether to write is decided in added.
    void add(const QByteArray &line) {
        m_pending += line;
        m_pending += '\n';
        added();
    }
    // "done N", the record of most steps, without a string of its own.
    void addDone(std::size_t step) {
        // "done\t" fills the first 5 bytes, the number goes up to the second-last byte and the
        // line end takes one more: step 42 gives "done\t42\n", 8 bytes.
        char line[32] = "done\t";
        char *end = std::to_chars(line + 5, line + sizeof line - 1, step).ptr;
        *end++ = '\n';
        m_pending.append(line, end - line);
        added();
    }
    // The first record starts the clock without writing; after that, the buffer is written on the
    // first record that comes a second or more after the last write.
    void added() {
        if (!m_flushed.isValid())
            m_flushed.start();
        else if (m_flushed.elapsed() >= 1000)
            flush();
    }
    // Written and synced at once (the plan, before the first step).
    bool writeNow(const QByteArray &text) {
        m_flushed.start();
        // The plan text gets its line end here, because planText leaves it off.
        return m_file.write(text) == text.size() && m_file.write("\n", 1) == 1 &&
               syncFile(m_file.handle());
    }
    // The buffer is cleared even when the write falls short, and the clock restarts either way.
    bool flush() {
        m_flushed.start();
        const bool written = m_file.write(m_pending) == m_pending.size();
        m_pending.clear();
        return written && syncFile(m_file.handle());
    }

private:
    QFile m_file;
    QByteArray m_pending;
    QElapsedTimer m_flushed;
};

namespace {

// Only printable ASCII other than backslash is written as it is; anything else goes through
// escapeBytes.
bool plainField(const QByteArray &bytes) {
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b >= 0x7F || ch == '\\')
            return false;
    }
    return true;
}

// The exact size the field takes in the journal, used to size planText's buffer beforehand.
qsizetype fieldSize(const QByteArray &bytes) {
    return plainField(bytes) ? bytes.size() : escapeBytes(bytes).size();
}

// Writes into a buffer sized beforehand: the plan of 100,000 rows is a few million small
// pieces, and none of them is a string of its own.
class TTextWriter {
public:
    // No bounds checks: every put relies on planText having summed enough room.
    explicit TTextWriter(char *at) : m_at(at) {}
    char *end() const { return m_at; }
    TTextWriter &put(const char *bytes, std::size_t length) {
        std::memcpy(m_at, bytes, length);
        m_at += length;
        return *this;
    }
    TTextWriter &put(const QByteArray &bytes) {
        return put(bytes.constData(), std::size_t(bytes.size()));
    }
    TTextWriter &put(char ch) {
        *m_at++ = ch;
        return *this;
    }
    // At most 24 characters, which is more than a 64-bit number with its sign needs.
    TTextWriter &number(long long value) {
        m_at = std::to_chars(m_at, m_at + 24, value).ptr;
        return *this;
    }
    TTextWriter &number(unsigned long long value) {
        m_at = std::to_chars(m_at, m_at + 24, value).ptr;
        return *this;
    }
    TTextWriter &field(const QByteArray &bytes) {
        return plainField(bytes) ? put(bytes) : put(escapeBytes(bytes));
    }

private:
    char *m_at;
};

// Lines: "entry\trow\top\tverdict\tfrom\tto\tinode" per entry, then
// "step\top\tentry\tgroup\tfrom\tto" per step, then "plan\tcount".
QByteArray planText(const TRenamePlan &plan) {
    // The longest op and verdict words, tabs, the line's end and four numbers of up to 24 digits.
    constexpr qsizetype kLine = 32 + 4 * 24;
    // The header: the magic, its line end, "plan\t" (5 bytes) and up to 24 digits.
    qsizetype size = kMagic.size() + 1 + 5 + 24;
    for (const TRenameEntry &e : plan.entries())
        size += fieldSize(e.from) + fieldSize(e.to) + kLine;
    for (const TRenameStep &s : plan.steps())
        size += fieldSize(s.from) + fieldSize(s.to) + kLine;
    QByteArray out(size, Qt::Uninitialized);
    TTextWriter w(out.data());
    w.put(kMagic).put('\n');
    for (const TRenameEntry &e : plan.entries()) {
        w.put("entry\t", 6).number(qlonglong(e.row)).put('\t').put(opWord(e.op)).put('\t');
        w.put(verdictWord(e.verdict)).put('\t').field(e.from).put('\t').field(e.to).put('\t');
        w.number(qulonglong(e.inode)).put('\n');
    }
    for (const TRenameStep &s : plan.steps()) {
        w.put("step\t", 5).put(opWord(s.op)).put('\t').number(qlonglong(s.entry)).put('\t');
        w.number(qlonglong(s.group)).put('\t').field(s.from).put('\t').field(s.to).put('\n');
    }
    // readRenameJournal accepts a journal only once it has read this line, so a plan cut short
    // before it is rejected.
    w.put("plan\t", 5).number(qlonglong(plan.steps().size()));
    // The buffer was sized for the worst case; this trims it to what was written.
    out.truncate(w.end() - out.constData());
    return out;
}

// Copy and Trash need more than the step number for an undo, so their records are built here as
// strings.
QByteArray doneRecord(std::size_t i, const TRenameStep &step, const TStepResult &r) {
    QByteArray line = "done\t" + QByteArray::number(qulonglong(i));
    // The identity of the made copy (device, inode, size, mtime in ns), so that undo removes the
    // file only if it is still that copy.
    if (step.op == TRenameOp::Copy)
        line += '\t' + QByteArray::number(qulonglong(r.made.device)) + '\t' +
                QByteArray::number(qulonglong(r.made.inode)) + '\t' +
                QByteArray::number(qulonglong(r.made.size)) + '\t' +
                QByteArray::number(qlonglong(r.made.mtimeNs));
    // Where the file went in the trash, which restoreFromTrash needs.
    if (step.op == TRenameOp::Trash)
        line += '\t' + field(QByteArray::fromStdString(r.trashed.trash)) + '\t' +
                field(QByteArray::fromStdString(r.trashed.name));
    return line;
}

// from and to: buffers the run reuses for the paths of a rename, the step a batch is made of.
TFileOpResult doStep(const TRenameStep &step, TStepResult &r, std::string &from, std::string &to) {
    // Every case returns; the final EINVAL is reached only for a value outside the enum.
    switch (step.op) {
    case TRenameOp::CreateFolder:
        return createFolder(path(step.to));
    case TRenameOp::Trash:
        return moveToTrash(path(step.from), &r.trashed);
    case TRenameOp::Rename:
    case TRenameOp::Move:
        // The caller's strings are reused, so the renames that make up most batches allocate
        // nothing per step.
        from.assign(step.from.constData(), std::size_t(step.from.size()));
        to.assign(step.to.constData(), std::size_t(step.to.size()));
        return moveNoReplace(from, to);
    case TRenameOp::Copy: {
        // Neither copy nor move replaces an existing file, so a name taken since planning makes
        // the step fail instead of losing data.
        TFileOpResult c = copyNoReplace(path(step.from), path(step.to));
        if (c.ok()) {
            // If the identity cannot be read, r.made stays default, and the journal records that.
            if (const auto id = fileIdentity(path(step.to)))
                r.made = *id;
        }
        return c;
    }
    }
    return fileOpFailure(EINVAL);
}

// Puts one done step back.
TFileOpResult reverse(const TRenameStep &step, const TStepResult &r, bool verifiedCopy) {
    // Each case undoes its own operation: remove the created empty folder, restore from the trash,
    // move back without replacing, or delete the copy.
    switch (step.op) {
    case TRenameOp::CreateFolder:
        return removeEmptyFolder(path(step.to));
    case TRenameOp::Trash:
        return restoreFromTrash(r.trashed);
    case TRenameOp::Rename:
    case TRenameOp::Move:
        return moveNoReplace(path(step.to), path(step.from));
    case TRenameOp::Copy:
        // An unverified copy is never deleted; undo reports it as left in place.
        if (!verifiedCopy)
            return fileOpFailure(ESTALE);
        // Removed only if the file still matches the recorded identity.
        return removeFileIfSame(path(step.to), r.made);
    }
    return fileOpFailure(EINVAL);
}

// The system's message is decoded as local 8-bit text.
QString reasonOf(const TFileOpResult &r) {
    return QString::fromLocal8Bit(r.system.c_str());
}

// Anything fileIdentity can read counts, whatever its type.
bool exists(const QByteArray &p) {
    return fileIdentity(path(p)).has_value();
}

} // namespace

// Returns false with error set when the file cannot be opened, does not start with kMagic, or has
// no plan line.
bool readRenameJournal(const QString &file, TRenameJournal &journal, QString *error) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Splitting on '\n' is possible only because fields were escaped before any newline could go
    // into them.
    const QByteArrayList lines = f.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kMagic) {
        if (error)
            *error = QStringLiteral("não é um registro de renomeação");
        return false;
    }
    std::vector<TRenameEntry> entries;
    std::vector<TRenameStep> steps;
    // Cleared first, so a caller's journal never keeps fields from an earlier read.
    journal = TRenameJournal();
    bool planned = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayList p = lines[i].split('\t');
        const QByteArray &kind = p.first();
        auto bytes = [&](int k) {
            QByteArray out;
            unescapeBytes(p.value(k), out);
            return out;
        };
        // An unknown op or verdict word leaves the entry's default; the entry is still kept, so
        // entry indices stay in step with the file.
        if (kind == "entry" && p.size() >= 6) {
            TRenameEntry e;
            e.row = p[1].toInt();
            opFromWord(p[2], e.op);
            verdictFromWord(p[3], e.verdict);
            e.from = bytes(4);
            e.to = bytes(5);
            // p.value(6) gives 0 when the inode field is missing, which means unknown.
            e.inode = p.value(6).toULongLong();
            entries.push_back(e);
        } else if (kind == "step" && p.size() == 6) {
            TRenameStep s;
            opFromWord(p[1], s.op);
            s.entry = p[2].toInt();
            s.group = p[3].toInt();
            s.from = bytes(4);
            s.to = bytes(5);
            steps.push_back(s);
        } else if (kind == "plan") {
            planned = true;
            journal.results.assign(steps.size(), TStepResult());
        } else if (planned && p.size() >= 2 &&
                   (kind == "done" || kind == "failed" || kind == "reverted")) {
            // Records for steps out of range are ignored; a later record for the same step
            // overwrites the earlier one, so "reverted" after "done" wins.
            const std::size_t k = p[1].toULongLong();
            if (k >= steps.size())
                continue;
            TStepResult &r = journal.results[k];
            // Marks that the run reached this step, which undo uses to tell recorded steps from
            // those a crash may have cut off.
            journal.recordedSteps.insert(k);
            if (kind == "failed") {
                r.state = TStepState::Failed;
                r.reason = QString::fromUtf8(bytes(2));
            } else if (kind == "reverted") {
                r.state = TStepState::Reverted;
            } else {
                r.state = TStepState::Done;
                // The copy's identity is read only when all four numbers are present; otherwise
                // made stays default.
                if (steps[k].op == TRenameOp::Copy && p.size() >= 6) {
                    r.made.device = p[2].toULongLong();
                    r.made.inode = p[3].toULongLong();
                    r.made.size = p[4].toULongLong();
                    r.made.mtimeNs = p[5].toLongLong();
                }
                // Restores the trash folder, the name inside it and the original path, in that
                // order.
                if (steps[k].op == TRenameOp::Trash && p.size() >= 4)
                    r.trashed = {bytes(2).toStdString(), bytes(3).toStdString(),
                                 steps[k].from.toStdString()};
            }
        } else if (kind == "end") {
            // Written by work when its loop is over, including after a stop, so undo does not need
            // to look at the disk.
            journal.ended = true;
        } else if (kind == "undone") {
            journal.undone = true;
        }
    }
    // No plan line means the plan itself may be incomplete, so nothing is returned as a journal.
    if (!planned) {
        if (error)
            *error = QStringLiteral("registro sem plano completo");
        return false;
    }
    journal.plan = TRenamePlan::fromParts(std::move(entries), std::move(steps));
    return true;
}

// Every entry starts as NotAttempted. A failed step makes its entry Failed, with the reason of its
// last failed step. Unchanged and refused verdicts override both, and Done needs every one of the
// entry's steps done.
TRenameReport reportOf(const TRenameJournal &journal) {
    TRenameReport report;
    const auto &entries = journal.plan.entries();
    const auto &steps = journal.plan.steps();
    for (const TRenameEntry &e : entries)
        report.lines.push_back({e, TEntryStatus::NotAttempted, {}});
    // Steps with entry -1 (folder creation) belong to no entry and are skipped.
    std::vector<int> stepsOf(entries.size(), 0), doneOf(entries.size(), 0);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int e = steps[i].entry;
        if (e < 0 || std::size_t(e) >= entries.size())
            continue;
        ++stepsOf[std::size_t(e)];
        const TStepResult &r = journal.results[i];
        if (r.state == TStepState::Done)
            ++doneOf[std::size_t(e)];
        if (r.state == TStepState::Failed) {
            report.lines[std::size_t(e)].status = TEntryStatus::Failed;
            report.lines[std::size_t(e)].reason = r.reason;
        }
    }
    // A ViaTemporary entry has two steps: if only its move to the temporary name is done, or both
    // were reverted, it stays NotAttempted.
    for (std::size_t e = 0; e < entries.size(); ++e) {
        TReportLine &line = report.lines[e];
        if (entries[e].verdict == TRenameVerdict::Unchanged)
            line.status = TEntryStatus::Unchanged;
        else if (isRefused(entries[e].verdict))
            line.status = TEntryStatus::Refused;
        else if (line.status != TEntryStatus::Failed && stepsOf[e] > 0 && doneOf[e] == stepsOf[e])
            line.status = TEntryStatus::Done;
        switch (line.status) {
        case TEntryStatus::Done:
            ++report.done;
            break;
        case TEntryStatus::Refused:
            ++report.refused;
            break;
        case TEntryStatus::Failed:
            ++report.failed;
            break;
        case TEntryStatus::NotAttempted:
            ++report.notAttempted;
            break;
        case TEntryStatus::Unchanged:
            ++report.unchanged;
            break;
        }
    }
    return report;
}

// The rows that still need attention: refused, failed and not attempted.
QSet<int> rowsToKeep(const TRenameReport &report) {
    QSet<int> keep;
    for (const TReportLine &l : report.lines)
        if (l.status == TEntryStatus::Refused || l.status == TEntryStatus::Failed ||
            l.status == TEntryStatus::NotAttempted)
            keep.insert(l.entry.row);
    return keep;
}

// A summary line of counts, then one line per refused, failed or not-attempted entry; done and
// unchanged entries are left out.
QString TRenameReport::text() const {
    QString out = QStringLiteral("Feitos: %1, recusados: %2, falharam: %3, não tentados: %4\n")
                      .arg(done)
                      .arg(refused)
                      .arg(failed)
                      .arg(notAttempted);
    for (const TReportLine &l : lines) {
        QString what;
        switch (l.status) {
        case TEntryStatus::Refused:
            what = QStringLiteral("recusado: ") + verdictText(l.entry.verdict);
            break;
        case TEntryStatus::Failed:
            what = QStringLiteral("falhou: ") + l.reason;
            break;
        case TEntryStatus::NotAttempted:
            what = QStringLiteral("não tentado");
            break;
        default:
            continue;
        }
        out += QString::fromUtf8(l.entry.from) + QStringLiteral(": ") + what + u'\n';
    }
    return out;
}

// Returns an empty result with error set when the journal cannot be read.
TUndoResult undoRenameJournal(const QString &file, QString *error) {
    TUndoResult result;
    TRenameJournal journal;
    if (!readRenameJournal(file, journal, error))
        return result;
    // A journal already marked undone is not reversed again.
    if (journal.undone) {
        result.nothingToDo = true;
        return result;
    }
    const auto &steps = journal.plan.steps();
    // Starts true for every step; only unrecorded copies found after a crash are marked
    // unverified.
    std::vector<bool> verified(steps.size(), true);
    std::vector<bool> toReverse(steps.size(), false);
    std::size_t firstUnrecorded = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // firstUnrecorded is the first step with no record, or steps.size() when all have one.
        toReverse[i] = journal.results[i].state == TStepState::Done;
        if (!journal.recorded(i) && firstUnrecorded == steps.size())
            firstUnrecorded = i;
    }
    // A crash: records are written in order, so the unrecorded steps are the last ones, and
    // those that ran are a first part of them. The newest whose effect is on the disk (its file,
    // known by inode, at its new name) tells how far the run got.
    if (!journal.ended && firstUnrecorded < steps.size()) {
        const auto &entries = journal.plan.entries();
        // The inode the plan recorded for the step's entry, with 0 for folder steps or an unknown
        // inode.
        auto inodeOf = [&](const TRenameStep &s) -> quint64 {
            return s.entry >= 0 && std::size_t(s.entry) < entries.size()
                       ? entries[std::size_t(s.entry)].inode
                       : 0;
        };
        // For a rename or move with a known inode, the file at the new name must be that inode.
        // Without one, the new name must exist and the old one must be gone.
        auto present = [&](const TRenameStep &s) {
            switch (s.op) {
            case TRenameOp::Rename:
            case TRenameOp::Move: {
                const auto id = fileIdentity(path(s.to));
                return id && (inodeOf(s) ? id->inode == inodeOf(s) : !exists(s.from));
            }
            case TRenameOp::CreateFolder:
            case TRenameOp::Copy:
                return exists(s.to);
            case TRenameOp::Trash:
                return !exists(s.from);
            }
            return false;
        };
        // Scanning back from the last step, the newest step whose effect is present marks the end
        // of the run; every unrecorded step up to it is taken as run.
        std::size_t ran = firstUnrecorded;
        for (std::size_t i = steps.size(); i-- > firstUnrecorded;)
            if (present(steps[i])) {
                ran = i + 1;
                break;
            }
        // These steps had no record, so no trash name or copy identity is known for them.
        for (std::size_t i = firstUnrecorded; i < ran; ++i) {
            const TRenameStep &s = steps[i];
            toReverse[i] = true;
            // Whether the file there is the copy made cannot be told: it stays.
            verified[i] = s.op != TRenameOp::Copy;
            if (s.op == TRenameOp::Trash) {
                // The trash location is taken as homeTrash(), and the file inside it is found
                // below by the entry's inode.
                TTrashedFile &t = journal.results[i].trashed;
                t = {homeTrash(), {}, path(s.from)};
                readFolderWithInodes(t.trash + "/files", false,
                                     [&](const char *name, std::size_t length, TFolderEntryKind,
                                         std::uint64_t inode) {
                                         // Keeps reading while no name has matched; with an
                                         // unknown inode nothing matches.
                                         if (inodeOf(s) && inode == inodeOf(s))
                                             t.name.assign(name, length);
                                         return t.name.empty();
                                     });
                // Not found in the trash, so it is not reversed and the user is told to restore it
                // from the trash.
                if (t.name.empty()) {
                    toReverse[i] = false;
                    result.left.append(QString::fromUtf8(s.from) +
                                       QStringLiteral(": na lixeira (restaure por ela)"));
                }
            }
        }
    }
    // Newest first, so a name a later step took is freed again before an earlier step moves its
    // file back there: undoing a to b frees b, so the earlier b to c can then go back.
    for (std::size_t i = steps.size(); i-- > 0;) {
        if (!toReverse[i])
            continue;
        const TFileOpResult r = reverse(steps[i], journal.results[i], verified[i]);
        if (r.ok()) {
            ++result.reversed;
        } else if (!verified[i]) {
            result.left.append(QString::fromUtf8(steps[i].to) +
                               QStringLiteral(": cópia não verificada, mantida"));
        } else {
            // A trash step is reported by its original path, every other step by the path it made.
            const QByteArray where = steps[i].op == TRenameOp::Trash ? steps[i].from : steps[i].to;
            result.failures.append(QString::fromUtf8(where) + QStringLiteral(": ") + reasonOf(r));
        }
    }
    // True only when nothing was reversed, nothing failed and nothing was left.
    result.nothingToDo = result.reversed == 0 && result.failures.isEmpty() && result.left.isEmpty();
    TJournalWriter writer;
    // Buffered before the file is opened, since the first add only starts the clock. The mark is
    // written even when some steps failed, so a later undo of this journal reports nothing to do.
    writer.add("undone");
    if (!writer.appendTo(file) || !writer.flush()) {
        if (error)
            *error = QStringLiteral("não foi possível marcar o registro como desfeito");
    }
    return result;
}

QString renameJournalFolder(const QString &appDataFolder) {
    return appDataFolder + QStringLiteral("/Renomeador");
}

namespace {
QStringList journalsIn(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("renomeacao-*.journal")}, QDir::Files,
                                  QDir::Name);
}
} // namespace

// Name order is time order because the stamp goes from year down to milliseconds.
QString newRenameJournal(const QString &folder) {
    QDir().mkpath(folder);
    QStringList old = journalsIn(folder);
    // Deletes the oldest until fewer than kKeptJournals remain, leaving room for the new one.
    while (old.size() >= kKeptJournals)
        QFile::remove(folder + u'/' + old.takeFirst());
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString file;
    // The three-digit counter separates journals made within the same millisecond.
    for (int n = 0; file.isEmpty() || QFile::exists(file); ++n)
        file = folder + QStringLiteral("/renomeacao-") + stamp +
               QStringLiteral("-%1.journal").arg(n, 3, 10, QLatin1Char('0'));
    return file;
}

// The newest journal by name, or an empty QString when there is none.
QString lastRenameJournal(const QString &folder) {
    const QStringList all = journalsIn(folder);
    return all.isEmpty() ? QString() : folder + u'/' + all.last();
}

TRenameRun::TRenameRun(QObject *parent) : QObject(parent) {}

// work checks m_stop only where a group starts, so the wait may finish a cycle's group first.
TRenameRun::~TRenameRun() {
    if (m_thread) {
        m_stop = true;
        m_thread->wait();
    }
}

// The compare-exchange lets only one caller claim the run; a failed start resets m_running.
bool TRenameRun::prepare(TRenamePlan &plan, const QString &journalFile, QString *error) {
    bool expected = false;
    // A second start while a run is active fails at once instead of waiting.
    if (!m_running.compare_exchange_strong(expected, true)) {
        if (error)
            *error = QStringLiteral("Um processamento já está em andamento.");
        return false;
    }
    // A previous thread has finished by now (m_running was false), so the wait only joins it.
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
    m_plan = std::move(plan);
    m_journalFile = journalFile;
    m_stop = false;
    return true;
}

bool TRenameRun::start(TRenamePlan plan, const QString &journalFile, QString *error) {
    if (!prepare(plan, journalFile, error))
        return false;
    auto writer = std::make_shared<TJournalWriter>();
    // The plan is on disk, synced, before any step runs, so a crash always leaves a journal that
    // readRenameJournal accepts.
    if (!writer->open(journalFile) || !writer->writeNow(planText(m_plan))) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o registro %1").arg(journalFile);
        m_running = false;
        return false;
    }
    // The lambda holds the shared writer, so the journal stays open as long as the thread's
    // function runs.
    m_thread.reset(QThread::create([this, writer] { work(*writer); }));
    // finished is emitted from the worker thread, so Qt delivers finish on this object's thread.
    connect(m_thread.get(), &QThread::finished, this, &TRenameRun::finish);
    m_thread->start();
    return true;
}

// Non-group failures are recorded and the loop goes on; a failure inside a group undoes that group
// and skips its remaining steps.
void TRenameRun::work(TJournalWriter &writer) {
    const auto &steps = m_plan.steps();
    std::vector<TStepResult> results(steps.size());
    QElapsedTimer shown;
    shown.start();
    std::string fromPath, toPath;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const TRenameStep &s = steps[i];
        // A stop takes effect only before an ungrouped step or the first step of a group, so a
        // cycle is never left with a file on its temporary name.
        const bool groupStart = s.group < 0 || i == 0 || steps[i - 1].group != s.group;
        if (m_stop && groupStart)
            break;
        // m_beforeStep, when set, is called with the step index before each step runs.
        if (m_beforeStep)
            m_beforeStep(int(i));
        const TFileOpResult r = doStep(s, results[i], fromPath, toPath);
        if (r.ok()) {
            results[i].state = TStepState::Done;
            // Only Copy and Trash carry extra data for undo; every other step is written as "done
            // N".
            if (s.op == TRenameOp::Copy || s.op == TRenameOp::Trash)
                writer.add(doneRecord(i, s, results[i]));
            else
                writer.addDone(i);
        } else {
            results[i].state = TStepState::Failed;
            results[i].reason = reasonOf(r);
            writer.add("failed\t" + QByteArray::number(qulonglong(i)) + '\t' +
                       field(results[i].reason.toUtf8()));
            if (s.group >= 0) {
                // The cycle is put back whole: no temporary name stays.
                for (std::size_t k = i; k-- > 0 && steps[k].group == s.group;) {
                    // Only done steps are reversed, the newest first, and each one put back is
                    // recorded as "reverted".
                    if (results[k].state == TStepState::Done &&
                        reverse(steps[k], results[k], true).ok()) {
                        results[k].state = TStepState::Reverted;
                        writer.add("reverted\t" + QByteArray::number(qulonglong(k)));
                    }
                }
                // Skips the rest of the group, so none of its steps run after the failure.
                while (i + 1 < steps.size() && steps[i + 1].group == s.group)
                    ++i;
            }
        }
        // Progress is emitted at most every 50 ms, plus once on the last step; a stop before the
        // end emits no final count.
        if (i + 1 == steps.size() || shown.elapsed() >= 50) {
            shown.start();
            emit progress(int(i) + 1, int(steps.size()));
        }
    }
    // The final flush writes whatever the one-second rule still held.
    writer.add("end");
    writer.flush();
    TRenameJournal journal;
    journal.plan = std::move(m_plan); // not read again: the next batch brings its own
    journal.results = std::move(results);
    journal.ended = true;
    // The report comes from the in-memory results, not from reading the journal back.
    m_report = reportOf(journal);
}

// Blocks until the worker ends and then calls finish itself; the queued finished signal later
// finds m_running false and does nothing.
bool TRenameRun::runHere(TRenamePlan plan, const QString &journalFile, QString *error) {
    if (!start(std::move(plan), journalFile, error))
        return false;
    m_thread->wait();
    finish();
    return true;
}

// The m_running check keeps the finished signal to once per run, whether runHere or the thread's
// own finished signal comes first.
void TRenameRun::finish() {
    if (!m_running)
        return;
    m_running = false;
    emit finished();
}

// True when there is no thread or it ended within ms milliseconds.
bool TRenameRun::wait(int ms) {
    return !m_thread || m_thread->wait(QDeadlineTimer(ms));
}
