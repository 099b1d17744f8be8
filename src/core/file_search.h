#pragma once

// Folder search for the player and the slideshow (TFileSearch), and the plain extension listing
// of the playlist manager (listFilesByMask). Runs on the UI thread; the event handlers repaint
// the progress window and process pending messages, so its "Stop" button (the program-wide stop
// flag, core/stop_flag.h) is seen before the next entry.

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TSearchFTypeX { sftxAudio, sftxVideo, sftxPicture, sftxAny };
enum TSearchFType { sftFolder, sftFile, sftBoth };

using TOnSearchBegin = std::function<void(const QString &mess)>;
using TOnSearchEnd = std::function<void(const QString &mess)>;
using TOnSearchFind = std::function<void(int index, const QString &item)>;
using TOnSearchDo = std::function<void(int index, int count, const QString &item)>;

class TFileSearch {
public:
    TFileSearch();
    ~TFileSearch();
    TFileSearch(const TFileSearch &) = delete;
    TFileSearch &operator=(const TFileSearch &) = delete;

    // Adds every file of folderName (with subDirs, of its sub-folders too, each searched before
    // the folder's own files) whose name matches the mask ext. Folders given with "\" are read
    // with "/". Symbolic links to folders are not followed (they can loop).
    void myFileGetList(const QString &folderName, const QString &ext, bool subDirs);
    // The same for masks separated by ";", one after the other in the given order, while the stop
    // flag is clear; the folders are read once and the masks after the first are answered from
    // what was read. Clears the stop flag when done.
    void myFileGetListOMask(const QString &folderName, const QString &ext, bool subDirs);

    // Full paths of the files found, in the order found; a path is listed once.
    const QStringList &fileFileList() const { return m_findedFileList; }
    // Kept for its users; no rule of the search adds to it.
    const QStringList &fileFolderList() const { return m_findedFolderList; }
    QString mask() const { return m_mask; }
    void mask(const QString &mask) { m_mask = mask; }
    bool subDirs() const { return m_subDirs; }
    void subDirs(bool value) { m_subDirs = value; }
    int searchType() const { return m_searchType; }
    TSearchFTypeX searchTypeX() const { return m_searchTypeX; }
    void searchTypeX(TSearchFTypeX value) { m_searchTypeX = value; }

    void doOnSearchbegin(TOnSearchBegin event) { m_doOnSearchbegin = std::move(event); }
    void doOnSearchEnd(TOnSearchEnd event) { m_doOnSearchEnd = std::move(event); }
    void doOnSearchFind(TOnSearchFind event) { m_doOnSearchFind = std::move(event); }
    void doOnSearchDo(TOnSearchDo event) { m_doOnSearchDo = std::move(event); }

    struct TWalk;
    struct TListing;

private:
    void run(const QString &operation, const std::function<void()> &body);
    void searchFolder(TWalk &walk, TListing &listing);
    void descend(TWalk &walk, TListing &listing, std::size_t sub);
    void begin();
    void end();
    bool wantedClass(const QString &path) const;
    bool wanted(TWalk &walk, const QString &path) const;
    void prepareWalk(TWalk &walk);

    QStringList m_findedFileList;
    QSet<QString> m_listed; // paths of m_findedFileList up to m_listedUpTo, for the duplicate check
    qsizetype m_listedUpTo = 0;
    QStringList m_findedFolderList;
    QString m_mask = QStringLiteral("*.*");
    bool m_subDirs = false;
    int m_searchType = 0;
    TSearchFTypeX m_searchTypeX = sftxAny;
    TOnSearchBegin m_doOnSearchbegin;
    TOnSearchEnd m_doOnSearchEnd;
    TOnSearchFind m_doOnSearchFind;
    TOnSearchDo m_doOnSearchDo;
    int m_depth = 0; // public calls in progress; the outermost one clears the stop flag
};

// Adds to list the files of folder whose names fit mask and whose extension (compared upper-
// cased, Latin letters) is the mask's extension, any extension for ".*"; with recurse, first
// the same in every sub-folder whose name has no extension. No duplicate check, no events.
void listFilesByMask(const QString &folder, QStringList &list, const QString &mask, bool recurse);
