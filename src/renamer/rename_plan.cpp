/*
 * Turns the rows' processing rules into wishes, then judges a whole batch of wishes against what
 * the folders hold. Each row gets an entry with a verdict, and the live entries get an ordered
 * list of steps. TFolders gives one TFolder per real folder, read into TNameIndex tables at most
 * once, and build keeps its per-folder bookkeeping there: sources counted, movers, target keys and
 * counts. build runs in fixed passes: it judges each wish alone, finds repeated sources and shared
 * targets, then refuses targets that stay occupied until nothing changes. It then emits folder
 * creations, trash steps and the rest in dependency order, breaking cycles through a temporary
 * name. The word tables give each verdict and operation the word a journal stores and the text
 * shown to the user.
 */
#include "renamer/rename_plan.h"

#include "platform/file_ops.h"
#include "platform/folder_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cstring>
#include <map>
#include <memory>

namespace {

using norva::platform::TNameProblem;
using norva::platform::TNameRules;

// Searched for as raw bytes in a wanted name: a name holding this sequence is refused as
// Unrepresentable.
const QByteArray kReplacementChar("\xEF\xBF\xBD");

// One row of kVerdicts: word is what a journal writes and parses back, text is what the user sees.
struct TVerdictInfo {
    TRenameVerdict verdict;
    const char *word;
    const char *text;
};

// Looked up by a linear scan in both directions, where the first matching row wins.
const TVerdictInfo kVerdicts[] = {
    {TRenameVerdict::Ok, "ok", "OK"},
    {TRenameVerdict::ViaTemporary, "via-temporary", "via nome temporário"},
    {TRenameVerdict::Unchanged, "unchanged", "Sem mudança"},
    {TRenameVerdict::SameTarget, "same-target", "Dois arquivos para o mesmo nome"},
    {TRenameVerdict::TargetExists, "target-exists", "Destino já existe"},
    {TRenameVerdict::SeparatorInName, "separator", "Nome inválido: separador de pasta"},
    {TRenameVerdict::InvalidName, "invalid-name", "Nome inválido neste sistema de arquivos"},
    {TRenameVerdict::Unrepresentable, "unrepresentable", "Nome com caracteres não representáveis"},
    {TRenameVerdict::SourceMissing, "source-missing", "Origem não encontrada"},
};

// One row of kOps, with the same split as TVerdictInfo between journal word and shown text.
struct TOpInfo {
    TRenameOp op;
    const char *word;
    const char *text;
};

const TOpInfo kOps[] = {
    {TRenameOp::Rename, "rename", "Renomear"},
    {TRenameOp::Move, "move", "Mover"},
    {TRenameOp::Copy, "copy", "Copiar"},
    {TRenameOp::Trash, "trash", "Lixeira"},
    {TRenameOp::CreateFolder, "mkdir", "Criar pasta"},
};

// The names of one folder in one buffer with an open-addressing index: listing and looking up
// 100,000 names costs no allocation per name.
class TNameIndex {
public:
    static constexpr int npos = -1;
    // Linear probing from the hash's low bits stops at the first empty slot (index -1). insert
    // keeps at most half the slots full, so such a slot always exists. The stored 32-bit hash is
    // compared first, so most non-matching slots cost no string compare.
    int find(std::string_view name) const {
        if (m_slots.empty())
            return npos;
        const std::size_t h = hashOf(name);
        for (std::size_t s = h & m_mask;; s = (s + 1) & m_mask) {
            const TSlotRef &slot = m_slots[s];
            if (slot.index < 0)
                return npos;
            if (slot.hash == std::uint32_t(h) && at(slot.index) == name)
                return slot.index;
        }
    }
    // The name's index, added when missing.
    int insert(std::string_view name) {
        // Keeps the table at most half full: with 64 slots the 32nd name still fits (2 * 32 = 64
        // is not above 64), and a 33rd grows the table to 128 before it is placed.
        if (2 * (m_names.size() + 1) > m_slots.size())
            grow();
        const std::size_t h = hashOf(name);
        std::size_t s = h & m_mask;
        for (;; s = (s + 1) & m_mask) {
            const TSlotRef &slot = m_slots[s];
            if (slot.index < 0)
                break;
            if (slot.hash == std::uint32_t(h) && at(slot.index) == name)
                return slot.index;
        }
        // The new name's bytes are appended to m_bytes, so a string_view returned earlier by at()
        // points into a buffer that this append may move.
        const int index = int(m_names.size());
        m_names.push_back({m_bytes.size(), name.size()});
        m_bytes.append(name);
        m_slots[s] = {std::uint32_t(h), index};
        return index;
    }
    // Room for count names without growing.
    void reserve(std::size_t count) {
        // The smallest power of two, from 64, that is at least twice count: for count 100 it goes
        // 64, 128, 256.
        std::size_t capacity = 64;
        while (capacity < 2 * count)
            capacity *= 2;
        if (capacity <= m_slots.size())
            return;
        m_names.reserve(count);
        m_slots.resize(capacity / 2); // grow() doubles it and puts the names in again
        grow();
    }
    std::size_t size() const { return m_names.size(); }
    std::string_view at(int index) const {
        const auto &n = m_names[std::size_t(index)];
        return std::string_view(m_bytes.data() + n.first, n.second);
    }

private:
    struct TSlotRef {
        std::uint32_t hash = 0;
        int index = -1;
    };
    // std::hash over the bytes: its low bits choose the slot and its low 32 bits are kept in the
    // slot for quick comparison.
    static std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>()(name); }
    // Doubles the slot count (64 on first use) and places every name again by its hash; name
    // indices stay the same, only slot positions change.
    void grow() {
        const std::size_t capacity = m_slots.empty() ? 64 : 2 * m_slots.size();
        m_slots.assign(capacity, TSlotRef());
        m_mask = capacity - 1;
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            const std::size_t h = hashOf(at(int(i)));
            std::size_t s = h & m_mask;
            while (m_slots[s].index >= 0)
                s = (s + 1) & m_mask;
            m_slots[s] = {std::uint32_t(h), int(i)};
        }
    }

    // All names back to back with no separator; a name is reached only through its (start, length)
    // pair in m_names.
    std::string m_bytes;
    std::vector<std::pair<std::size_t, std::size_t>> m_names; // start and length in m_bytes
    std::vector<TSlotRef> m_slots;
    std::size_t m_mask = 0;
};

// A non-owning view, usable only while the QByteArray lives unchanged.
std::string_view view(const QByteArray &bytes) {
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// Decoded as UTF-8, case-folded by Qt and encoded again, so two names differing only in case give
// the same bytes.
QByteArray fold(const QByteArray &name) {
    return QString::fromUtf8(name).toCaseFolded().toUtf8();
}

// One folder the batch reads from or writes to: listed once.
struct TFolder {
    QByteArray path;
    QByteArray key; // device and inode when it exists, else the cleaned path
    // True only when fileIdentity found a folder at the path the first time this folder was asked
    // for.
    bool exists = false;
    // Set before reading, so a folder is read at most once, even when it is empty or missing.
    bool listed = false;
    // The rules of this folder, or of its nearest existing ancestor when it does not exist yet.
    TNameRules rules;
    TNameIndex names;            // as listed, then the temporary names taken
    // Kept parallel to names: inodes[k] belongs to names.at(k), and temporary names taken by build
    // get 0.
    std::vector<quint64> inodes; // of names
    TNameIndex folded;           // folded names, on case-folding file systems
    // Per key (a name, or a folded name where the file system folds): the entry that moves it
    // away, and the entries that take it (by target key).
    std::vector<long> movers;
    // Keys from keyOf of the names that rows want to take here; a row's targetOf is an index into
    // this table.
    TNameIndex targets;
    // Counted before the tables are filled, so reserve can size each one once.
    std::size_t targetRows = 0;
    std::size_t sourceRows = 0;
    // How many live rows want each targets key; a count above 1 makes every one of those rows
    // SameTarget.
    std::vector<int> targetCounts;

    // On case-folding file systems the folded bytes, so 'A.txt' and 'a.txt' there give one key.
    QByteArray keyOf(const QByteArray &name) const { return rules.caseFolding ? fold(name) : name; }
    // The index of the listed name that name stands for; -1 when none.
    int existingKey(const QByteArray &name) const {
        return rules.caseFolding ? folded.find(view(fold(name))) : names.find(view(name));
    }
    // Negative or out-of-range keys read as "no mover", because movers only grows as far as the
    // moving rows needed.
    long moverOf(int key) const {
        return key >= 0 && std::size_t(key) < movers.size() ? movers[std::size_t(key)] : -1;
    }
};

class TFolders {
public:
    explicit TFolders(std::function<TNameRules(const std::string &)> rulesOf = {})
        : m_rulesOf(rulesOf ? std::move(rulesOf) : norva::platform::folderNameRules) {}
    // One TFolder per folder: two texts of one folder (device and inode) share it.
    TFolder &get(const QByteArray &path) {
        // Consecutive rows mostly repeat the previous folder text, so a pointer or text match
        // skips both maps and the fileIdentity call.
        if (m_last && (path.constData() == m_lastPath.constData() || path == m_lastPath))
            return *m_last;
        // m_byPath caches per text and m_byKey owns one TFolder per identity key, so two texts
        // naming one existing folder share a TFolder.
        TFolder *&slot = m_byPath[path];
        if (!slot) {
            const auto id = norva::platform::fileIdentity(path.toStdString());
            const bool exists = id && id->folder;
            // Existing folders are keyed by "#" followed by device, ':' and inode; missing ones
            // are keyed by their text.
            const QByteArray key = exists ? "#" + QByteArray::number(qulonglong(id->device)) + ':' +
                                                QByteArray::number(qulonglong(id->inode))
                                          : path;
            auto &owned = m_byKey[key];
            if (!owned) {
                owned = std::make_unique<TFolder>();
                owned->path = path;
                owned->key = key;
                owned->exists = exists;
                // Walks up by text to the nearest path fileIdentity finds, stopping at '/': for
                // '/a/b/new/deeper' with only '/a/b' present, the rules come from '/a/b'.
                QByteArray existing = path;
                while (!norva::platform::fileIdentity(existing.toStdString()) && existing != "/") {
                    const qsizetype slash = existing.lastIndexOf('/');
                    existing = slash <= 0 ? QByteArray("/") : existing.left(slash);
                }
                // m_rulesOf is folderNameRules unless the constructor was given another function.
                owned->rules = m_rulesOf(existing.toStdString());
            }
            slot = owned.get();
        }
        m_lastPath = path;
        m_last = slot;
        return *slot;
    }
    TFolder &listed(const QByteArray &path) {
        TFolder &f = get(path);
        list(f);
        return f;
    }
    // Reserves for the rows that read from this folder rather than for its entry count, which is
    // unknown until it is read.
    void list(TFolder &f) {
        if (f.listed)
            return;
        f.listed = true;
        f.names.reserve(f.sourceRows);
        f.inodes.reserve(f.sourceRows);
        if (f.exists)
            norva::platform::readFolderWithInodes(
                f.path.toStdString(), true,
                [&](const char *name, std::size_t length, norva::platform::TFolderEntryKind,
                    std::uint64_t inode) {
                    const std::string_view n(name, length);
                    // insert returns the earlier index for a repeated name, so only a new name
                    // appends an inode, keeping inodes parallel to names.
                    if (f.names.insert(n) == int(f.inodes.size()))
                        f.inodes.push_back(inode);
                    if (f.rules.caseFolding)
                        f.folded.insert(view(fold(QByteArray(name, qsizetype(length)))));
                    return true;
                });
    }

private:
    std::function<TNameRules(const std::string &)> m_rulesOf;
    std::map<QByteArray, TFolder *> m_byPath;
    std::map<QByteArray, std::unique_ptr<TFolder>> m_byKey;
    QByteArray m_lastPath;
    TFolder *m_last = nullptr;
};

// The operations that free their source name: Copy leaves its source in place and CreateFolder has
// none.
bool movesAway(TRenameOp op) {
    return op == TRenameOp::Rename || op == TRenameOp::Move || op == TRenameOp::Trash;
}

// The only verdicts that lead to steps.
bool live(TRenameVerdict v) {
    return v == TRenameVerdict::Ok || v == TRenameVerdict::ViaTemporary;
}

} // namespace

// An unknown verdict gives an empty QString.
QString verdictText(TRenameVerdict verdict) {
    for (const auto &v : kVerdicts)
        if (v.verdict == verdict)
            return QString::fromUtf8(v.text);
    return {};
}

QByteArray verdictWord(TRenameVerdict verdict) {
    for (const auto &v : kVerdicts)
        if (v.verdict ==
            verdict) // the table's own bytes, not a copy (a journal writes one per row)
            return QByteArray::fromRawData(v.word, qsizetype(std::strlen(v.word)));
    return {};
}

// Returns false and leaves verdict untouched for a word not in the table.
bool verdictFromWord(const QByteArray &word, TRenameVerdict &verdict) {
    for (const auto &v : kVerdicts)
        if (word == v.word) {
            verdict = v.verdict;
            return true;
        }
    return false;
}

// Refused means neither live nor Unchanged, so every verdict from SameTarget to SourceMissing
// counts.
bool isRefused(TRenameVerdict verdict) {
    return !live(verdict) && verdict != TRenameVerdict::Unchanged;
}

QByteArray opWord(TRenameOp op) {
    for (const auto &o : kOps)
        if (o.op == op)
            return QByteArray::fromRawData(o.word, qsizetype(std::strlen(o.word)));
    return {};
}

// Returns false and leaves op untouched for a word not in the table.
bool opFromWord(const QByteArray &word, TRenameOp &op) {
    for (const auto &o : kOps)
        if (word == o.word) {
            op = o.op;
            return true;
        }
    return false;
}

QString opText(TRenameOp op) {
    for (const auto &o : kOps)
        if (o.op == op)
            return QString::fromUtf8(o.text);
    return {};
}

// Resolves only by text, with no symlinks followed: with current folder '/home/u', 'a/./b/../c'
// gives '/home/u/a/c', and '/..' gives '/'.
QByteArray cleanFolderPath(const QByteArray &folder) {
    QByteArray path = folder;
    if (!path.startsWith('/'))
        path = QFile::encodeName(QDir::currentPath()) + '/' + path;
    QByteArrayList out;
    for (const QByteArray &piece : path.split('/')) {
        if (piece.isEmpty() || piece == ".")
            continue;
        if (piece == "..") {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out.append(piece);
    }
    // When no piece is left, the join is empty and the result is '/'.
    return '/' + out.join('/');
}

// Adds a '/' only when folder lacks one: ('/x', 'f') gives '/x/f' and ('/', 'f') gives '/f'.
QByteArray joinFolderName(const QByteArray &folder, const QByteArray &name) {
    // One allocation: a batch joins two paths per row.
    const bool slash = !folder.endsWith('/');
    QByteArray out(folder.size() + (slash ? 1 : 0) + name.size(), Qt::Uninitialized);
    char *p = out.data();
    std::memcpy(p, folder.constData(), std::size_t(folder.size()));
    p += folder.size();
    if (slash)
        *p++ = '/';
    std::memcpy(p, name.constData(), std::size_t(name.size()));
    return out;
}

// Gives one wish per row, in row order, with row set to the row's index; folders are cleaned but
// names are used as the row gives them.
std::vector<TRenameWish> wishesFromRows(const std::vector<TRenameRowData> &rows,
                                        const TRenameOptions &options) {
    const QByteArray g = options.globalPrefix.toUtf8();
    const QByteArray h = options.globalSuffix.toUtf8();
    const QByteArray s = QString(options.separator).toUtf8();
    // Commands are compared as UTF-8 bytes against each row's cmd.
    const QByteArray moveOnly = kCmdMoveOnly.toUtf8();
    const QByteArray copyOnly = kCmdCopyOnly.toUtf8();
    const QByteArray deleteCmd = kCmdDelete.toUtf8();
    TFolders folders;
    std::vector<TRenameWish> wishes;
    wishes.reserve(rows.size());
    // Rows of one folder share its text: each distinct text is cleaned once, and a row's is most
    // often the one before's.
    QHash<QByteArray, QByteArray> cleaned;
    QByteArray lastText, lastClean;
    auto clean = [&](const QByteArray &folder) {
        // lastText is null until the first call, so a first folder text that is empty still goes
        // through the hash instead of matching the null value.
        if (!lastText.isNull() &&
            (folder.constData() == lastText.constData() || folder == lastText))
            return lastClean;
        auto it = cleaned.constFind(folder);
        if (it == cleaned.constEnd())
            it = cleaned.insert(folder, cleanFolderPath(folder));
        lastText = folder;
        lastClean = *it;
        return lastClean;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TRenameRowData &d = rows[r];
        TRenameWish w;
        w.row = int(r);
        w.fromFolder = clean(d.oldFolder);
        w.fromName = d.oldName;
        // The old name passed through lastExtension is appended to every built name below.
        const QByteArray ext = lastExtension(d.oldName);
        const QByteArray target = d.newFolder.isEmpty() ? w.fromFolder : clean(d.newFolder);
        auto unchanged = [&] {
            w.unchanged = true;
            w.toFolder = w.fromFolder;
            w.toName = w.fromName;
            wishes.push_back(w);
        };
        // A delete command wins over any name: the wish keeps an empty toFolder and toName.
        if (d.cmd == deleteCmd) {
            w.op = TRenameOp::Trash;
            wishes.push_back(w);
            continue;
        }
        QByteArray m = d.finalName;
        // A final name equal to the old one, with no command, leaves the row alone.
        if (m == d.oldName && d.cmd.isEmpty()) {
            unchanged();
            continue;
        }
        QByteArray p = d.prefix;
        QByteArray x = d.suffix;
        // The global prefix and suffix go before the row's own (add…) or replace them (ignore…);
        // ignore is applied last, so it wins when both are set.
        if (options.useWhenEmpty) {
            if (options.addToPrefix)
                p = g + p;
            if (options.addToSuffix)
                x = h + x;
            if (options.ignorePrefix)
                p = g;
            if (options.ignoreSuffix)
                x = h;
        }
        // With no final name, prefix, suffix or command, nothing can be built.
        if (m.isEmpty() && p.isEmpty() && x.isEmpty() && d.cmd.isEmpty()) {
            unchanged();
            continue;
        }
        // Folders compare as folders, not as text ("a/" and "a" are one).
        const bool sameFolder =
            target == w.fromFolder || folders.get(target).key == folders.get(w.fromFolder).key;
        w.toFolder = target;
        // With move-only or copy-only, a final name is not used as is but becomes the middle of
        // the name built below.
        if (!m.isEmpty() && d.cmd != moveOnly && d.cmd != copyOnly) {
            w.toName = m + ext;
            // Within one folder a new name is a rename; to another folder it is a move or a copy
            // depending on moveToNewFolder.
            if (sameFolder)
                w.op = TRenameOp::Rename;
            else
                w.op = options.moveToNewFolder ? TRenameOp::Move : TRenameOp::Copy;
            // A final name that, with its extension, gives back the old name in the same folder is
            // no change.
            if (sameFolder && w.toName == w.fromName) {
                unchanged();
                continue;
            }
            wishes.push_back(w);
            continue;
        }
        // Without a final name, only a move-only or copy-only row going to another folder does
        // anything.
        if (sameFolder || (d.cmd != moveOnly && d.cmd != copyOnly)) {
            unchanged();
            continue;
        }
        // The middle falls back to the old name passed through withoutLastExtension.
        if (m.isEmpty())
            m = withoutLastExtension(d.oldName);
        // With prefix 'A', middle 'photo', suffix 'B', separator '_' and useSeparator on, the name
        // is 'A_photo_B' followed by ext; an empty prefix or suffix brings no separator.
        QByteArray name = p;
        if (options.useSeparator && !p.isEmpty())
            name += s;
        name += m;
        if (options.useSeparator && !x.isEmpty())
            name += s;
        name += x + ext;
        w.toName = name;
        w.op = d.cmd == moveOnly ? TRenameOp::Move : TRenameOp::Copy;
        wishes.push_back(w);
    }
    return wishes;
}

// Counts entries whose refused state equals refused, leaving out Unchanged either way, so
// count(false) counts the Ok and ViaTemporary entries.
int TRenamePlan::count(bool refused) const {
    int n = 0;
    for (const auto &e : m_entries)
        if (isRefused(e.verdict) == refused && e.verdict != TRenameVerdict::Unchanged)
            ++n;
    return n;
}

int TRenamePlan::unchangedCount() const {
    int n = 0;
    for (const auto &e : m_entries)
        n += e.verdict == TRenameVerdict::Unchanged;
    return n;
}

int TRenamePlan::acceptedCount() const {
    return count(false);
}

// Entries and steps are taken as given, with no judging; each step's entry is an index into
// entries.
TRenamePlan TRenamePlan::fromParts(std::vector<TRenameEntry> entries,
                                   std::vector<TRenameStep> steps) {
    TRenamePlan p;
    p.m_entries = std::move(entries);
    p.m_steps = std::move(steps);
    return p;
}

TRenamePlan TRenamePlan::build(const std::vector<TRenameWish> &wishesIn,
                               std::function<TNameRules(const std::string &)> rulesOf) {
    TRenamePlan plan;
    TFolders folders(std::move(rulesOf));
    // Folders as folders: each text cleaned once.
    QHash<QByteArray, QByteArray> cleaned;
    QByteArray lastText, lastClean;
    auto clean = [&](const QByteArray &folder) {
        if (folder.constData() == lastText.constData() || folder == lastText)
            return lastClean;
        auto it = cleaned.constFind(folder);
        if (it == cleaned.constEnd())
            it = cleaned.insert(folder, cleanFolderPath(folder));
        lastText = folder;
        lastClean = *it;
        return lastClean;
    };
    // A copy, so the caller's wishes keep their folder texts.
    std::vector<TRenameWish> wishes = wishesIn;
    for (TRenameWish &w : wishes) {
        w.fromFolder = clean(w.fromFolder);
        if (!w.toFolder.isEmpty())
            w.toFolder = clean(w.toFolder);
    }
    const std::size_t n = wishes.size();
    // Pointers to TFolder objects owned through unique_ptr in TFolders, so they stay valid while
    // folders lives.
    std::vector<TFolder *> fromOf(n, nullptr), toOf(n, nullptr);
    std::vector<int> targetOf(n, -1); // the target's key in its folder's targets
    auto &entries = plan.m_entries;
    entries.resize(n);

    // Copy and Trash never count as unchanged by their paths, so a copy onto its own path is
    // judged like any other copy.
    auto unchangedWish = [](const TRenameWish &w) {
        return w.unchanged || (w.op != TRenameOp::Trash && w.op != TRenameOp::Copy &&
                               w.fromName == w.toName && w.fromFolder == w.toFolder);
    };
    // How many sources each folder gives, so that its listing's table is sized once.
    for (const TRenameWish &w : wishes)
        if (!unchangedWish(w))
            ++folders.get(w.fromFolder).sourceRows;

    for (std::size_t i = 0; i < n; ++i) {
        const TRenameWish &w = wishes[i];
        TRenameEntry &e = entries[i];
        e.row = w.row;
        e.op = w.op;
        // from is set for every entry, and to for every entry except Trash.
        e.from = joinFolderName(w.fromFolder, w.fromName);
        if (unchangedWish(w)) {
            e.verdict = TRenameVerdict::Unchanged;
            e.to = e.from;
            continue;
        }
        e.to = w.op == TRenameOp::Trash ? QByteArray() : joinFolderName(w.toFolder, w.toName);
        TFolder &from = folders.listed(w.fromFolder);
        fromOf[i] = &from;
        // Looked up by exact bytes even on case-folding file systems; a source missing from the
        // folder's listing is SourceMissing without any stat.
        const int found = from.names.find(view(w.fromName));
        if (found < 0) {
            e.verdict = TRenameVerdict::SourceMissing;
            continue;
        }
        // The inode the listing gave, kept so that an undo after a crash can recognise the file.
        e.inode = from.inodes[std::size_t(found)];
        // Trash needs only its source, so it takes no target key and goes through none of the name
        // checks.
        if (w.op == TRenameOp::Trash)
            continue;
        TFolder &to = folders.get(w.toFolder);
        toOf[i] = &to;
        // The target folder's rules judge the name, and those may be an ancestor's rules when the
        // folder does not exist yet.
        switch (to.rules.check(view(w.toName))) {
        case TNameProblem::Separator:
            e.verdict = TRenameVerdict::SeparatorInName;
            continue;
        case TNameProblem::Invalid:
            e.verdict = TRenameVerdict::InvalidName;
            continue;
        case TNameProblem::None:
            break;
        }
        // The cheap scan for the constant's first byte spares the substring search for most names.
        if (std::memchr(w.toName.constData(), '\xEF', std::size_t(w.toName.size())) &&
            w.toName.contains(kReplacementChar)) {
            e.verdict = TRenameVerdict::Unrepresentable;
            continue;
        }
        targetOf[i] = 0; // its key comes below, once each folder knows how many it takes
        // Counted now so that the targets table below is reserved once per folder.
        ++to.targetRows;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (targetOf[i] < 0)
            continue;
        TFolder &to = *toOf[i];
        // Reserved on the folder's first insert only, when the table is still empty.
        if (to.targets.size() == 0)
            to.targets.reserve(to.targetRows);
        // keyOf folds on case-folding file systems, so two rows wanting 'A.txt' and 'a.txt' there
        // share one key and become SameTarget.
        targetOf[i] = to.targets.insert(view(to.keyOf(wishes[i].toName)));
    }
    // A source named twice: only its first mover takes it.
    for (std::size_t i = 0; i < n; ++i) {
        if (!live(entries[i].verdict) || !movesAway(wishes[i].op))
            continue;
        TFolder &from = *fromOf[i];
        const int key = from.existingKey(wishes[i].fromName);
        // movers must cover whichever index space existingKey uses (names or folded), so it is
        // sized to both counts together.
        if (from.movers.size() < from.names.size() + from.folded.size())
            from.movers.resize(from.names.size() + from.folded.size(), -1);
        if (key < 0)
            continue;
        long &mover = from.movers[std::size_t(key)];
        // The first live mover in row order keeps the source; any later row moving the same name
        // is marked SourceMissing.
        if (mover >= 0)
            entries[i].verdict = TRenameVerdict::SourceMissing;
        else
            mover = long(i);
    }
    // Two rows for one name: every row involved is refused.
    for (std::size_t i = 0; i < n; ++i) {
        if (!live(entries[i].verdict) || targetOf[i] < 0)
            continue;
        // Sized lazily to the folder's target count, with zero for keys no live row has counted
        // yet.
        std::vector<int> &counts = toOf[i]->targetCounts;
        if (counts.size() < toOf[i]->targets.size())
            counts.resize(toOf[i]->targets.size(), 0);
        ++counts[std::size_t(targetOf[i])];
    }
    // Every row sharing a key with another live row is refused, not just the later ones.
    for (std::size_t i = 0; i < n; ++i)
        if (live(entries[i].verdict) && targetOf[i] >= 0 &&
            toOf[i]->targetCounts[std::size_t(targetOf[i])] > 1)
            entries[i].verdict = TRenameVerdict::SameTarget;

    // An existing target is fine only while a live operation moves it away; refusing one may
    // take that from another, so repeat until nothing changes.
    std::vector<long> dep(n, -1);
    std::vector<int> existing(n, -1); // the existing name a target stands for
    for (std::size_t i = 0; i < n; ++i) {
        if (!live(entries[i].verdict) || targetOf[i] < 0 || !toOf[i]->exists)
            continue;
        // Target folders are read only here, and only those that exist and still have a live
        // target.
        folders.list(*toOf[i]);
        existing[i] = toOf[i]->existingKey(wishes[i].toName);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!live(entries[i].verdict) || targetOf[i] < 0)
                continue;
            // Recomputed on each pass, so a mover refused in an earlier pass leaves no stale
            // dependency.
            dep[i] = -1;
            if (existing[i] < 0)
                continue;
            const long mover = toOf[i]->moverOf(existing[i]);
            // A mover frees the name only while it is itself live. A row whose target stands for
            // its own source depends on itself and is later routed through a temporary name; a
            // case-only rename on a case-folding file system is such a row. A copy never frees its
            // own source.
            const bool freed = mover >= 0 && live(entries[std::size_t(mover)].verdict) &&
                               (std::size_t(mover) != i || wishes[i].op != TRenameOp::Copy);
            if (freed) {
                dep[i] = mover;
                continue;
            }
            // Suppose row 0 renames x to an existing y, row 1 renames y to an existing z, and
            // nothing moves z. Pass 1 keeps row 0 (row 1 frees y) but refuses row 1. Pass 2 then
            // refuses row 0, and pass 3 changes nothing.
            entries[i].verdict = TRenameVerdict::TargetExists;
            changed = true;
        }
    }

    // Folders to create for the batch, parents first.
    auto &steps = plan.m_steps;
    steps.reserve(n + 16);
    // Folders already given a creation step, so rows sharing a missing parent create it once.
    QSet<QByteArray> planned;
    for (std::size_t i = 0; i < n; ++i) {
        // An existing target folder needs no step; Trash has no target folder.
        if (!live(entries[i].verdict) || wishes[i].op == TRenameOp::Trash || toOf[i]->exists)
            continue;
        QByteArrayList missing;
        QByteArray folder = wishes[i].toFolder;
        // With '/a' existing and a target of '/a/b/c', missing becomes ['/a/b', '/a/b/c'], so
        // parents are created first.
        while (folder != "/" && !folders.get(folder).exists && !planned.contains(folder)) {
            missing.prepend(folder);
            planned.insert(folder);
            const qsizetype slash = folder.lastIndexOf('/');
            folder = slash <= 0 ? QByteArray("/") : folder.left(slash);
        }
        // Creation steps have entry -1 and group -1, and all of them come before any trash,
        // rename, move or copy step.
        for (const QByteArray &f : missing)
            steps.push_back({TRenameOp::CreateFolder, {}, f, -1, -1});
    }
    // Every trash step goes before all renames, moves and copies, so the names it frees are
    // already free for them.
    for (std::size_t i = 0; i < n; ++i)
        if (live(entries[i].verdict) && wishes[i].op == TRenameOp::Trash)
            steps.push_back({TRenameOp::Trash, entries[i].from, {}, int(i), -1});

    // The rest in dependency order: what frees a name goes before what takes it.
    std::vector<int> state(n, 0);
    // state per entry: 0 not seen, 1 on the current path, 2 already emitted; groups numbers the
    // cycles.
    int groups = 0;
    int temps = 0;
    auto emitStep = [&](std::size_t i, const QByteArray &from, const QByteArray &to, int group) {
        steps.push_back({wishes[i].op, from, to, int(i), group});
    };
    // Picks '.norva-rename-<pid>-<n>' absent from the source folder's listing and adds it there
    // with inode 0. A later cycle in the same folder therefore gets a different name, and temps
    // keeps counting across folders.
    auto tempFor = [&](std::size_t i) {
        TFolder &f = folders.listed(wishes[i].fromFolder);
        QByteArray name;
        do {
            name = ".norva-rename-" + QByteArray::number(QCoreApplication::applicationPid()) + '-' +
                   QByteArray::number(++temps);
        } while (f.names.find(view(name)) >= 0);
        f.names.insert(view(name));
        f.inodes.push_back(0);
        return joinFolderName(wishes[i].fromFolder, name);
    };
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < n; ++start) {
        if (state[start] || !live(entries[start].verdict) || wishes[start].op == TRenameOp::Trash)
            continue;
        path.clear();
        long cur = long(start);
        // Follows each entry to the one that must free its target first, until it reaches a step
        // with no dependency, an emitted step or one on the path.
        while (cur >= 0 && state[std::size_t(cur)] == 0) {
            state[std::size_t(cur)] = 1;
            path.push_back(std::size_t(cur));
            const long next = dep[std::size_t(cur)];
            // A trash step is already first.
            cur = next >= 0 && wishes[std::size_t(next)].op == TRenameOp::Trash ? -1 : next;
        }
        std::size_t stop = 0; // path[stop..] are emitted newest first
        // Reaching an entry still in state 1 means the path has closed a cycle from that entry
        // onwards.
        if (cur >= 0 && state[std::size_t(cur)] == 1) {
            // A cycle path[j..]: its first member goes through a temporary name.
            std::size_t j = 0;
            while (path[j] != std::size_t(cur))
                ++j;
            // Moving c0 to a temporary name frees its source, which the last cycle member's target
            // needs; the others can then follow back to path[j + 1], and c0 finally leaves the
            // temporary name for its target.
            const std::size_t c0 = path[j];
            const int group = groups++;
            const QByteArray temp = tempFor(c0);
            // Rows 0 (a to b) and 1 (b to a) in one folder give dep 0→1 and 1→0, with path [0, 1]
            // and j 0. The steps are a to temp, b to a, then temp to b, all in one group, and row
            // 0 becomes ViaTemporary.
            steps.push_back({TRenameOp::Rename, entries[c0].from, temp, int(c0), group});
            for (std::size_t k = path.size(); k-- > j + 1;)
                emitStep(path[k], entries[path[k]].from, entries[path[k]].to, group);
            emitStep(c0, temp, entries[c0].to, group);
            entries[c0].verdict = TRenameVerdict::ViaTemporary;
            stop = j;
            for (std::size_t k = j; k < path.size(); ++k)
                state[path[k]] = 2;
            // The members before the cycle depend on it, so they follow it with no group, the one
            // nearest the cycle first.
            for (std::size_t k = stop; k-- > 0;) {
                emitStep(path[k], entries[path[k]].from, entries[path[k]].to, -1);
                state[path[k]] = 2;
            }
            continue;
        }
        // No cycle: the last member's target is free or was freed by an emitted step, so the path
        // runs from its end back to start.
        for (std::size_t k = path.size(); k-- > 0;) {
            emitStep(path[k], entries[path[k]].from, entries[path[k]].to, -1);
            state[path[k]] = 2;
        }
    }
    return plan;
}
