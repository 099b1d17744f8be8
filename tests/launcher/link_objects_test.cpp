// Link objects: every field of a parsed path, URL display texts, and a launcher's Exec line.

#include "launcher/link_objects.h"

#include "qt_print.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;
using norva::test::writeFile;

struct PathCase {
    const char *what;
    QString path; // "@" stands for the test folder
    QString base;
    QString fullPath, folder, display, fileName, ext, extStr, relative;
    bool isFile, isFolder, isLink, valid;
    int image;
};

QString at(QString text, const QString &dir) {
    return text.replace(QStringLiteral("@"), dir);
}

TEST(LinkObjects, PathFields) {
    const QString dir = newTestDir(QStringLiteral("links"));
    ASSERT_TRUE(writeFile(dir + "/sub/a.txt", "a"));
    ASSERT_TRUE(writeFile(dir + "/LEIAME", "b"));
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("Pasta")));
    ASSERT_TRUE(QFile::link(dir + "/sub/a.txt", dir + "/lf"));
    ASSERT_TRUE(QFile::link(dir + "/Pasta", dir + "/ld"));
    ASSERT_TRUE(QFile::link(dir + "/nada", dir + "/dangling"));
    const QString none = kNoneText;
    const PathCase cases[] = {
        {"bare name", "musica.mp3", "@", "musica.mp3", none, "musica", "musica.mp3", ".mp3",
         "Arquivo .mp3", none, true, false, false, false, 1},
        {"bare name without a dot", "LEIAME", none, "LEIAME", none, "LEIAME", "LEIAME", "",
         "Arquivo ", none, true, false, false, false, 1},
        {"folder with /", "@/Pasta/", none, "@/Pasta", "@/Pasta", "Pasta", "", "", "Arquivo ",
         "Unknow", false, true, false, true, 0},
        {"file below the base", "sub/a.txt", "@", "@/sub/a.txt", "sub", "a", "a.txt", ".txt",
         "Arquivo .txt", "sub/a.txt", true, false, false, true, 1},
        {"folder below the base", "sub/", "@", "@/sub", "sub", "sub", "sub/", "", "Folder", "sub",
         false, true, false, true, 0},
        {"base only at the front", "@/sub/a.txt", "sub", "@/sub/a.txt", "@/sub", "a", "a.txt",
         ".txt", "Arquivo .txt", "@/sub/a.txt", true, false, false, true, 1},
        {"relative to the base", "@/sub/a.txt", "@", "@/sub/a.txt", "@/sub", "a", "a.txt", ".txt",
         "Arquivo .txt", "sub/a.txt", true, false, false, true, 1},
        {"missing", "@/nada.txt", none, "@/nada.txt", "@", "nada", "nada.txt", ".txt",
         "Arquivo .txt", "Unknow", false, false, false, false, 0},
        {"no dot", "@/LEIAME", none, "@/LEIAME", "@", "LEIAME", "LEIAME", "", "Arquivo ", "Unknow",
         true, false, false, true, 1},
        {"link to a file", "@/lf", none, "@/lf", "@", "lf", "lf", "", "Arquivo ", "Unknow", true,
         false, true, true, 1},
        {"link to a folder", "@/ld", none, "@/ld", "@/ld", "ld", "ld", "", "Arquivo ", "Unknow",
         false, true, true, true, 0},
        {"dangling link", "@/dangling", none, "@/dangling", "@", "dangling", "dangling", "",
         "Arquivo ", "Unknow", false, false, true, false, 0},
        {"Windows path", "C:\\Programas\\app.exe", none, "C:\\Programas\\app.exe", "C:\\Programas",
         "app", "app.exe", ".exe", "Arquivo .exe", "Unknow", false, false, false, false, 0},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TFileInfoObj info(at(c.path, dir), at(c.base, dir));
        EXPECT_EQ(info.fullPath(), at(c.fullPath, dir));
        EXPECT_EQ(info.path(), at(c.folder, dir));
        EXPECT_EQ(info.displayName(), c.display);
        EXPECT_EQ(info.fileName(), c.fileName);
        EXPECT_EQ(info.fileExt(), c.ext);
        EXPECT_EQ(info.fileExtStr(), c.extStr);
        EXPECT_EQ(info.relativePath(), at(c.relative, dir));
        EXPECT_EQ(info.isFile(), c.isFile);
        EXPECT_EQ(info.isFolder(), c.isFolder);
        EXPECT_EQ(info.isLink(), c.isLink);
        EXPECT_EQ(info.isValid(), c.valid);
        EXPECT_EQ(info.imageIndex(), c.image);
    }
}

TEST(LinkObjects, ProgramsAndLaunchers) {
    const QString dir = newTestDir(QStringLiteral("progs"));
    ASSERT_TRUE(writeFile(dir + "/run.sh", "#!/bin/sh\n"));
    ASSERT_TRUE(QFile::setPermissions(dir + "/run.sh", QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(writeFile(dir + "/app.desktop", "[Desktop Entry]\nType=Application\nName=Editor\n"
                                                "Name[pt]=Editor pt\nName[pt_BR]=Editor de texto\n"
                                                "Exec=sh %F\n"));
    ASSERT_TRUE(writeFile(dir + "/site.desktop", "[Desktop Entry]\nType=Link\nName=Site\n"
                                                 "URL=https://exemplo.com\n"));
    ASSERT_TRUE(writeFile(dir + "/nota.txt", "x"));
    struct {
        QString path;
        bool prog, launcher;
        QString display;
    } const cases[] = {
        {dir + "/run.sh", true, false, "run"},
        {dir + "/app.desktop", true, true, "Editor de texto"},
        {dir + "/site.desktop", false, false, "site"},
        {dir + "/nota.txt", false, false, "nota"},
        {"C:\\Programas\\App.EXE", true, false, "App"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const TNewItem item(c.path, kNoneText);
        EXPECT_EQ(item.isProg(), c.prog);
        EXPECT_EQ(item.isLauncher(), c.launcher);
        EXPECT_EQ(item.fileUtil()->displayName(), c.display);
        EXPECT_FALSE(item.isUrl());
    }
}

TEST(LinkObjects, UrlDisplayText) {
    const struct {
        QString url, display;
    } cases[] = {
        {"https://www.exemplo.com.br/a/b.html", "www.exemplo.com.br"},
        {"http://fulano:senha@exemplo.com/", "exemplo.com"},
        {"ftp://user@ftp.exemplo.com", "ftp.exemplo.com"},
        {"www.exemplo.com", "www.exemplo.com"},
        {"mailto:fulano@exemplo.com", "mailto:fulano@exemplo.com"},
    };
    for (const auto &c : cases) {
        const TNewItem item(c.url, true);
        EXPECT_EQ(item.displayUrl(), c.display) << c.url.toStdString();
        EXPECT_EQ(item.url(), c.url);
        EXPECT_TRUE(item.isUrl());
        EXPECT_EQ(item.fileUtil(), nullptr);
    }
}

TEST(LinkObjects, ExecArguments) {
    TDesktopEntry entry;
    entry.name = QStringLiteral("Nome");
    entry.icon = QStringLiteral("icone");
    const QString file = QStringLiteral("/x/app.desktop");
    const struct {
        QString exec;
        std::optional<QStringList> args;
    } cases[] = {
        {"foo %U", QStringList{"foo"}},
        {"\"/opt/my app/bin\" --x %f", QStringList{"/opt/my app/bin", "--x"}},
        {"sh -c \"echo \\\"oi\\\" \\$HOME \\`x\\` \\\\\"",
         QStringList{"sh", "-c", "echo \"oi\" $HOME `x` \\"}},
        {"app %i %c %k 100%% --file=%f",
         QStringList{"app", "--icon", "icone", "Nome", file, "100%", "--file="}},
        {"app \"%f\" \"50%%\"", QStringList{"app", "%f", "50%"}},
        {"  app   a\tb  ", QStringList{"app", "a", "b"}},
        {"\"unterminated", std::nullopt},
        {"a\"b\"", std::nullopt},
        {"\"a\"b", std::nullopt},
        {"\"a\\q\"", std::nullopt},
        {"a\\ b", std::nullopt},
        {"", std::nullopt},
        {"%f %U", std::nullopt},
    };
    for (const auto &c : cases) {
        entry.exec = c.exec;
        EXPECT_EQ(desktopExecArguments(entry, file), c.args) << c.exec.toStdString();
    }
    entry.icon.clear();
    entry.exec = QStringLiteral("app %i");
    EXPECT_EQ(desktopExecArguments(entry, file), QStringList{"app"});
}

TEST(LinkObjects, DesktopEntryFile) {
    const auto entry = parseDesktopEntry(
        "# comment\n[Other]\nName=Errado\n[Desktop Entry]\nType = Application\nName=Nome\n"
        "Exec=sh -c \"echo \\\\\"a\\\\\"\"\nPath=/tmp\nTerminal=true\nIcon=a\\sb\n"
        "[Desktop Action x]\nName=Outro\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->name, "Nome");
    EXPECT_EQ(entry->icon, "a b");
    EXPECT_EQ(entry->path, "/tmp");
    EXPECT_TRUE(entry->terminal);
    EXPECT_EQ(desktopExecArguments(*entry, QString()), (QStringList{"sh", "-c", "echo \"a\""}));
    EXPECT_FALSE(parseDesktopEntry("[Outro]\nName=x\n"));
}

} // namespace
