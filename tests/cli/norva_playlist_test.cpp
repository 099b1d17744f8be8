/*
 * Runs the norva-playlist binary as a child process and checks its exit codes, stdout and stderr
 * for usage, listing, info, conversion between M3U, PLS and WPL files, adding and deleting
 * entries, checking for missing files, and seeded shuffling. Each test writes fixture playlists
 * into a fresh test folder and then calls playlist(). That helper forces LC_ALL=C and can set a
 * working directory, so relative names resolve against the test folder. Across the tests, exit
 * code 2 marks usage errors and unreadable or unknown-type files, while 1 marks a check that found
 * missing entries.
 */
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

// Outcome of one run, with code -1 on timeout or an abnormal exit.
struct PlaylistRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The C locale: the output is UTF-8 whatever the locale says.
PlaylistRun playlist(const QStringList &args, const QString &folder = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    p.setProcessEnvironment(env);
    // The working directory is set only when a folder is given, so relative arguments resolve
    // there.
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(QStringLiteral(NORVA_PLAYLIST_EXE), args);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The first count lines of out, as a set.
QSet<QByteArray> firstLines(const QByteArray &out, int count) {
    // Duplicate lines collapse in the set, and std::min keeps the range inside a shorter output.
    const QList<QByteArray> lines = out.split('\n');
    return QSet<QByteArray>(lines.begin(),
                            lines.begin() + std::min<qsizetype>(count, lines.size()));
}

// Exact stderr text expected when the target's extension names no playlist type.
const QByteArray kInvalid = "Tipo inválido! Não salvou o arquivo...\n";

TEST(NorvaPlaylist, UsageHelpVersion) {
    EXPECT_EQ(playlist({}).code, 2);
    EXPECT_EQ(playlist({"list"}).code, 2);
    EXPECT_EQ(playlist({"bogus", "x.m3u"}).code, 2);
    const PlaylistRun help = playlist({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("norva-playlist shuffle FILE"));
    // NORVA_VERSION is concatenated as a string literal at compile time.
    EXPECT_EQ(playlist({"--version"}).out, "norva-playlist " NORVA_VERSION "\n");
}

TEST(NorvaPlaylist, ListAndInfo) {
    const QString dir = newTestDir("cli-list");
    // CRLF line endings, an #EXTM3U header and a UTF-8 relative name. list prints that name
    // resolved against the playlist's own folder.
    ASSERT_TRUE(writeFile(dir + "/festa.m3u", "#EXTM3U\r\nM\xC3\xBAsica/a.mp3\r\n/m/b.avi\r\n"));
    ASSERT_TRUE(writeFile(dir + "/video.pls", "[playlist]\r\nFile1=/m/b.avi\r\n"));
    ASSERT_TRUE(writeFile(dir + "/outro.wpl", "<meta name=\"Generator\" content=\"Outro 2\"/>"
                                              "<seq><media src=\"/m/c.mp3\"/></seq>"));
    ASSERT_TRUE(writeFile(dir + "/notas.txt", "/m/a.mp3\r\n"));

    const PlaylistRun listed = playlist({"list", "festa.m3u"}, dir);
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out, (dir + QStringLiteral("/Música/a.mp3\n/m/b.avi\n")).toUtf8());
    EXPECT_EQ(playlist({"list", dir + "/nada.m3u"}).code, 2);
    // A .txt file is not a playlist type, so it gives 2 even though it holds a path.
    EXPECT_EQ(playlist({"list", dir + "/notas.txt"}).code, 2);

    // info prints the type, entry count, generator and media kind. M3U and PLS files show the
    // tool's own name and version as generator. festa.m3u, mixing an .mp3 and an .avi, is Audio,
    // while video.pls with only the .avi is Video.
    EXPECT_EQ(playlist({"info", dir + "/festa.m3u"}).out,
              "M3U file\n2\nNorva Tools " NORVA_VERSION "\nAudio\n");
    EXPECT_EQ(playlist({"info", dir + "/video.pls"}).out,
              "PLS file\n1\nNorva Tools " NORVA_VERSION "\nVideo\n");
    EXPECT_EQ(playlist({"info", dir + "/outro.wpl"}).out, "WPL file\n1\nOutro 2\nAudio\n");
    EXPECT_EQ(playlist({"info", dir + "/nada.wpl"}).code, 2);
}

TEST(NorvaPlaylist, Convert) {
    const QString dir = newTestDir("cli-convert");
    ASSERT_TRUE(writeFile(dir + "/a.m3u", "/m/Rock & Roll.mp3\r\n/m/b.mp3\r\n"));
    // An upper-case extension is still accepted. The & is stored as &amp; in the WPL and read back
    // plain by list.
    EXPECT_EQ(playlist({"convert", dir + "/a.m3u", dir + "/b.WPL"}).code, 0);
    EXPECT_EQ(playlist({"list", dir + "/b.WPL"}).out, "/m/Rock & Roll.mp3\n/m/b.mp3\n");
    EXPECT_TRUE(readFile(dir + "/b.WPL").contains("&amp;"));

    const PlaylistRun unknown = playlist({"convert", dir + "/a.m3u", dir + "/b.txt"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, kInvalid);
    // Neither a refused nor a failed convert leaves an output file.
    EXPECT_FALSE(QFile::exists(dir + "/b.txt"));
    const PlaylistRun unwritable = playlist({"convert", dir + "/a.m3u", dir + "/nao/existe/b.pls"});
    EXPECT_EQ(unwritable.code, 2);
    EXPECT_TRUE(unwritable.err.startsWith("Erro: "));
    EXPECT_EQ(playlist({"convert", dir + "/nada.m3u", dir + "/c.pls"}).code, 2);
    EXPECT_FALSE(QFile::exists(dir + "/c.pls"));
}

TEST(NorvaPlaylist, AddDelCheck) {
    const QString dir = newTestDir("cli-edit");
    ASSERT_TRUE(writeFile(dir + "/existe.mp3", "x"));
    const QString list = dir + "/nova.pls";
    // add creates the playlist. The repeated existe.mp3 is kept once, and the missing falta.mp3 is
    // still added.
    EXPECT_EQ(playlist({"add", "nova.pls", "existe.mp3", "falta.mp3", "existe.mp3"}, dir).code, 0);
    EXPECT_EQ(playlist({"list", list}).out,
              (dir + "/existe.mp3\n" + dir + "/falta.mp3\n").toUtf8());

    const PlaylistRun checked = playlist({"check", list});
    // check gives 1 and prints only the entries whose files are missing.
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.out, (dir + "/falta.mp3\n").toUtf8());

    EXPECT_EQ(playlist({"del", list, dir + "/falta.mp3"}).code, 0);
    EXPECT_EQ(playlist({"list", list}).out, (dir + "/existe.mp3\n").toUtf8());
    EXPECT_EQ(playlist({"check", list}).code, 0);

    EXPECT_EQ(playlist({"del", dir + "/nada.pls", "x.mp3"}).code, 2);
    // del on a missing playlist gives 2 and does not create it.
    EXPECT_FALSE(QFile::exists(dir + "/nada.pls"));
    const PlaylistRun unknown = playlist({"add", dir + "/lista.txt", "x.mp3"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, kInvalid);
    EXPECT_EQ(playlist({"check", dir + "/nada.m3u"}).code, 2);
}

TEST(NorvaPlaylist, Shuffle) {
    const QString dir = newTestDir("cli-shuffle");
    const QString list = dir + "/s.m3u";
    ASSERT_TRUE(writeFile(list, "/m/a.mp3\r\n/m/b.mp3\r\n/m/c.mp3\r\n/m/a.mp3\r\n"));
    // With --percent 100 the four entries give four lines, /m/a.mp3 twice. The same seed gives the
    // same order.
    const PlaylistRun once = playlist({"shuffle", list, "--seed", "5", "--percent", "100"});
    EXPECT_EQ(once.code, 0);
    EXPECT_EQ(once.out.count('\n'), 4);
    // The first cycle draws each distinct text once.
    EXPECT_EQ(firstLines(once.out, 3), QSet<QByteArray>({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    EXPECT_EQ(playlist({"shuffle", list, "--seed", "5", "--percent", "100"}).out, once.out);

    const PlaylistRun many =
        playlist({"shuffle", list, "--count", "9", "--allow-repeat", "--seed", "1"});
    EXPECT_EQ(many.code, 0);
    EXPECT_EQ(many.out.count('\n'), 9);

    // A non-numeric count, a percent over 100 and a --seed with no value all give 2.
    EXPECT_EQ(playlist({"shuffle", list, "--count", "abc"}).code, 2);
    EXPECT_EQ(playlist({"shuffle", list, "--percent", "101"}).code, 2);
    EXPECT_EQ(playlist({"shuffle", list, "--seed"}).code, 2);
    EXPECT_EQ(playlist({"shuffle", dir + "/nada.m3u"}).code, 2);

    ASSERT_TRUE(writeFile(dir + "/vazia.m3u", "#EXTM3U\r\n"));
    // A playlist with only its header gives exit 0 and no output, even with a count.
    const PlaylistRun empty = playlist({"shuffle", dir + "/vazia.m3u", "--count", "3"});
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(empty.out.isEmpty());
}

} // namespace
