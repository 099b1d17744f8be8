// The no-replace file operations and the trash, against the real file system in temp folders.

#include "platform/file_ops.h"

#include "support/small_disk.h"
#include "support/test_env.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

using namespace norva::platform;

namespace {

// Each call makes a fresh test folder and returns its path as file-system bytes, so the folders of
// separate tests do not clash.
std::string dir(const char *name) {
    return QFile::encodeName(norva::test::newTestDir(QString::fromLatin1(name))).toStdString();
}

// Writes the bytes in binary mode and replaces any earlier content.
void put(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// "<missing>" stands for an absent file, so an assertion failure shows absence rather than an
// empty string.
std::string get(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Entry names except . and .., as raw bytes; a folder that cannot be opened gives an empty set.
std::set<std::string> names(const std::string &folder) {
    std::set<std::string> out;
    if (DIR *d = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                out.insert(n);
        }
        ::closedir(d);
    }
    return out;
}

// A trash info without its DeletionDate value (it differs by the second it was written) and with
// its Path decoded: Qt 6.4 writes the path as it is, where the trash layout wants it escaped.
std::string comparable(const std::string &info) {
    // Matches the whole DeletionDate line including its newline, so the replacement keeps the line
    // count equal.
    static const QRegularExpression date(
        QStringLiteral("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n"));
    QString text = QString::fromUtf8(percentDecode(info));
    EXPECT_TRUE(text.contains(date)) << info;
    return text.replace(date, QStringLiteral("DeletionDate=<date>\n")).toStdString();
}

// QFile::moveToTrash into the trash of XDG_DATA_HOME = dataHome (test mode off while it runs,
// or Qt picks its own test folder).
bool qtMoveToTrash(const std::string &path, const std::string &dataHome) {
    // XDG_DATA_HOME and test mode are set only for the duration of the Qt call and then put back,
    // so later code sees the earlier values.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dataHome));
    QStandardPaths::setTestModeEnabled(false);
    const bool ok = QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(path)));
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_DATA_HOME", old);
    return ok;
}

// Points XDG_DATA_HOME at a folder for a scope and puts the old value back in the destructor, so
// moveToTrash uses a private trash.
struct TDataHome {
    explicit TDataHome(const std::string &path) : m_old(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(path));
    }
    ~TDataHome() { qputenv("XDG_DATA_HOME", m_old); }
    QByteArray m_old;
};

} // namespace

// Every rename method is run through the same contract test.
class RenameNoReplaceTest : public ::testing::TestWithParam<TRenameMethod> {};

TEST_P(RenameNoReplaceTest, RenamesAndNeverReplaces) {
    const std::string d = dir("rename");
    put(d + "/a", "A");
    put(d + "/c", "C");
    // A rename to a free name succeeds and moves the content with it.
    ASSERT_TRUE(renameNoReplace(d + "/a", d + "/b", GetParam()).ok());
    EXPECT_EQ(names(d), (std::set<std::string>{"b", "c"}));
    EXPECT_EQ(get(d + "/b"), "A");

    // A taken target gives EEXIST and a system message, and neither file changes.
    const TFileOpResult r = renameNoReplace(d + "/b", d + "/c", GetParam());
    EXPECT_EQ(r.error, EEXIST);
    EXPECT_FALSE(r.system.empty());
    EXPECT_EQ(get(d + "/b"), "A");
    EXPECT_EQ(get(d + "/c"), "C");

    // A missing source is reported as ENOENT.
    EXPECT_EQ(renameNoReplace(d + "/none", d + "/x", GetParam()).error, ENOENT);
}

INSTANTIATE_TEST_SUITE_P(Methods, RenameNoReplaceTest,
                         ::testing::Values(TRenameMethod::Auto, TRenameMethod::NoReplaceFlag,
                                           TRenameMethod::LinkUnlink,
                                           TRenameMethod::CheckThenRename));

TEST(FileOps, CopyKeepsModeAndTimesAndNeverReplaces) {
    const std::string d = dir("copy");
    // 300000 bytes of content; the copy must come out byte for byte equal.
    const std::string big(300000, 'x');
    put(d + "/a", big);
    ::chmod((d + "/a").c_str(), 0640);
    // Access time 1000000000 s + 5 ns and modification time 1200000000 s + 700 ns; the copy is
    // checked for the modification time down to the nanosecond.
    const struct timespec times[2] = {{1000000000, 5}, {1200000000, 700}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (d + "/a").c_str(), times, 0), 0);

    ASSERT_TRUE(copyNoReplace(d + "/a", d + "/b").ok());
    EXPECT_EQ(get(d + "/b"), big);
    struct stat st;
    ASSERT_EQ(::stat((d + "/b").c_str(), &st), 0);
    // Masking with 07777 drops the file-type bits, so only the permission bits are compared with
    // 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 700);

    put(d + "/c", "C");
    EXPECT_EQ(copyNoReplace(d + "/a", d + "/c").error, EEXIST);
    EXPECT_EQ(get(d + "/c"), "C");
    // No temporary is left behind, whatever happened.
    EXPECT_EQ(names(d), (std::set<std::string>{"a", "b", "c"}));
}

TEST(FileOps, IdentityTellsFilesApart) {
    const std::string d = dir("identity");
    put(d + "/a", "123");
    const auto a = fileIdentity(d + "/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size, 3u);
    EXPECT_FALSE(a->folder);
    ASSERT_TRUE(copyNoReplace(d + "/a", d + "/b").ok());
    // The copy is a new file with its own inode.
    EXPECT_NE(fileIdentity(d + "/b")->inode, a->inode);
    EXPECT_TRUE(fileIdentity(d)->folder);
    EXPECT_FALSE(fileIdentity(d + "/none"));

    // The copy is removed only while it is the file that was made.
    const TFileIdentity made = *fileIdentity(d + "/b");
    // Unlinking b and writing it again makes a different file at the same path, so the identity
    // recorded earlier no longer matches.
    ASSERT_EQ(::unlink((d + "/b").c_str()), 0);
    put(d + "/b", "other");
    // A mismatch gives ESTALE and leaves the other file in place.
    EXPECT_EQ(removeFileIfSame(d + "/b", made).error, ESTALE);
    EXPECT_EQ(get(d + "/b"), "other");
    EXPECT_TRUE(removeFileIfSame(d + "/b", *fileIdentity(d + "/b")).ok());
    EXPECT_FALSE(fileIdentity(d + "/b"));
}

TEST(FileOps, TrashInfoAgreesWithQt) {
    const std::string d = dir("trash-qt");
    const std::string ours = dir("data-ours");
    const std::string qt = dir("data-qt");
    // The name holds a space, a percent sign, a non-ASCII letter and a hash, which all need
    // escaping in the info file's Path.
    const std::string file = d + "/a b%é#.txt";
    put(file, "qt");
    ASSERT_TRUE(qtMoveToTrash(file, qt));
    put(file, "ours");
    TTrashedFile trashed;
    {
        TDataHome home(ours);
        ASSERT_TRUE(moveToTrash(file, &trashed).ok());
    }
    EXPECT_EQ(trashed.trash, ours + "/Trash");
    EXPECT_EQ(trashed.name, "a b%é#.txt");
    // Qt and moveToTrash trash files of the same name into separate data homes, so the names under
    // files/ and info/ can be compared directly.
    EXPECT_EQ(names(ours + "/Trash/files"), names(qt + "/Trash/files"));
    EXPECT_EQ(names(ours + "/Trash/info"), names(qt + "/Trash/info"));
    EXPECT_EQ(get(trashed.filePath()), "ours");
    const std::string info = get(trashed.infoPath());
    // Escaped form of the name: space %20, % %25, é as its two UTF-8 bytes %C3%A9, and # %23.
    EXPECT_NE(info.find("Path=" + d + "/a%20b%25%C3%A9%23.txt\n"), std::string::npos) << info;
    // After the date is masked and the path decoded, the two info files must be identical.
    EXPECT_EQ(comparable(info), comparable(get(qt + "/Trash/info/a b%é#.txt.trashinfo")));
    EXPECT_FALSE(fileIdentity(file));
}

TEST(FileOps, TrashRoundTripsANonUtf8NameAndNeverReplaces) {
    const std::string d = dir("trash-bytes");
    const std::string data = dir("data-bytes");
    TDataHome home(data);
    // Bytes that are not valid UTF-8 are part of the name.
    const std::string file = d + "/caf\xe9 \xff.txt";
    put(file, "bytes");
    TTrashedFile first;
    ASSERT_TRUE(moveToTrash(file, &first).ok());
    // Each raw byte is escaped as is: 0xE9 becomes %E9 and 0xFF becomes %FF.
    EXPECT_NE(get(first.infoPath()).find("caf%E9%20%FF.txt\n"), std::string::npos);
    // A second file of the same name gets its own place in the trash.
    put(file, "second");
    TTrashedFile second;
    ASSERT_TRUE(moveToTrash(file, &second).ok());
    // The second file of the same name gets a different name in the trash, so the first one is
    // kept.
    EXPECT_NE(first.name, second.name);
    EXPECT_EQ(get(second.filePath()), "second");

    put(file, "new");
    // Restoring onto a taken path gives EEXIST; both the new file and the trashed copy stay
    // untouched.
    EXPECT_EQ(restoreFromTrash(first).error, EEXIST);
    EXPECT_EQ(get(file), "new");
    EXPECT_EQ(get(first.filePath()), "bytes");
    ::unlink(file.c_str());

    // Once the path is free, the restore brings back the bytes and removes both the trashed file
    // and its info file.
    ASSERT_TRUE(restoreFromTrash(first).ok());
    EXPECT_EQ(get(file), "bytes");
    EXPECT_FALSE(fileIdentity(first.filePath()));
    EXPECT_FALSE(fileIdentity(first.infoPath()));
    EXPECT_EQ(names(d), (std::set<std::string>{"caf\xe9 \xff.txt"}));
    // The temp folder's removal cannot name these files.
    ::unlink(file.c_str());
    ::unlink(second.filePath().c_str());
    ::unlink(second.infoPath().c_str());
}

TEST(FileOps, OtherFileSystemUsesItsOwnTrashOrRefuses) {
    norva::test::TSmallDisk disk(2048);
    // The test is skipped when the small disk cannot be mounted, with the reason given.
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const std::string top = QFile::encodeName(disk.path()).toStdString();
    const std::string uid = std::to_string(::getuid());
    const std::string qtData = dir("data-qt-top");
    ::mkdir((top + "/sub").c_str(), 0755);
    put(top + "/sub/x.txt", "qt");
    // Qt trashes a file on another file system into a .Trash-<uid> folder at that file system's
    // top, and its info file is read there.
    ASSERT_TRUE(qtMoveToTrash(top + "/sub/x.txt", qtData));
    const std::string qtInfo = get(top + "/.Trash-" + uid + "/info/x.txt.trashinfo");
    // Qt's trash is renamed away, so moveToTrash must create its own folder at the same place.
    ASSERT_EQ(::rename((top + "/.Trash-" + uid).c_str(), (top + "/qt-trash").c_str()), 0);

    put(top + "/sub/x.txt", "ours");
    TTrashedFile trashed;
    ASSERT_TRUE(moveToTrash(top + "/sub/x.txt", &trashed).ok());
    EXPECT_EQ(trashed.trash, top + "/.Trash-" + uid);
    EXPECT_EQ(comparable(get(trashed.infoPath())), comparable(qtInfo));
    // The test expects the info Path to hold the file's full path.
    EXPECT_NE(qtInfo.find("Path=" + top + "/sub/x.txt\n"), std::string::npos) << qtInfo;
    ASSERT_TRUE(restoreFromTrash(trashed).ok());
    EXPECT_EQ(get(top + "/sub/x.txt"), "ours");

    // No trash can be made there: the file stays where it is.
    ASSERT_EQ(::rename((top + "/.Trash-" + uid).c_str(), (top + "/old-trash").c_str()), 0);
    // A regular file now sits where the trash folder belongs, so no trash can be made and
    // moveToTrash answers EXDEV.
    put(top + "/.Trash-" + uid, "not a folder");
    EXPECT_EQ(moveToTrash(top + "/sub/x.txt", nullptr).error, EXDEV);
    EXPECT_EQ(get(top + "/sub/x.txt"), "ours");

    // A move to another file system is a copy and a removal, never replacing.
    const std::string d = dir("cross");
    put(d + "/taken", "taken");
    // Across file systems a taken target still gives EEXIST; a free target gets the content, and
    // the source is removed.
    EXPECT_EQ(moveNoReplace(top + "/sub/x.txt", d + "/taken").error, EEXIST);
    ASSERT_TRUE(moveNoReplace(top + "/sub/x.txt", d + "/x.txt").ok());
    EXPECT_EQ(get(d + "/x.txt"), "ours");
    EXPECT_FALSE(fileIdentity(top + "/sub/x.txt"));
}

TEST(FileOps, NameRules) {
    // A temp folder here has a 255-byte name limit and no Windows name rules.
    const TNameRules here = folderNameRules(dir("rules"));
    EXPECT_EQ(here.maxNameBytes, 255u);
    EXPECT_FALSE(here.windowsNames);
    // Windows rules set by hand with case folding, independent of where the test runs.
    TNameRules windows;
    windows.windowsNames = true;
    windows.caseFolding = true;
    struct TCase {
        std::string name;
        TNameProblem here;
        TNameProblem windows;
    } cases[] = {
        {"a.txt", TNameProblem::None, TNameProblem::None},
        {"a/b", TNameProblem::Separator, TNameProblem::Separator},
        {"a\\b", TNameProblem::Separator, TNameProblem::Separator},
        {"", TNameProblem::Invalid, TNameProblem::Invalid},
        {".", TNameProblem::Invalid, TNameProblem::Invalid},
        {"..", TNameProblem::Invalid, TNameProblem::Invalid},
        {std::string(255, 'n'), TNameProblem::None, TNameProblem::None},
        {std::string(256, 'n'), TNameProblem::Invalid, TNameProblem::Invalid},
        {"a:b", TNameProblem::None, TNameProblem::Invalid},
        {"a?", TNameProblem::None, TNameProblem::Invalid},
        {"a\"b", TNameProblem::None, TNameProblem::Invalid},
        {"a\x01", TNameProblem::None, TNameProblem::Invalid},
        {"a.", TNameProblem::None, TNameProblem::Invalid},
        {"a ", TNameProblem::None, TNameProblem::Invalid},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(here.check(c.name), c.here) << c.name;
        EXPECT_EQ(windows.check(c.name), c.windows) << c.name;
    }
}
