// norva-favorites from outside: golden outputs, a re-import that adds nothing, the round trip
// through an exported bookmark file, the entries check reports, and the exit codes.

#include "core/settings_document.h"
#include "support/read_only_folder.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

// Outcome of one run, with code -1 on timeout or an abnormal exit; stderr is not kept.
struct FavRun {
    int code = -1;
    QByteArray out;
};

// Every run gets LC_ALL=pt_BR.UTF-8, so output compared with goldens does not depend on the
// machine's locale. The timeout is 30 seconds.
FavRun favorites(const QStringList &args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "pt_BR.UTF-8");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NORVA_FAVORITES_EXE), args);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

// Path of a fixture file in the launcher folder of the test data directory.
QString data(const char *name) {
    return testDataDir() + "/launcher/" + QString::fromLatin1(name);
}

TEST(NorvaFavorites, LinksImportListAndReimport) {
    // links prints the links of an export file, compared byte for byte with the golden file.
    EXPECT_EQ(favorites({"links", data("chrome_export.html")}).out,
              readFile(data("chrome_export.links"), "missing golden"));

    const QString dir = newTestDir("favcli");
    const QString store = dir + "/Favoritos.iniEx";
    // The store does not exist yet; import creates it and reports 4 links added.
    EXPECT_EQ(favorites({"import", data("chrome_export.html"), store}).out,
              "4 added, 0 already there\n");
    EXPECT_EQ(
        favorites({"import", data("firefox_export.html"), store, "--into", "Favoritos\\Firefox"})
            .code,
        0);
    EXPECT_EQ(favorites({"import", data("names_export.html"), store, "--into", "Nomes"}).code, 0);
    const FavRun listed = favorites({"list", store});
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out, readFile(data("imported.list"), "missing golden"));

    // Importing again adds nothing and leaves the file as it was.
    const QByteArray before = readFile(store);
    // The modification time shows that the repeated import does not rewrite the file, not merely
    // that it writes equal bytes.
    const QDateTime written = QFileInfo(store).lastModified();
    EXPECT_EQ(favorites({"import", data("chrome_export.html"), store}).out,
              "0 added, 4 already there\n");
    EXPECT_EQ(readFile(store), before);
    EXPECT_EQ(QFileInfo(store).lastModified(), written);

    // Round trip: the exported bookmark file imports back to the same list.
    const QString html = dir + "/exportado.html";
    ASSERT_EQ(favorites({"export", store, html}).code, 0);
    // The .html extension selects the bookmark-file format, recognised by its doctype line.
    EXPECT_TRUE(readFile(html).startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    EXPECT_EQ(favorites({"import", html, dir + "/Copia.iniEx"}).code, 0);
    EXPECT_EQ(favorites({"list", dir + "/Copia.iniEx"}).out, listed.out);

    // A .fav in tree order, read back by links; --flat takes every link into one category.
    const QString fav = dir + "/exportado.fav";
    ASSERT_EQ(favorites({"export", store, fav}).code, 0);
    const QByteArray favLinks = favorites({"links", fav}).out;
    int entries = 0;
    // Entry lines in the list output have exactly two tabs and category lines have none. So the
    // .fav must give one link line per entry.
    for (const QByteArray &line : listed.out.split('\n'))
        entries += line.count('\t') == 2 ? 1 : 0;
    EXPECT_EQ(favLinks.count('\n'), entries);
    EXPECT_EQ(favorites({"import", fav, dir + "/Plana.iniEx", "--flat", "--into", "Tudo"}).code, 0);
    const QByteArray flat = favorites({"list", dir + "/Plana.iniEx"}).out;
    // With --flat, every link lands directly in Favoritos\Tudo, so the listing opens with the
    // root, that category and then its first entry.
    EXPECT_TRUE(flat.startsWith("Favoritos\nFavoritos\\Tudo\nFavoritos\\Tudo\tOutros <favoritos>"));

    // The check: addresses never opened.
    const FavRun checked = favorites({"check", store});
    // Exit code 1 when any entry is reported. Each line holds the verdict, category, entry name
    // and address.
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.out, "recusado\tFavoritos\\Barra de favoritos\tBookmarklet\t"
                           "javascript:alert(document.cookie)\n"
                           "recusado\tFavoritos\\Firefox\tRecentes\t"
                           "place:parent=toolbar_____&sort=12&excludeQueries=1&maxResults=10\n");
}

TEST(NorvaFavorites, ChecksShortcuts) {
    const QString dir = newTestDir("favcheck");
    ASSERT_TRUE(writeFile(dir + "/doc.txt", "x"));
    // solto is a symbolic link to a path that was never created, so it dangles.
    ASSERT_TRUE(QFile::link(dir + "/nada", dir + "/solto"));
    ASSERT_TRUE(writeFile(dir + "/sem.desktop",
                          "[Desktop Entry]\nType=Application\nExec=norva-no-such-program\n"));
    ASSERT_TRUE(writeFile(dir + "/sh.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n"));
    // Builds a shortcut document whose root is Atalhos, with one category Coisas.
    TIniManager doc(dir, "Atalhos", ".iniEx");
    doc.writeKey("Arquivo", "FavRoot", "Atalhos", ktString, kNoneName);
    doc.writeKey("Arquivo", "PastaBase", "Atalhos", ktString, kNoneName);
    doc.writeMult("Arquivo", "Arvore", {"Atalhos", "Coisas"}, kNoneName);
    const QStringList entries{
        dir + "/doc.txt",         dir + "/solto", dir + "/sem.desktop", dir + "/sh.desktop",
        "C:\\Programas\\app.exe", "javascript:x", dir + "/sumiu.txt",   dir};
    // Each entry's header is its index, 0 to 7. The expected report leaves out 0 (existing file),
    // 3 (a .desktop whose program is found), and 7 (the folder).
    for (int i = 0; i < entries.size(); ++i)
        doc.writeKey("Coisas\\", "URL", entries[i], ktString, QString::number(i));
    ASSERT_TRUE(doc.save("Atalhos"));
    const FavRun checked = favorites({"check", doc.fullFileName()});
    EXPECT_EQ(checked.code, 1);
    const QString p = "\tAtalhos\\Coisas\t";
    // Entries are named by their headers.
    EXPECT_EQ(QString::fromUtf8(checked.out),
              "morto" + p + "1\t" + dir + "/solto\n" + "morto" + p + "2\t" + dir +
                  "/sem.desktop\n" + "morto" + p + "4\tC:\\Programas\\app.exe\n" + "recusado" + p +
                  "5\tjavascript:x\n" + "morto" + p + "6\t" + dir + "/sumiu.txt\n");
    // Links go into favorites only.
    EXPECT_EQ(favorites({"import", data("chrome_export.html"), doc.fullFileName()}).code, 2);
}

// Each row pairs arguments with the exit code expected: 0 for help, version and a missing store
// read as empty, and 2 for usage errors, unreadable or unparseable input, and unknown extensions.
TEST(NorvaFavorites, ExitCodes) {
    const QString dir = newTestDir("favexit");
    // A file of control bytes that does not parse as a store; it must stay byte for byte unchanged
    // after list.
    ASSERT_TRUE(writeFile(dir + "/lixo.iniEx", QByteArray(64, '\x01')));
    ASSERT_TRUE(writeFile(dir + "/lista.txt", "a|b"));
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{}, 2},
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"bogus"}, 2},
        {{"links"}, 2},
        {{"links", dir + "/lista.txt"}, 2},
        {{"links", dir + "/nada.html"}, 2},
        {{"list", dir + "/lixo.iniEx"}, 2},
        {{"list", dir + "/nova.iniEx"}, 0},
        {{"check", dir + "/nova.iniEx"}, 0},
        {{"import", data("chrome_export.html"), dir + "/x.iniEx", "--nada"}, 2},
        {{"export", dir + "/nova.iniEx", dir + "/saida.txt"}, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(favorites(c.args).code, c.code) << c.args.join(' ').toStdString();
    EXPECT_EQ(readFile(dir + "/lixo.iniEx"), QByteArray(64, '\x01'));
    // list and check on a missing store succeed without creating it.
    EXPECT_FALSE(QFile::exists(dir + "/nova.iniEx"));
    EXPECT_TRUE(favorites({"--version"}).out.startsWith("norva-favorites "));

    // The program's own document, in the data folder of this (test) home.
    EXPECT_EQ(favorites({"import", data("chrome_export.html"), "@favoritos"}).code, 0);
    EXPECT_TRUE(QFile::exists(testHome() + "/data/Rovu Radidid/Favoritos.iniEx"));
    EXPECT_TRUE(favorites({"list", "@favoritos"}).out.startsWith("Favoritos\n"));

    // A write that fails leaves the store as it was.
    const QString ro = newTestDir("favro");
    const QString store = ro + "/Favoritos.iniEx";
    ASSERT_EQ(favorites({"import", data("firefox_export.html"), store}).code, 0);
    const QByteArray before = readFile(store);
    {
        // While readOnly is alive the folder is expected to refuse writes, and made() is asserted
        // first. Both import and export then give 3.
        ReadOnlyFolder readOnly(ro);
        ASSERT_TRUE(readOnly.made());
        EXPECT_EQ(favorites({"import", data("chrome_export.html"), store}).code, 3);
        EXPECT_EQ(favorites({"export", store, ro + "/saida.html"}).code, 3);
    }
    // Checked after readOnly is gone: the failed writes left the store's bytes as they were.
    EXPECT_EQ(readFile(store), before);
}

} // namespace
