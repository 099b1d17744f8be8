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

TEntryKind EntryKind(TFolderEntryKind aKind) {
    switch (aKind) {
    case TFolderEntryKind::Folder: return ekFolder;
    case TFolderEntryKind::LinkToFolder: return ekLinkToFolder;
    default: return ekFile;
    }
}

QString NormalFolder(const QString &aFolder) {
    QString folder = aFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString JoinPath(const QString &aFolder, const QString &aName) {
    return aFolder.endsWith(QLatin1Char('/')) ? aFolder + aName
                                              : aFolder + QLatin1Char('/') + aName;
}

std::string JoinBytes(const std::string &aFolder, const char *aName) {
    std::string out = aFolder;
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    out.append(aName);
    return out;
}

} // namespace

// The masks of one search and how each entry of a folder is judged against all of them at once.
struct TFileSearch::TWalk {
    struct TMask {
        explicit TMask(const QString &aMask)
            : matcher(aMask), all(aMask.trimmed() == QLatin1String("*.*")) {}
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
    bool checkListed = false; // the list held files before this search: look paths up
    mutable std::size_t fileHits = 0; // hits on files, all masks: room to reserve in the list
    std::size_t current = 0;
    bool subDirs = false;
    bool keep = false; // keep what was read for the masks after the first

    TWalk(const QStringList &aMasks, bool aSubDirs) : subDirs(aSubDirs), keep(aMasks.size() > 1) {
        for (const QString &m : aMasks) {
            masks.emplace_back(m);
            const int k = int(masks.size()) - 1;
            if (masks.back().all)
                alls.push_back(k);
            else if (!masks.back().matcher.ExtKey().empty())
                byExt[masks.back().matcher.ExtKey()].push_back(k);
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

    QStringView Name(const TEntry &aEntry) const {
        return QStringView(names).mid(aEntry.off, aEntry.len);
    }
    static std::unique_ptr<TListing> Read(const TWalk &aWalk, const QString &aPath,
                                          std::string aBytes, bool aFollow);
};

std::unique_ptr<TFileSearch::TListing> TFileSearch::TListing::Read(const TWalk &aWalk,
                                                                   const QString &aPath,
                                                                   std::string aBytes,
                                                                   bool aFollow) {
    auto listing = std::make_unique<TListing>();
    listing->path = aPath;
    listing->bytes = std::move(aBytes);
    QStringDecoder decoder(QStringDecoder::Utf8);
    std::string ext;
    std::vector<THit> found;
    // An unreadable folder has nothing to list, silently.
    norva::platform::ReadFolder(listing->bytes, aFollow, [&](const char *name, std::size_t len,
                                                             TFolderEntryKind aKind) {
        if (StopRequested())
            return false;
        found.clear();
        const int index = int(listing->entries.size());
        for (int k : aWalk.alls)
            found.push_back({k, index, aWalk.masks[std::size_t(k)].matcher.MatchesBytes(name, len)});
        if (!aWalk.byExt.empty()) {
            FoldedExtKey(name, len, ext);
            if (!ext.empty())
                if (auto it = aWalk.byExt.find(ext); it != aWalk.byExt.end())
                    for (int k : it->second)
                        found.push_back({k, index, true});
        }
        for (int k : aWalk.others)
            if (aWalk.masks[std::size_t(k)].matcher.MatchesBytes(name, len))
                found.push_back({k, index, true});
        const TEntryKind kind = EntryKind(aKind);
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
            aWalk.fileHits += found.size();
        return true;
    });
    std::stable_sort(listing->hits.begin(), listing->hits.end(),
                     [](const THit &a, const THit &b) { return a.mask < b.mask; });
    return listing;
}

// ---------------------------------------------------------------------------------------------

TFileSearch::TFileSearch() = default;
TFileSearch::~TFileSearch() = default;

void TFileSearch::Begin() {
    if (FDoOnSearchbegin)
        FDoOnSearchbegin(kBegin);
}

void TFileSearch::End() {
    if (FDoOnSearchEnd)
        FDoOnSearchEnd(kEnd);
}

bool TFileSearch::WantedClass(const QString &aPath) const {
    switch (FSearchTypeX) {
    case sftxAudio:
        return IsAudioFile(aPath);
    case sftxVideo:
        return IsVideoFile(aPath);
    case sftxPicture:
        return IsPictureFile(aPath);
    case sftxAny:
        break;
    }
    return true;
}

bool TFileSearch::Wanted(TWalk &aWalk, const QString &aPath) const {
    if (FSearchTypeX == sftxAny)
        return true;
    const TWalk::TMask &mask = aWalk.masks[aWalk.current];
    if (mask.matcher.ExtKey().empty())
        return WantedClass(aPath);
    signed char &known = aWalk.wanted[aWalk.current];
    if (known < 0)
        known = WantedClass(aPath) ? 1 : 0;
    return known == 1;
}

// The exact-path check: within one search an entry is listed once (its own mark); files listed
// by earlier searches are looked up by path, their set brought up to date here.
void TFileSearch::PrepareWalk(TWalk &aWalk) {
    for (; FListedUpTo < FFindedFileList.size(); ++FListedUpTo)
        FListed.insert(FFindedFileList[FListedUpTo]);
    aWalk.checkListed = !FListed.isEmpty();
}

void TFileSearch::Descend(TWalk &aWalk, TListing &aListing, std::size_t aSubIndex) {
    const TListing::TSub &aSub = aListing.subs[aSubIndex];
    std::unique_ptr<TListing> fresh;
    TListing *child = aSub.listing.get();
    if (!child) {
        const TListing::TEntry &entry = aListing.entries[std::size_t(aSub.entry)];
        std::string bytes = aListing.bytes;
        if (bytes.empty() || bytes.back() != '/')
            bytes.push_back('/');
        bytes.append(aListing.rawNames, std::size_t(entry.rawOff), std::size_t(entry.rawLen));
        fresh = TListing::Read(aWalk, JoinPath(aListing.path, aListing.Name(entry).toString()),
                               std::move(bytes), false);
        child = fresh.get();
    }
    SearchFolder(aWalk, *child);
    if (fresh && aWalk.keep)
        aListing.subs[aSubIndex].listing = std::move(fresh);
}

// One folder for the current mask: sub-folders first (unless the mask is "*.*"), then the
// entries the mask's wildcard listing returns, each announced.
void TFileSearch::SearchFolder(TWalk &aWalk, TListing &aListing) {
    FSearchType = 1;
    Begin();
    const bool all = aWalk.masks[aWalk.current].all;
    if (!all && aWalk.subDirs) {
        for (std::size_t i = 0; i < aListing.subs.size() && !StopRequested(); ++i)
            Descend(aWalk, aListing, i);
    }
    const int mask = int(aWalk.current);
    std::size_t &hit = aListing.cursor;
    while (hit < aListing.hits.size() && aListing.hits[hit].mask < mask)
        ++hit;
    std::size_t sub = 0; // "*.*" descends into the folders as it meets them, in order
    int count = 0;
    for (; hit < aListing.hits.size() && aListing.hits[hit].mask == mask && !StopRequested();
         ++hit) {
        const TListing::THit &h = aListing.hits[hit];
        TListing::TEntry &entry = aListing.entries[std::size_t(h.entry)];
        // A sub-folder whose name fits the mask was searched above already.
        if (entry.kind == ekFolder && aWalk.subDirs && all) {
            while (sub < aListing.subs.size() && aListing.subs[sub].entry < h.entry)
                ++sub;
            if (sub < aListing.subs.size() && aListing.subs[sub].entry == h.entry)
                Descend(aWalk, aListing, sub);
        }
        const QStringView name = aListing.Name(entry);
        const bool slash = aListing.path.endsWith(QLatin1Char('/'));
        QString path(aListing.path.size() + (slash ? 0 : 1) + name.size(), Qt::Uninitialized);
        QChar *out = std::copy(aListing.path.cbegin(), aListing.path.cend(), path.data());
        if (!slash)
            *out++ = QLatin1Char('/');
        std::copy(name.begin(), name.end(), out);
        ++count;
        if (FDoOnSearchDo)
            FDoOnSearchDo(int(FFindedFileList.size()) - 1, count, path);
        if (entry.kind != ekFile || !h.accepted || entry.listed ||
            (aWalk.checkListed && FListed.contains(path)))
            continue;
        FFindedFileList.append(path);
        entry.listed = true;
        if (FDoOnSearchFind && Wanted(aWalk, path))
            FDoOnSearchFind(int(FFindedFileList.size()) - 1, path);
    }
    End();
}

// Errors are swallowed (logged); the outermost call clears the stop flag, so a "Stop" ends the
// whole search, nested folders and later masks included.
void TFileSearch::Run(const QString &aOperation, const std::function<void()> &aBody) {
    ++FDepth;
    try {
        aBody();
    } catch (const std::exception &e) {
        SetTrace(QStringLiteral("Util"), aOperation, QStringLiteral("Search"));
        ReportError(QString::fromLocal8Bit(e.what()));
    }
    if (--FDepth == 0)
        ClearStop();
}

void TFileSearch::MyFileGetList(const QString &aFolderName, const QString &aExt, bool aSubDirs) {
    Run(QStringLiteral("MyFileGetList"), [&] {
        TWalk walk(QStringList{aExt}, aSubDirs);
        PrepareWalk(walk);
        const QString folder = NormalFolder(aFolderName);
        auto root = TListing::Read(walk, folder, QFile::encodeName(folder).toStdString(), true);
        SearchFolder(walk, *root);
    });
}

void TFileSearch::MyFileGetListOMask(const QString &aFolderName, const QString &aExt,
                                     bool aSubDirs) {
    Run(QStringLiteral("MyFileGetListOMask"), [&] {
        Begin();
        QStringList masks = aExt.split(QLatin1Char(';'));
        for (QString &m : masks)
            m = m.trimmed();
        TWalk walk(masks, aSubDirs);
        PrepareWalk(walk);
        const QString folder = NormalFolder(aFolderName);
        std::unique_ptr<TListing> root;
        for (std::size_t k = 0; k < walk.masks.size() && !StopRequested(); ++k) {
            walk.current = k;
            if (!root)
                root = TListing::Read(walk, folder, QFile::encodeName(folder).toStdString(), true);
            SearchFolder(walk, *root);
            // Every folder is read now: the list's final size is known within duplicates.
            if (k == 0)
                FFindedFileList.reserve(FFindedFileList.size() + qsizetype(walk.fileHits));
        }
        ClearStop();
        End();
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

void ListInto(const QString &aFolder, const std::string &aBytes, QStringList &aList,
              const TMaskMatcher &aMatcher, const QString &aMaskExt, bool aRecurse, bool aFollow) {
    QStringList files;
    std::vector<std::pair<QString, std::string>> folders;
    const bool read = norva::platform::ReadFolder(
        aBytes, aFollow, [&](const char *aName, std::size_t, TFolderEntryKind aKind) {
            const QString name = QFile::decodeName(aName);
            if (aKind == TFolderEntryKind::Folder) {
                if (aRecurse && FileExtension(name).isEmpty())
                    folders.emplace_back(name, aName);
            } else if (aKind == TFolderEntryKind::File && aMatcher.Matches(name) &&
                       (aMaskExt == QLatin1String(".*") ||
                        UpperCaseLatin(FileExtension(name)) == UpperCaseLatin(aMaskExt))) {
                files << JoinPath(aFolder, name);
            }
            return true;
        });
    if (!read)
        return;
    for (const auto &[name, raw] : folders)
        ListInto(JoinPath(aFolder, name), JoinBytes(aBytes, raw.c_str()), aList, aMatcher,
                 aMaskExt, aRecurse, false);
    aList << files;
}

} // namespace

void ListFilesByMask(const QString &aFolder, QStringList &aList, const QString &aMask,
                     bool aRecurse) {
    const QString folder = NormalFolder(aFolder);
    ListInto(folder, QFile::encodeName(folder).toStdString(), aList, TMaskMatcher(aMask),
             FileExtension(aMask), aRecurse, true);
}
