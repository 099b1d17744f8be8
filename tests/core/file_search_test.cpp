/*
 * Exercises TFileSearch, which walks folders for names fitting a mask and appends full paths to
 * its file list, and the free listFilesByMask. A TRecorder bound to a search turns each begin,
 * end, do and find callback into one log line, so tests can compare whole event sequences. The
 * tests cover the defaults, depth-first order with sub-folders before a folder's own files, find
 * filtering by class, whole-path duplicate checks, multi-mask order, the global stop flag, links,
 * backslash paths and unreadable folders. Each test builds its tree of empty files under a fresh
 * test folder.
 */
#include "core/file_search.h"

#include "core/file_classes.h"
#include "core/stop_flag.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Creates the parent folders, then an empty file. An ASSERT failure here returns only from this
// helper, so the calling test carries on.
void makeFile(const QString &root, const QString &relative) {
    const QString path = root + QLatin1Char('/') + relative;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

void makeTree(const QString &root, const QStringList &files) {
    for (const QString &f : files)
        makeFile(root, f);
}

// Takes the list by value so the caller's list keeps its order; used where search order is not
// what is being checked.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Prefixes each relative path with root and '/', giving the absolute form the search reports.
QStringList under(const QString &root, const QStringList &relative) {
    QStringList out;
    for (const QString &r : relative)
        out << root + QLatin1Char('/') + r;
    return out;
}

// Every event as one line, in the order fired.
struct TRecorder {
    QStringList log;
    std::function<void()> onFind;

    // The callbacks capture this, so the recorder must outlive every search call on the bound
    // object. onFind runs after the find line is logged, letting a test act at the moment of a
    // hit.
    void bind(TFileSearch &search) {
        search.doOnSearchbegin([this](const QString &m) { log << "begin " + m; });
        search.doOnSearchEnd([this](const QString &m) { log << "end " + m; });
        search.doOnSearchDo([this](int i, int n, const QString &p) {
            log << QStringLiteral("do %1 %2 %3").arg(i).arg(n).arg(p);
        });
        search.doOnSearchFind([this](int i, const QString &p) {
            log << QStringLiteral("find %1 %2").arg(i).arg(p);
            if (onFind)
                onFind();
        });
    }
    int count(const QString &prefix) const {
        return int(std::count_if(log.begin(), log.end(),
                                 [&](const QString &l) { return l.startsWith(prefix); }));
    }
};

class FileSearchTest : public ::testing::Test {
protected:
    // The stop flag is global, so it is cleared before and after each test to keep one test's stop
    // from leaking into the next.
    void SetUp() override {
        clearStop();
        m_root = norva::test::newTestDir(QStringLiteral("search"));
    }
    void TearDown() override { clearStop(); }
    QString m_root;
};

TEST_F(FileSearchTest, StartsEmptyWithTheDefaults) {
    TFileSearch search;
    EXPECT_TRUE(search.fileFileList().isEmpty());
    EXPECT_TRUE(search.fileFolderList().isEmpty());
    EXPECT_EQ(search.mask(), QStringLiteral("*.*"));
    EXPECT_FALSE(search.subDirs());
    EXPECT_EQ(search.searchTypeX(), sftxAny);
}

TEST_F(FileSearchTest, OneFolderListsOnlyNamesEndingWithTheMask) {
    makeTree(m_root, {"a.mp3", "b.MP3", "c.wav", "d.mp3x", "mp3", "sub/e.mp3"});
    TFileSearch search;
    TRecorder rec;
    rec.bind(search);
    search.myFileGetList(m_root, QStringLiteral("*.mp3"), false);

    EXPECT_EQ(sorted(search.fileFileList()), under(m_root, {"a.mp3", "b.MP3"}));
    EXPECT_EQ(search.searchType(), 1);
    // Only entries fitting the mask fire events here: c.wav, d.mp3x, the bare "mp3" and the sub
    // folder fire none, while "b.MP3" matches despite its case.
    ASSERT_EQ(rec.log.size(), 6);
    EXPECT_EQ(rec.log.first(), QStringLiteral("begin Iniciando"));
    EXPECT_EQ(rec.log.last(), QStringLiteral("end Finalizado"));
    // Each examined entry: do (last index, count in this folder, path), then find for a new file.
    const QStringList &list = search.fileFileList();
    // The first number is -1 because the list is still empty; the second do carries 0 and a count
    // of 2.
    EXPECT_EQ(rec.log[1], QStringLiteral("do -1 1 ") + list[0]);
    EXPECT_EQ(rec.log[2], QStringLiteral("find 0 ") + list[0]);
    EXPECT_EQ(rec.log[3], QStringLiteral("do 0 2 ") + list[1]);
    EXPECT_EQ(rec.log[4], QStringLiteral("find 1 ") + list[1]);
}

TEST_F(FileSearchTest, SubFoldersAreSearchedDepthFirstBeforeTheFolderOwnFiles) {
    makeTree(m_root, {"x.mp3", "sub/y.mp3", "sub/deep/z.mp3"});
    TFileSearch search;
    TRecorder rec;
    rec.bind(search);
    search.myFileGetList(m_root, QStringLiteral("*.mp3"), true);

    const QString z = m_root + "/sub/deep/z.mp3", y = m_root + "/sub/y.mp3", x = m_root + "/x.mp3";
    EXPECT_EQ(search.fileFileList(), (QStringList{z, y, x}));
    // Each folder fires its own begin before anything is examined, so three begins come first.
    // Deep ends before sub's y is examined, and the root's x comes last. The first do number
    // follows the shared list across folders: -1, 0, 1.
    EXPECT_EQ(rec.log,
              (QStringList{"begin Iniciando", "begin Iniciando", "begin Iniciando", "do -1 1 " + z,
                           "find 0 " + z, "end Finalizado", "do 0 1 " + y, "find 1 " + y,
                           "end Finalizado", "do 1 1 " + x, "find 2 " + x, "end Finalizado"}));

    // Without recursion only the root's own file is listed.
    TFileSearch flat;
    flat.myFileGetList(m_root, QStringLiteral("*.mp3"), false);
    EXPECT_EQ(flat.fileFileList(), QStringList{x});
}

TEST_F(FileSearchTest, AllMaskListsEveryValidNameAndSearchesEachFolderOnce) {
    makeTree(m_root, {"README", "a.txt", "a:b", "a:b.txt", "s1/b.jpg", "s1/s2/c", "s3/d.mp3"});
    TFileSearch search;
    TRecorder rec;
    rec.bind(search);
    // The trailing '/' on the root does not appear doubled in the listed paths.
    search.myFileGetList(m_root + "/", QStringLiteral("*.*"), true);

    // README and s1/s2/c have no dot yet fit "*.*"; "a:b" is refused while "a:b.txt" is listed.
    EXPECT_EQ(sorted(search.fileFileList()),
              under(m_root, {"README", "a.txt", "a:b.txt", "s1/b.jpg", "s1/s2/c", "s3/d.mp3"}));
    // Four folders are searched: root, s1, s1/s2 and s3.
    EXPECT_EQ(rec.count("begin "), 4);
    EXPECT_EQ(rec.count("end "), 4);
    // Folders and the refused "a:b" are examined entries too.
    EXPECT_EQ(rec.count("do "), 10);
    EXPECT_EQ(rec.count("find "), 6);
}

// A sub-folder whose own name fits the mask is searched once, and never listed as a file.
TEST_F(FileSearchTest, FolderNamedLikeTheMaskIsSearchedOnce) {
    // album.mp3 fits "*.mp3" as a name but is only entered: one do for it, one begin for its
    // contents, and its t.mp3 is listed.
    makeTree(m_root, {"album.mp3/t.mp3", "u.mp3"});
    TFileSearch search;
    TRecorder rec;
    rec.bind(search);
    search.myFileGetList(m_root, QStringLiteral("*.mp3"), true);

    EXPECT_EQ(search.fileFileList(), under(m_root, {"album.mp3/t.mp3", "u.mp3"}));
    EXPECT_EQ(rec.count("begin "), 2);
    EXPECT_EQ(rec.count("find "), 2);
    EXPECT_EQ(rec.count("do "), 3);
    // Only one log line ends with the folder's own path, the do for album.mp3 itself.
    EXPECT_EQ(std::count_if(rec.log.begin(), rec.log.end(),
                            [&](const QString &l) { return l.endsWith(m_root + "/album.mp3"); }),
              1);
}

TEST_F(FileSearchTest, FindIsAnnouncedOnlyForTheChosenClass) {
    makeTree(m_root, {"a.mp3", "b.jpg", "c.mkv", "d.M4P", "e.txt"});
    // d.M4P is announced under both audio and video, matching its double class.
    struct {
        TSearchFTypeX type;
        QStringList announced;
    } cases[] = {{sftxAudio, {"a.mp3", "d.M4P"}},
                 {sftxVideo, {"c.mkv", "d.M4P"}},
                 {sftxPicture, {"b.jpg"}},
                 {sftxAny, {"a.mp3", "b.jpg", "c.mkv", "d.M4P", "e.txt"}}};
    for (const auto &c : cases) {
        TFileSearch search;
        search.searchTypeX(c.type);
        QStringList announced;
        // The index passed to find is where the path now sits in the list, checked while the
        // search is still running.
        search.doOnSearchFind([&](int i, const QString &p) {
            EXPECT_EQ(search.fileFileList().value(i), p);
            announced << p;
        });
        search.myFileGetList(m_root, QStringLiteral("*.*"), false);
        // The class filters only announcements: all five files are listed whatever the type.
        EXPECT_EQ(search.fileFileList().size(), 5);
        EXPECT_EQ(sorted(announced), under(m_root, c.announced)) << int(c.type);
    }
}

// A listed "a.txt" must not hide "a.tx": the duplicate check compares whole paths.
TEST_F(FileSearchTest, DuplicateCheckComparesWholePaths) {
    makeTree(m_root, {"a.txt", "a.tx", "sub/a.txt"});
    TFileSearch search;
    TRecorder rec;
    rec.bind(search);
    // Masks are answered in order, each with sub-folders first, so sub/a.txt leads and a.tx
    // follows a.txt.
    search.myFileGetListOMask(m_root, QStringLiteral("*.txt;*.tx"), true);
    EXPECT_EQ(search.fileFileList(), under(m_root, {"sub/a.txt", "a.txt", "a.tx"}));

    // The same search again lists nothing twice and announces nothing new.
    const int finds = rec.count("find ");
    // An upper-case mask over the same tree meets only paths already listed, so nothing is
    // appended and no find fires.
    search.myFileGetList(m_root, QStringLiteral("*.TXT"), true);
    EXPECT_EQ(search.fileFileList().size(), 3);
    EXPECT_EQ(rec.count("find "), finds);
}

TEST_F(FileSearchTest, MasksAreAnsweredInTheGivenOrder) {
    makeTree(m_root, {"1.wav", "2.mp3", "s/3.wav", "s/4.mp3", "s/t/5.MP3", "6.WAV"});
    TFileSearch search;
    // Spaces around masks are tolerated. Hits for the first mask, from every folder, all come
    // before hits for the second; 5.MP3 and 6.WAV match despite their case.
    search.myFileGetListOMask(m_root, QStringLiteral(" *.mp3 ; *.wav"), true);
    const QStringList list = search.fileFileList();
    ASSERT_EQ(list.size(), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(isExtInList(list[i], QStringLiteral(".mp3"))) << list[i].toStdString();
    for (int i = 3; i < 6; ++i)
        EXPECT_TRUE(isExtInList(list[i], QStringLiteral(".wav"))) << list[i].toStdString();
}

// Reading the folders once for many masks must announce exactly what one search per mask does.
TEST_F(FileSearchTest, ManyMasksFireTheSameEventsAsOneSearchPerMask) {
    makeTree(m_root, {"a.mp3", "b.wav", "c.MP3", "d.ogg", "e.txt", "x:y", "z.mp3.wav", "s1/f.mp3",
                      "s1/g.flac", "s1/s2/h.wav", "s1/s2/i.mp3", "album.mp3/j.wav", "s3/k.tar.gz",
                      "s3/l.ogg"});
    // Overlapping masks, a repeat in another case, a two-dot mask, an empty mask and '?' patterns
    // make duplicate suppression across masks matter.
    const QStringList masks = {"*.mp3", "*.wav", "*.*", "*.MP3", "s*", "*.tar.gz", "", "k*.g?"};
    // Run once with no class filter and once with audio only, since the filter changes which finds
    // fire.
    for (TSearchFTypeX type : {sftxAny, sftxAudio}) {
        TFileSearch one;
        one.searchTypeX(type);
        TRecorder oneRec;
        oneRec.bind(one);
        one.myFileGetListOMask(m_root, masks.join(QLatin1Char(';')), true);

        TFileSearch each;
        each.searchTypeX(type);
        TRecorder eachRec;
        eachRec.bind(each);
        // The multi-mask call wraps its per-mask searches in one extra begin/end pair, so the
        // per-mask log is padded with those two lines by hand.
        eachRec.log << "begin Iniciando";
        for (const QString &m : masks)
            each.myFileGetList(m_root, m, true);
        eachRec.log << "end Finalizado";

        EXPECT_EQ(oneRec.log, eachRec.log);
        EXPECT_EQ(one.fileFileList(), each.fileFileList());
        EXPECT_EQ(one.fileFileList().size(), 13); // all but "x:y"
    }
}

TEST_F(FileSearchTest, StopEndsTheWholeSearchAndTheNextStartsClear) {
    QStringList files;
    // Five folders with two mp3 files each, plus top.mp3 and top.wav, make 12 files in all.
    for (int i = 0; i < 5; ++i)
        files << QStringLiteral("p%1/q/r%1.mp3").arg(i) << QStringLiteral("p%1/s%1.mp3").arg(i);
    files << "top.mp3"
          << "top.wav";
    makeTree(m_root, files);

    TFileSearch search;
    TRecorder rec;
    rec.bind(search);
    rec.onFind = [] { requestStop(); }; // as the progress window's "Stop" does
    search.myFileGetListOMask(m_root, QStringLiteral("*.mp3;*.wav"), true);
    // Stopping on the first find leaves exactly one listed path.
    EXPECT_EQ(search.fileFileList().size(), 1);
    EXPECT_EQ(rec.count("find "), 1);
    // The folders already entered end at once; no later folder or mask is begun.
    EXPECT_EQ(rec.count("begin "), rec.count("end "));
    // At most the multi-mask begin plus the three folder levels root, pN and pN/q can have begun.
    EXPECT_LE(rec.count("begin "), 1 + 3);
    // The search clears the flag on return, so the next run is not stopped and finds all 12.
    EXPECT_FALSE(stopRequested());

    rec.onFind = nullptr;
    search.myFileGetListOMask(m_root, QStringLiteral("*.mp3;*.wav"), true);
    EXPECT_EQ(search.fileFileList().size(), 12);

    // The single-mask search clears the flag too, once, when the outermost call returns.
    TFileSearch single;
    TRecorder singleRec;
    singleRec.bind(single);
    singleRec.onFind = [] { requestStop(); };
    single.myFileGetList(m_root, QStringLiteral("*.mp3"), true);
    EXPECT_EQ(single.fileFileList().size(), 1);
    EXPECT_FALSE(stopRequested());
}

TEST_F(FileSearchTest, StopSetBeforeTheSearchIsHonouredThenCleared) {
    makeTree(m_root, {"a.mp3"});
    // Set before any folder is read, the stop leaves the list empty and is still cleared at the
    // end.
    requestStop();
    TFileSearch search;
    search.myFileGetList(m_root, QStringLiteral("*.mp3"), true);
    EXPECT_TRUE(search.fileFileList().isEmpty());
    EXPECT_FALSE(stopRequested());
}

TEST_F(FileSearchTest, LinksToFoldersAreNotFollowed) {
    makeTree(m_root, {"music/a.mp3", "music/inner/b.mp3", "other/c.mp3"});
    // A loop back to the root, a link to a folder named like the mask, and a link to a file.
    ASSERT_TRUE(QFile::link(m_root, m_root + "/music/inner/loop"));
    ASSERT_TRUE(QFile::link(m_root + "/other", m_root + "/music/linked.mp3"));
    ASSERT_TRUE(QFile::link(m_root + "/other/c.mp3", m_root + "/music/alias.mp3"));
    ASSERT_TRUE(QFile::link(m_root + "/missing.mp3", m_root + "/music/broken.mp3"));

    // Both masks give the same list: the loop is not entered, linked.mp3 is neither listed nor
    // searched, and links to files are listed even when their target is missing.
    for (const char *mask : {"*.mp3", "*.*"}) {
        TFileSearch search;
        TRecorder rec;
        rec.bind(search);
        search.myFileGetList(m_root + "/music", QString::fromLatin1(mask), true);
        EXPECT_EQ(sorted(search.fileFileList()),
                  under(m_root, {"music/a.mp3", "music/alias.mp3", "music/broken.mp3",
                                 "music/inner/b.mp3"}))
            << mask;
        // Only music and music/inner are begun.
        EXPECT_EQ(rec.count("begin "), 2) << mask;
    }
    // The folder the user chose may itself be a link.
    TFileSearch viaLink;
    // The path is reported through the link's name, not its target.
    viaLink.myFileGetList(m_root + "/music/linked.mp3", QStringLiteral("*.mp3"), true);
    EXPECT_EQ(viaLink.fileFileList(), QStringList{m_root + "/music/linked.mp3/c.mp3"});
}

TEST_F(FileSearchTest, FolderWrittenWithBackslashesIsRead) {
    makeTree(m_root, {"sub/a.mp3"});
    // Trailing and inner backslashes come back as '/' in the reported path.
    QString windowsStyle = m_root + "\\sub\\";
    windowsStyle.replace(QLatin1Char('/'), QLatin1Char('\\'));
    TFileSearch search;
    search.myFileGetList(windowsStyle, QStringLiteral("*.mp3"), false);
    EXPECT_EQ(search.fileFileList(), QStringList{m_root + "/sub/a.mp3"});
}

TEST_F(FileSearchTest, UnreadableOrMissingFoldersEndSilently) {
    makeTree(m_root, {"ok/a.mp3", "closed/b.mp3", "c.mp3"});
    TFileSearch search;
    TRecorder rec;
    rec.bind(search);
    // A missing folder fires only the begin/end pair and lists nothing.
    search.myFileGetList(m_root + "/nao-existe", QStringLiteral("*.mp3"), true);
    EXPECT_TRUE(search.fileFileList().isEmpty());
    EXPECT_EQ(rec.log, (QStringList{"begin Iniciando", "end Finalizado"}));

    // Permission bits do not bind root, so the unreadable-folder half is skipped there.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(QFile::setPermissions(m_root + "/closed", QFileDevice::Permissions()));
    search.myFileGetList(m_root, QStringLiteral("*.mp3"), true);
    // Owner rights are given back right after the search, so the folder is accessible again.
    QFile::setPermissions(m_root + "/closed",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // closed/b.mp3 is silently left out while the rest is still found.
    EXPECT_EQ(sorted(search.fileFileList()), under(m_root, {"c.mp3", "ok/a.mp3"}));
}

TEST_F(FileSearchTest, ListFilesByMask) {
    makeTree(m_root, {"a.mp3", "b.MP3", "c.mp3x", "d.wav", "sub/e.mp3", "sub/deep/f.mp3",
                      "pasta.v2/g.mp3", "álbum/h.Mp3"});
    // A link back to the root inside sub would repeat every file if followed; each expected path
    // appears only once.
    ASSERT_TRUE(QFile::link(m_root, m_root + "/sub/loop"));
    // pasta.v2 never shows up as a listed name, even under "*.*", since folders are not listed;
    // álbum checks a non-ASCII folder name.
    struct {
        const char *mask;
        bool recurse;
        QStringList expected;
    } cases[] = {
        {"*.mp3", false, {"a.mp3", "b.MP3"}},
        {"*.mp3", true, {"a.mp3", "b.MP3", "sub/e.mp3", "sub/deep/f.mp3", "álbum/h.Mp3"}},
        {"*.*", false, {"a.mp3", "b.MP3", "c.mp3x", "d.wav"}},
        {"?.wav", false, {"d.wav"}}, // "?" is any run before ".WAV"
        {"*.ogg", true, {}},
    };
    for (const auto &c : cases) {
        // The list is seeded with one entry to show that results are appended and existing entries
        // kept.
        QStringList list{QStringLiteral("já estava")};
        listFilesByMask(m_root, list, QString::fromUtf8(c.mask), c.recurse);
        EXPECT_EQ(list.takeFirst(), QStringLiteral("já estava"));
        EXPECT_EQ(sorted(list), sorted(under(m_root, c.expected))) << c.mask;
    }
    // Sub-folders come first.
    QStringList list;
    listFilesByMask(m_root + "/sub", list, QStringLiteral("*.mp3"), true);
    EXPECT_EQ(list, under(m_root, {"sub/deep/f.mp3", "sub/e.mp3"}));
}

} // namespace
