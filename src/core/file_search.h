#pragma once

// Folder search for the player and the slideshow (TFileSearch), and the plain extension listing
// of the playlist manager (ListFilesByMask). Runs on the UI thread; the event handlers repaint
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

using TOnSearchBegin = std::function<void(const QString &aMess)>;
using TOnSearchEnd = std::function<void(const QString &aMess)>;
using TOnSearchFind = std::function<void(int aIndex, const QString &aItem)>;
using TOnSearchDo = std::function<void(int aIndex, int aCount, const QString &aItem)>;

class TFileSearch {
public:
    TFileSearch();
    ~TFileSearch();
    TFileSearch(const TFileSearch &) = delete;
    TFileSearch &operator=(const TFileSearch &) = delete;

    // Adds every file of aFolderName (with aSubDirs, of its sub-folders too, each searched before
    // the folder's own files) whose name matches the mask aExt. Folders given with "\" are read
    // with "/". Symbolic links to folders are not followed (they can loop).
    void MyFileGetList(const QString &aFolderName, const QString &aExt, bool aSubDirs);
    // The same for masks separated by ";", one after the other in the given order, while the stop
    // flag is clear; the folders are read once and the masks after the first are answered from
    // what was read. Clears the stop flag when done.
    void MyFileGetListOMask(const QString &aFolderName, const QString &aExt, bool aSubDirs);

    // Full paths of the files found, in the order found; a path is listed once.
    const QStringList &p_FileFileList() const { return FFindedFileList; }
    // Kept for its users; no rule of the search adds to it.
    const QStringList &p_FileFolderList() const { return FFindedFolderList; }
    QString p_Mask() const { return FMask; }
    void p_Mask(const QString &aMask) { FMask = aMask; }
    bool p_SubDirs() const { return FSubDirs; }
    void p_SubDirs(bool aValue) { FSubDirs = aValue; }
    int p_SearchType() const { return FSearchType; }
    TSearchFTypeX p_SearchTypeX() const { return FSearchTypeX; }
    void p_SearchTypeX(TSearchFTypeX aValue) { FSearchTypeX = aValue; }

    void p_DoOnSearchbegin(TOnSearchBegin aEvent) { FDoOnSearchbegin = std::move(aEvent); }
    void p_DoOnSearchEnd(TOnSearchEnd aEvent) { FDoOnSearchEnd = std::move(aEvent); }
    void p_DoOnSearchFind(TOnSearchFind aEvent) { FDoOnSearchFind = std::move(aEvent); }
    void p_DoOnSearchDo(TOnSearchDo aEvent) { FDoOnSearchDo = std::move(aEvent); }

    struct TWalk;
    struct TListing;

private:
    void Run(const QString &aOperation, const std::function<void()> &aBody);
    void SearchFolder(TWalk &aWalk, TListing &aListing);
    void Descend(TWalk &aWalk, TListing &aListing, std::size_t aSub);
    void Begin();
    void End();
    bool WantedClass(const QString &aPath) const;
    bool Wanted(TWalk &aWalk, const QString &aPath) const;
    void PrepareWalk(TWalk &aWalk);

    QStringList FFindedFileList;
    QSet<QString> FListed; // paths of FFindedFileList up to FListedUpTo, for the duplicate check
    qsizetype FListedUpTo = 0;
    QStringList FFindedFolderList;
    QString FMask = QStringLiteral("*.*");
    bool FSubDirs = false;
    int FSearchType = 0;
    TSearchFTypeX FSearchTypeX = sftxAny;
    TOnSearchBegin FDoOnSearchbegin;
    TOnSearchEnd FDoOnSearchEnd;
    TOnSearchFind FDoOnSearchFind;
    TOnSearchDo FDoOnSearchDo;
    int FDepth = 0; // public calls in progress; the outermost one clears the stop flag
};

// Adds to aList the files of aFolder whose names fit aMask and whose extension (compared upper-
// cased, Latin letters) is the mask's extension, any extension for ".*"; with aRecurse, first
// the same in every sub-folder whose name has no extension. No duplicate check, no events.
void ListFilesByMask(const QString &aFolder, QStringList &aList, const QString &aMask,
                     bool aRecurse);
