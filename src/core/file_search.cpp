#include "core/file_search.h"

#include "core/file_classes.h"
#include "core/mask_match.h"
#include "core/stop_flag.h"
#include "core/trace_context.h"
#include "core/util_text.h"
#include "platform/folder_reader.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <exception>
#include <unordered_map>

namespace {

const QString kBegin = QStringLiteral("Iniciando");
const QString kEnd = QStringLiteral("Finalizado");

using norva::platform::TFolderEntryKind;
enum TEntryKind : unsigned char { ekFile, ekFolder, ekLinkToFolder };

TEntryKind entryKind(TFolderEntryKind kind) {
    switch (kind) {
    case TFolderEntryKind::Folder:
        return ekFolder;
    case TFolderEntryKind::LinkToFolder:
        return ekLinkToFolder;
    default:
        return ekFile;
    }
}

QString normalFolder(const QString &folderArg) {
    QString folder = folderArg;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString joinPath(const QString &folder, const QString &name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

std::string joinBytes(const std::string &folder, const char *name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    out.append(name);
    return out;
}

} // namespace

// The masks of one search and how each entry of a folder is judged against all of them at once.
struct TFileSearch::TWalk {
    struct TMask {
        explicit TMask(const QString &mask)
            : matcher(mask), all(mask.trimmed() == QLatin1String("*.*")) {}
        TMaskMatcher matcher;
        bool all;
    };
    std::vector<TMask> masks;
    // "*.ext" masks by their upper-cased extension; the rest are tested one by one.
    std::unordered_map<std::string, std::vector<int>> byExt;
    std::vector<int> alls, others;
    // For "*.ext" masks every file found has the same extension, so the class test of the find
    // event is answered once per mask: -1 unknown, 0 or 1.
    std::vector<signed char> wanted;
    bool checkListed = false;         // the list held files before this search: look paths up
    mutable std::size_t fileHits = 0; // hits on files, all masks: room to reserve in the list
    std::size_t current = 0;
    bool subDirs = false;
    bool keep = false; // keep what was read for the masks after the first

    TWalk(const QStringList &masksArg, bool subDirsArg)
        : subDirs(subDirsArg), keep(masksArg.size() > 1) {
        for (const QString &m : masksArg) {
            masks.emplace_back(m);
            const int k = int(masks.size()) - 1;
            if (masks.back().all)
                alls.push_back(k);
            else if (!masks.back().matcher.extKey().empty())
                byExt[masks.back().matcher.extKey()].push_back(k);
            else
                others.push_back(k);
            wanted.push_back(-1);
        }
    }
};

// One folder as read: its sub-folders and the entries that some mask's wildcard listing returns.
// Names share one buffer per folder; a search over many masks keeps the whole tree of these.
struct TFileSearch::TListing {
    struct TEntry {
        int off = 0, len = 0;       // the name in names
        int rawOff = 0, rawLen = 0; // its bytes in rawNames (folders only)
        TEntryKind kind = ekFile;
        bool listed = false; // listed by an earlier mask of this search
    };
    struct TSub {
        int entry;
        std::unique_ptr<TListing> listing; // read when first entered
    };
    struct THit {
        int mask;
        int entry;
        bool accepted; // the entry test (a file name that matches); folders are always accepted
    };
    QString path;
    std::string bytes;
    QString names;
    std::string rawNames;
    std::vector<TEntry> entries;
    std::vector<TSub> subs; // the folders, in order
    std::vector<THit> hits; // ordered by mask, then by entry
    std::size_t cursor = 0; // first hit of the mask being answered; masks come in order

    QStringView name(const TEntry &entry) const {
        return QStringView(names).mid(entry.off, entry.len);
    }
    static std::unique_ptr<TListing> read(const TWalk &walk, const QString &path, std::string bytes,
                                          bool follow);
};

std::unique_ptr<TFileSearch::TListing> TFileSearch::TListing::read(const TWalk &walk,
                                                                   const QString &path,
                                                                   std::string bytes, bool follow) {
    auto listing = std::make_unique<TListing>();
    listing->path = path;
    listing->bytes = std::move(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8);
    std::string ext;
    std::vector<THit> found;
    // An unreadable folder has nothing to list, silently.
    norva::platform::readFolder(
        listing->bytes, follow, [&](const char *name, std::size_t len, TFolderEntryKind kindArg) {
            if (stopRequested())
                return false;
            found.clear();
            const int index = int(listing->entries.size());
            for (int k : walk.alls)
                found.push_back(
                    {k, index, walk.masks[std::size_t(k)].matcher.matchesBytes(name, len)});
            if (!walk.byExt.empty()) {
                foldedExtKey(name, len, ext);
                if (!ext.empty())
                    if (auto it = walk.byExt.find(ext); it != walk.byExt.end())
                        for (int k : it->second)
                            found.push_back({k, index, true});
            }
            for (int k : walk.others)
                if (walk.masks[std::size_t(k)].matcher.matchesBytes(name, len))
                    found.push_back({k, index, true});
            const TEntryKind kind = entryKind(kindArg);
            if (found.empty() && kind != ekFolder)
                return true;
            TEntry entry;
            entry.kind = kind;
            entry.off = int(listing->names.size());
            listing->names.resize(entry.off + decoder.requiredSpace(qsizetype(len)));
            decoder.resetState();
            QChar *out = decoder.appendToBuffer(listing->names.data() + entry.off,
                                                QByteArrayView(name, qsizetype(len)));
            entry.len = int(out - (listing->names.constData() + entry.off));
            listing->names.resize(entry.off + entry.len);
            if (kind == ekFolder) {
                entry.rawOff = int(listing->rawNames.size());
                entry.rawLen = int(len);
                listing->rawNames.append(name, len);
                listing->subs.push_back({index, nullptr});
            }
            listing->entries.push_back(entry);
            listing->hits.insert(listing->hits.end(), found.begin(), found.end());
            if (kind == ekFile)
                walk.fileHits += found.size();
            return true;
        });
    std::stable_sort(listing->hits.begin(), listing->hits.end(),
                     [](const THit &a, const THit &b) { return a.mask < b.mask; });
    return listing;
}

// ---------------------------------------------------------------------------------------------

TFileSearch::TFileSearch() = default;
TFileSearch::~TFileSearch() = default;

void TFileSearch::begin() {
    if (m_doOnSearchbegin)
        m_doOnSearchbegin(kBegin);
}

void TFileSearch::end() {
    if (m_doOnSearchEnd)
        m_doOnSearchEnd(kEnd);
}

bool TFileSearch::wantedClass(const QString &path) const {
    switch (m_searchTypeX) {
    case sftxAudio:
        return isAudioFile(path);
    case sftxVideo:
        return isVideoFile(path);
    case sftxPicture:
        return isPictureFile(path);
    case sftxAny:
        break;
    }
    return true;
}

bool TFileSearch::wanted(TWalk &walk, const QString &path) const {
    if (m_searchTypeX == sftxAny)
        return true;
    const TWalk::TMask &mask = walk.masks[walk.current];
    if (mask.matcher.extKey().empty())
        return wantedClass(path);
    signed char &known = walk.wanted[walk.current];
    if (known < 0)
        known = wantedClass(path) ? 1 : 0;
    return known == 1;
}

// The exact-path check: within one search an entry is listed once (its own mark); files listed
// by earlier searches are looked up by path, their set brought up to date here.
void TFileSearch::prepareWalk(TWalk &walk) {
    for (; m_listedUpTo < m_findedFileList.size(); ++m_listedUpTo)
        m_listed.insert(m_findedFileList[m_listedUpTo]);
    walk.checkListed = !m_listed.isEmpty();
}

void TFileSearch::descend(TWalk &walk, TListing &listing, std::size_t subIndex) {
    const TListing::TSub &sub = listing.subs[subIndex];
    std::unique_ptr<TListing> fresh;
    TListing *child = sub.listing.get();
    if (!child) {
        const TListing::TEntry &entry = listing.entries[std::size_t(sub.entry)];
        std::string bytes = listing.bytes;
        if (bytes.empty() || bytes.back() != '/')
            bytes.push_back('/');
        bytes.append(listing.rawNames, std::size_t(entry.rawOff), std::size_t(entry.rawLen));
        fresh = TListing::read(walk, joinPath(listing.path, listing.name(entry).toString()),
                               std::move(bytes), false);
        child = fresh.get();
    }
    searchFolder(walk, *child);
    if (fresh && walk.keep)
        listing.subs[subIndex].listing = std::move(fresh);
}

// One folder for the current mask: sub-folders first (unless the mask is "*.*"), then the
// entries the mask's wildcard listing returns, each announced.
void TFileSearch::searchFolder(TWalk &walk, TListing &listing) {
    m_searchType = 1;
    begin();
    const bool all = walk.masks[walk.current].all;
    if (!all && walk.subDirs) {
        for (std::size_t i = 0; i < listing.subs.size() && !stopRequested(); ++i)
            descend(walk, listing, i);
    }
    const int mask = int(walk.current);
    std::size_t &hit = listing.cursor;
    while (hit < listing.hits.size() && listing.hits[hit].mask < mask)
        ++hit;
    std::size_t sub = 0; // "*.*" descends into the folders as it meets them, in order
    int count = 0;
    for (; hit < listing.hits.size() && listing.hits[hit].mask == mask && !stopRequested(); ++hit) {
        const TListing::THit &h = listing.hits[hit];
        TListing::TEntry &entry = listing.entries[std::size_t(h.entry)];
        // A sub-folder whose name fits the mask was searched above already.
        if (entry.kind == ekFolder && walk.subDirs && all) {
            while (sub < listing.subs.size() && listing.subs[sub].entry < h.entry)
                ++sub;
            if (sub < listing.subs.size() && listing.subs[sub].entry == h.entry)
                descend(walk, listing, sub);
        }
        const QStringView name = listing.name(entry);
        const bool slash = listing.path.endsWith(QLatin1Char('/'));
        QString path(listing.path.size() + (slash ? 0 : 1) + name.size(), Qt::Uninitialized);
        QChar *out = std::copy(listing.path.cbegin(), listing.path.cend(), path.data());
        if (!slash)
            *out++ = QLatin1Char('/');
        std::copy(name.begin(), name.end(), out);
        ++count;
        if (m_doOnSearchDo)
            m_doOnSearchDo(int(m_findedFileList.size()) - 1, count, path);
        if (entry.kind != ekFile || !h.accepted || entry.listed ||
            (walk.checkListed && m_listed.contains(path)))
            continue;
        m_findedFileList.append(path);
        entry.listed = true;
        if (m_doOnSearchFind && wanted(walk, path))
            m_doOnSearchFind(int(m_findedFileList.size()) - 1, path);
    }
    end();
}

// Errors are swallowed (logged); the outermost call clears the stop flag, so a "Stop" ends the
// whole search, nested folders and later masks included.
void TFileSearch::run(const QString &operation, const std::function<void()> &body) {
    ++m_depth;
    try {
        body();
    } catch (const std::exception &e) {
        setTrace(QStringLiteral("Util"), operation, QStringLiteral("Search"));
        reportError(QString::fromLocal8Bit(e.what()));
    }
    if (--m_depth == 0)
        clearStop();
}

void TFileSearch::myFileGetList(const QString &folderName, const QString &ext, bool subDirs) {
    run(QStringLiteral("MyFileGetList"), [&] {
        TWalk walk(QStringList{ext}, subDirs);
        prepareWalk(walk);
        const QString folder = normalFolder(folderName);
        auto root = TListing::read(walk, folder, QFile::encodeName(folder).toStdString(), true);
        searchFolder(walk, *root);
    });
}

void TFileSearch::myFileGetListOMask(const QString &folderName, const QString &ext, bool subDirs) {
    run(QStringLiteral("MyFileGetListOMask"), [&] {
        begin();
        QStringList masks = ext.split(QLatin1Char(';'));
        for (QString &m : masks)
            m = m.trimmed();
        TWalk walk(masks, subDirs);
        prepareWalk(walk);
        const QString folder = normalFolder(folderName);
        std::unique_ptr<TListing> root;
        for (std::size_t k = 0; k < walk.masks.size() && !stopRequested(); ++k) {
            walk.current = k;
            if (!root)
                root = TListing::read(walk, folder, QFile::encodeName(folder).toStdString(), true);
            searchFolder(walk, *root);
            // Every folder is read now: the list's final size is known within duplicates.
            if (k == 0)
                m_findedFileList.reserve(m_findedFileList.size() + qsizetype(walk.fileHits));
        }
        clearStop();
        end();
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

void listInto(const QString &folder, const std::string &bytes, QStringList &list,
              const TMaskMatcher &matcher, const QString &maskExt, bool recurse, bool follow) {
    QStringList files;
    std::vector<std::pair<QString, std::string>> folders;
    const bool read = norva::platform::readFolder(
        bytes, follow, [&](const char *nameArg, std::size_t, TFolderEntryKind kind) {
            const QString name = QFile::decodeName(nameArg);
            if (kind == TFolderEntryKind::Folder) {
                if (recurse && fileExtension(name).isEmpty())
                    folders.emplace_back(name, nameArg);
            } else if (kind == TFolderEntryKind::File && matcher.matches(name) &&
                       (maskExt == QLatin1String(".*") ||
                        upperCaseLatin(fileExtension(name)) == upperCaseLatin(maskExt))) {
                files << joinPath(folder, name);
            }
            return true;
        });
    if (!read)
        return;
    for (const auto &[name, raw] : folders)
        listInto(joinPath(folder, name), joinBytes(bytes, raw.c_str()), list, matcher, maskExt,
                 recurse, false);
    list << files;
}

} // namespace

void listFilesByMask(const QString &folderArg, QStringList &list, const QString &mask,
                     bool recurse) {
    const QString folder = normalFolder(folderArg);
    listInto(folder, QFile::encodeName(folder).toStdString(), list, TMaskMatcher(mask),
             fileExtension(mask), recurse, true);
}
