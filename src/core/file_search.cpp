#include "core/file_search.h"

#include "core/file_classes.h"
#include "core/mask_match.h"
#include "core/stop_flag.h"
#include "core/trace_context.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <unordered_map>

namespace {

const QString kBegin = QStringLiteral("Iniciando");
const QString kEnd = QStringLiteral("Finalizado");

enum TEntryKind : unsigned char { ekFile, ekFolder, ekLinkToFolder };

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

// The kind of one directory entry from its type; a stat only for links and for file systems
// that give no type. A link is never followed into, but one to a folder must not be listed.
TEntryKind KindOf(int aDirFd, const dirent *aEntry) {
    switch (aEntry->d_type) {
    case DT_DIR:
        return ekFolder;
    case DT_LNK:
        break;
    case DT_UNKNOWN: {
        struct stat st;
        if (fstatat(aDirFd, aEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return ekFile;
        if (S_ISDIR(st.st_mode))
            return ekFolder;
        if (!S_ISLNK(st.st_mode))
            return ekFile;
        break;
    }
    default:
        return ekFile;
    }
    struct stat st;
    return fstatat(aDirFd, aEntry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode) ? ekLinkToFolder
                                                                               : ekFile;
}

// Opens a folder for reading; sub-folders with O_NOFOLLOW so that a folder swapped for a link
// meanwhile is not entered.
DIR *OpenFolder(const std::string &aPath, bool aFollow) {
    const int fd = ::open(aPath.empty() ? "." : aPath.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (aFollow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return nullptr;
    DIR *dir = fdopendir(fd);
    if (!dir)
        ::close(fd);
    return dir;
}

bool IsDots(const char *aName) {
    return aName[0] == '.' && (aName[1] == 0 || (aName[1] == '.' && aName[2] == 0));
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
    std::vector<int> others;
    std::size_t current = 0;
    bool subDirs = false;
    bool keep = false; // keep what was read for the masks after the first

    TWalk(const QStringList &aMasks, bool aSubDirs) : subDirs(aSubDirs), keep(aMasks.size() > 1) {
        for (const QString &m : aMasks) {
            masks.emplace_back(m);
            const int k = int(masks.size()) - 1;
            if (!masks.back().matcher.ExtKey().empty())
                byExt[masks.back().matcher.ExtKey()].push_back(k);
            else
                others.push_back(k);
        }
    }
};

// One folder as read: its sub-folders and the entries that some mask's wildcard listing returns.
struct TFileSearch::TListing {
    struct TEntry {
        QString name;
        std::string raw; // the name's bytes, for folders
        TEntryKind kind = ekFile;
        std::unique_ptr<TListing> child;
    };
    struct THit {
        int mask;
        int entry;
        bool accepted; // the entry test (a file name that matches); folders are always accepted
    };
    QString path;
    std::string bytes;
    std::vector<TEntry> entries;
    std::vector<THit> hits; // ordered by mask, then by entry

    static std::unique_ptr<TListing> Read(const TWalk &aWalk, const QString &aPath,
                                          const std::string &aBytes, bool aFollow);
};

std::unique_ptr<TFileSearch::TListing> TFileSearch::TListing::Read(const TWalk &aWalk,
                                                                   const QString &aPath,
                                                                   const std::string &aBytes,
                                                                   bool aFollow) {
    auto listing = std::make_unique<TListing>();
    listing->path = aPath;
    listing->bytes = aBytes;
    DIR *dir = OpenFolder(aBytes, aFollow);
    if (!dir)
        return listing; // unreadable: nothing to list, silently
    const int fd = dirfd(dir);
    std::string ext;
    std::vector<THit> found;
    while (const dirent *e = readdir(dir)) {
        if (StopRequested())
            break;
        const char *name = e->d_name;
        if (IsDots(name))
            continue;
        const std::size_t len = std::strlen(name);
        found.clear();
        const int index = int(listing->entries.size());
        for (std::size_t k = 0; k < aWalk.masks.size(); ++k)
            if (aWalk.masks[k].all)
                found.push_back({int(k), index, aWalk.masks[k].matcher.MatchesBytes(name, len)});
        if (!aWalk.byExt.empty()) {
            FoldedExtKey(name, len, ext);
            if (!ext.empty())
                if (auto it = aWalk.byExt.find(ext); it != aWalk.byExt.end())
                    for (int k : it->second)
                        found.push_back({k, index, true});
        }
        for (int k : aWalk.others)
            if (!aWalk.masks[std::size_t(k)].all &&
                aWalk.masks[std::size_t(k)].matcher.MatchesBytes(name, len))
                found.push_back({k, index, true});
        const TEntryKind kind = KindOf(fd, e);
        if (found.empty() && kind != ekFolder)
            continue;
        TEntry entry;
        entry.name = QFile::decodeName(QByteArray::fromRawData(name, qsizetype(len)));
        entry.kind = kind;
        if (kind == ekFolder)
            entry.raw.assign(name, len);
        listing->entries.push_back(std::move(entry));
        listing->hits.insert(listing->hits.end(), found.begin(), found.end());
    }
    closedir(dir);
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

void TFileSearch::Descend(TWalk &aWalk, TListing &aListing, std::size_t aEntry) {
    TListing::TEntry &entry = aListing.entries[aEntry];
    std::unique_ptr<TListing> fresh;
    TListing *child = entry.child.get();
    if (!child) {
        fresh = TListing::Read(aWalk, JoinPath(aListing.path, entry.name),
                               JoinBytes(aListing.bytes, entry.raw.c_str()), false);
        child = fresh.get();
    }
    SearchFolder(aWalk, *child);
    if (fresh && aWalk.keep)
        entry.child = std::move(fresh);
}

// One folder for the current mask: sub-folders first (unless the mask is "*.*"), then the
// entries the mask's wildcard listing returns, each announced.
void TFileSearch::SearchFolder(TWalk &aWalk, TListing &aListing) {
    FSearchType = 1;
    Begin();
    const bool all = aWalk.masks[aWalk.current].all;
    if (!all && aWalk.subDirs) {
        for (std::size_t i = 0; i < aListing.entries.size() && !StopRequested(); ++i)
            if (aListing.entries[i].kind == ekFolder)
                Descend(aWalk, aListing, i);
    }
    const int mask = int(aWalk.current);
    auto hit = std::lower_bound(aListing.hits.begin(), aListing.hits.end(), mask,
                                [](const TListing::THit &h, int m) { return h.mask < m; });
    int count = 0;
    for (; hit != aListing.hits.end() && hit->mask == mask && !StopRequested(); ++hit) {
        const TListing::TEntry &entry = aListing.entries[std::size_t(hit->entry)];
        // A sub-folder whose name fits the mask was searched above already; only "*.*"
        // descends here.
        if (entry.kind == ekFolder && aWalk.subDirs && all)
            Descend(aWalk, aListing, std::size_t(hit->entry));
        const QString path = JoinPath(aListing.path, entry.name);
        ++count;
        if (FDoOnSearchDo)
            FDoOnSearchDo(int(FFindedFileList.size()) - 1, count, path);
        if (entry.kind != ekFile || !hit->accepted || FListed.contains(path))
            continue;
        FFindedFileList.append(path);
        FListed.insert(path);
        if (FDoOnSearchFind && WantedClass(path))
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
        const QString folder = NormalFolder(aFolderName);
        std::unique_ptr<TListing> root;
        for (std::size_t k = 0; k < walk.masks.size() && !StopRequested(); ++k) {
            walk.current = k;
            if (!root)
                root = TListing::Read(walk, folder, QFile::encodeName(folder).toStdString(), true);
            SearchFolder(walk, *root);
        }
        ClearStop();
        End();
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

// "a"-"z" and the codes 224-252 upper-cased, as the playlist manager compares extensions.
QString UpperLatin(const QString &aText) {
    QString out = aText;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= 224 && u <= 252))
            c = QChar(char16_t(u - 32));
    }
    return out;
}

void ListInto(const QString &aFolder, const std::string &aBytes, QStringList &aList,
              const TMaskMatcher &aMatcher, const QString &aMaskExt, bool aRecurse, bool aFollow) {
    DIR *dir = OpenFolder(aBytes, aFollow);
    if (!dir)
        return;
    const int fd = dirfd(dir);
    QStringList files;
    std::vector<std::pair<QString, std::string>> folders;
    while (const dirent *e = readdir(dir)) {
        if (IsDots(e->d_name))
            continue;
        const TEntryKind kind = KindOf(fd, e);
        const QString name = QFile::decodeName(e->d_name);
        if (kind == ekFolder) {
            if (aRecurse && FileExtension(name).isEmpty())
                folders.emplace_back(name, e->d_name);
        } else if (kind == ekFile && aMatcher.Matches(name) &&
                   (aMaskExt == QLatin1String(".*") ||
                    UpperLatin(FileExtension(name)) == UpperLatin(aMaskExt))) {
            files << JoinPath(aFolder, name);
        }
    }
    closedir(dir);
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
