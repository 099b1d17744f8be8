#pragma once

// A batch of renames planned whole before anything is touched: every row becomes one operation
// with a verdict, and the accepted ones become ordered steps (chains in order, cycles and
// case-only renames on case-folding file systems through a temporary name in the same folder,
// trash steps first). Each folder involved is listed once; no row costs a stat.

#include "platform/file_ops.h"
#include "renamer/rename_grid.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

enum class TRenameOp { Rename, Move, Copy, Trash, CreateFolder };

enum class TRenameVerdict {
    Ok,
    ViaTemporary,
    Unchanged,
    SameTarget,
    TargetExists,
    SeparatorInName,
    InvalidName,
    Unrepresentable,
    SourceMissing,
};

QString verdictText(TRenameVerdict verdict);
bool isRefused(TRenameVerdict verdict);
// "rename", "move", "copy", "trash", "mkdir" (the command line's words).
QByteArray opWord(TRenameOp op);
bool opFromWord(const QByteArray &word, TRenameOp &op);
// "Renomear", "Mover", "Copiar", "Lixeira", "Criar pasta".
QString opText(TRenameOp op);
QByteArray verdictWord(TRenameVerdict verdict);
bool verdictFromWord(const QByteArray &word, TRenameVerdict &verdict);

// What a row asks for before it is judged.
struct TRenameWish {
    int row = -1;
    TRenameOp op = TRenameOp::Rename;
    QByteArray fromFolder, fromName;
    QByteArray toFolder, toName; // for Trash: empty
    bool unchanged = false;      // the processing rules leave the row alone
};

// One row's operation as the plan dialog shows it.
struct TRenameEntry {
    int row = -1;
    TRenameOp op = TRenameOp::Rename;
    TRenameVerdict verdict = TRenameVerdict::Ok;
    QByteArray from; // full paths
    QByteArray to;
    quint64 inode = 0; // the source's, as its folder listed it (0: unknown)
};

// One thing done to the disk; entry -1 for a folder created for the batch. Steps of one group
// (a cycle through a temporary name) are done whole: Stop waits for the group's end, and a
// failure inside it puts the group's done steps back.
struct TRenameStep {
    TRenameOp op = TRenameOp::Rename;
    QByteArray from;
    QByteArray to;
    int entry = -1;
    int group = -1;
};

// The path without "." pieces, doubled or trailing "/", ".." resolved by text; relative paths are
// taken from the current folder.
QByteArray cleanFolderPath(const QByteArray &folder);
QByteArray joinFolderName(const QByteArray &folder, const QByteArray &name);

// The processing rules turned into wishes, one per row.
std::vector<TRenameWish> wishesFromRows(const std::vector<TRenameRowData> &rows,
                                        const TRenameOptions &options);

class TRenamePlan {
public:
    // rulesOf: the name rules of a folder (by default its file system's).
    static TRenamePlan
    build(const std::vector<TRenameWish> &wishes,
          std::function<norva::platform::TNameRules(const std::string &)> rulesOf = {});
    static TRenamePlan fromRows(const std::vector<TRenameRowData> &rows,
                                const TRenameOptions &options) {
        return build(wishesFromRows(rows, options));
    }

    const std::vector<TRenameEntry> &entries() const { return m_entries; }
    const std::vector<TRenameStep> &steps() const { return m_steps; }
    int count(bool refused) const;
    int unchangedCount() const;
    // Entries that something will be done to.
    int acceptedCount() const;

    // Plans already made (read back from a journal).
    static TRenamePlan fromParts(std::vector<TRenameEntry> entries, std::vector<TRenameStep> steps);

private:
    std::vector<TRenameEntry> m_entries;
    std::vector<TRenameStep> m_steps;
};
