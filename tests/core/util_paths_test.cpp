/*
 * Checks path and field helpers: trailing separators, counting and picking separated fields, file
 * name parts and URL hosts. The helpers that touch the disk (pathKind, fileDatesText,
 * forceFolders) work in a fresh folder from newTestDir.
 */
#include "core/util_paths.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// With add true the separator is appended once; with false one is stripped. Empty text stays empty
// either way, and "/" without its separator becomes empty.
TEST(UtilPaths, IncludeTrailing) {
    struct Case {
        QString text, sep;
        bool add;
        QString expected;
    } cases[] = {
        {"C:\\x", "\\", true, "C:\\x\\"},
        {"C:\\x\\", "\\", true, "C:\\x\\"},
        {"C:\\x\\", "\\", false, "C:\\x"},
        {"C:\\x", "\\", false, "C:\\x"},
        {"", "\\", true, ""},
        {"", "\\", false, ""},
        {"/home/u", "/", true, "/home/u/"},
        {"/", "/", false, ""},
        {"a;b", ";", true, "a;b;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(includeTrailing(c.text, c.sep, c.add), c.expected)
            << c.text.toStdString() << " add=" << c.add;
    // Folder paths of this machine take the native separator by default.
    EXPECT_EQ(includeTrailing("/tmp/x"), QStringLiteral("/tmp/x") + QDir::separator());
    EXPECT_EQ(includeTrailing(includeTrailing("/tmp/x")), includeTrailing("/tmp/x"));
}

// fieldCount is the number of separators plus one, or 0 for empty text.
TEST(UtilPaths, Fields) {
    EXPECT_EQ(fieldCount("a;b;c", ";"), 3);
    EXPECT_EQ(fieldCount("abc", ";"), 1);
    EXPECT_EQ(fieldCount(";", ";"), 2);
    EXPECT_EQ(fieldCount("", ";"), 0);

    struct Case {
        QString text;
        int index;
        QString field;
    } cases[] = {
        {"a;b;c", 1, "a"},   {"a;b;c", 3, "c"},  {"a;b;c", 4, "None"}, {"a;b;c", 0, "None"},
        {"a;;c", 2, "None"}, {";b", 1, "None"},  {"a;b;", 3, ""},      {"a;b;", 2, "b"},
        {"abc", 1, "abc"},   {"abc", 2, "None"}, {"", 1, ""},          {" a ; b ", 2, " b "},
    };
    // getField is 1-based. Index 0, an index past the end, or an empty field in the middle or at
    // the start give "None". An empty last field after a final separator, and empty text at index
    // 1, give "". Spaces are kept.
    for (const Case &c : cases)
        EXPECT_EQ(getField(c.text, c.index, ";"), c.field)
            << c.text.toStdString() << " #" << c.index;

    // getFieldTrim trims each field and ignores a final separator, as lastField does, so "a;b;"
    // has two fields there.
    EXPECT_EQ(getFieldTrim(" a ; b ;", 2, ";"), "b");
    EXPECT_EQ(getFieldTrim("a;b;", 3, ";"), "None") << "the final separator goes first";
    EXPECT_EQ(lastField("a;b;c", ";"), "c");
    EXPECT_EQ(lastField("a;b;", ";"), "b");
    EXPECT_EQ(lastField("abc", ";"), "abc");
    EXPECT_EQ(lastField("", ";"), "");
}

// The name is taken after the last / or \, blanks around its dots are removed and the part after
// the last dot is dropped. With no dot in the name the result is empty, and a dot in a folder does
// not count. joinNameParts does the same with the dots removed.
TEST(UtilPaths, FileNameParts) {
    struct Case {
        QString path, noExt, joined;
    } cases[] = {
        {"/home/u/Música/faixa.mp3", "faixa", "faixa"},
        {"C:\\Músicas\\a.b.c.mp3", "a.b.c", "abc"},
        {"dir/ meu . nome .txt", "meu.nome", "meunome"},
        {"/home/u/sem_extensao", "", ""},
        {"/home/u.x/sem_extensao", "", ""},
        {"arquivo.", "arquivo", "arquivo"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fileNameNoExt(c.path), c.noExt) << c.path.toStdString();
        EXPECT_EQ(joinNameParts(c.path), c.joined) << c.path.toStdString();
    }
}

// The host is what follows "//" up to the next "/", and text without "//" comes back whole.
TEST(UtilPaths, UrlHost) {
    EXPECT_EQ(urlHost("https://www.exemplo.com.br/a/b?c=1"), "www.exemplo.com.br");
    EXPECT_EQ(urlHost("http://host"), "host");
    EXPECT_EQ(urlHost("ftp://"), "");
    EXPECT_EQ(urlHost("sem barras/aqui"), "sem barras/aqui");
}

TEST(UtilPaths, PathKindLooksAtTheDiskFirst) {
    const QString dir = norva::test::newTestDir("pathkind");
    const QString file = dir + "/sem_extensao";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    struct Case {
        QString path, kind;
    } cases[] = {
        {dir, "FOLDER"},
        {file, "ARQUIVO"},
        {dir + "/falta/", "FOLDER"},
        {"C:\\falta\\", "FOLDER"},
        {"nome.txt", "ARQUIVO"},
        {dir + "/falta.txt", "None"},
        {"nome", "None"},
        {"", "None"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pathKind(c.path), c.kind) << c.path.toStdString();
}

TEST(UtilPaths, FileDatesTextOfAFile) {
    const QString dir = norva::test::newTestDir("dates");
    const QString file = dir + "/a.txt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    const QDateTime written(QDate(2024, 3, 9), QTime(14, 5, 31));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    ASSERT_TRUE(f.setFileTime(written.addDays(1), QFileDevice::FileAccessTime));
    f.close();

    // Creation time cannot be set here, so it is matched only by its shape. The access and update
    // fields are pinned, with access one day after the update as set above.
    const QString text = fileDatesText(file, QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QRegularExpression shape(
        "^Criação\t \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d; Último acesso\t 10/03/2024 "
        "14:05:30; Última atualização\t 09/03/2024 14:05:30$");
    EXPECT_TRUE(shape.match(text).hasMatch()) << text.toStdString();

    EXPECT_EQ(fileDatesText(dir), "None") << "a folder has no file dates";
    EXPECT_EQ(fileDatesText(dir + "/falta.txt"), "None");
}

// Returns true when the whole chain exists afterwards, including when it already did. A file in
// the way or an empty path gives false.
TEST(UtilPaths, ForceFolders) {
    const QString dir = norva::test::newTestDir("force");
    EXPECT_TRUE(forceFolders(dir + "/a/b/c"));
    EXPECT_TRUE(QFileInfo(dir + "/a/b/c").isDir());
    EXPECT_TRUE(forceFolders(dir + "/a/b/c")) << "existing folders are fine";

    QFile blocker(dir + "/arquivo");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(forceFolders(dir + "/arquivo/sub"));
    EXPECT_FALSE(forceFolders(""));
}

} // namespace
