/*
 * Exercises the playlist manager on files written into fresh test folders. Opening a path takes
 * the type from the extension, whatever its case, reads any items into temp() and sets state
 * flags. valid() needs both a known type and an existing file. itemAdd and itemDel edit temp() and
 * move the flags from unmodified to modified, and a successful save moves them back. save, saveAs
 * and saveTo write in a chosen format and report an outcome with a message, and an unknown type
 * writes nothing.
 */
#include "media/playlist_entries.h"
#include "media/playlist_manager.h"
#include "support/read_only_folder.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>

using namespace norva::test;

namespace {

// Builds a state set from a list, so a case can compare whole bit sets instead of single flags.
TPlayListStateSet flags(std::initializer_list<TPlayListState> states) {
    TPlayListStateSet set;
    for (TPlayListState s : states)
        set.include(s);
    return set;
}

const QByteArray kTwoItems = "#EXTM3U\r\n/m/a.mp3\r\n/m/b.mp4\r\n";

TEST(PlaylistManager, OpenTable) {
    const QString dir = newTestDir("open");
    ASSERT_TRUE(writeFile(dir + "/festa.m3u", kTwoItems));
    ASSERT_TRUE(writeFile(dir + "/FESTA.M3U", kTwoItems));
    ASSERT_TRUE(writeFile(dir + "/vazia.wpl", "<smil><seq></seq></smil>"));
    ASSERT_TRUE(writeFile(dir + "/notas.txt", kTwoItems));
    // notas.txt holds M3U text yet is unknown, because the type comes from the extension alone,
    // not from the content. Missing files get plsFileNoExist and neither a Full nor an Empty flag.
    struct Case {
        const char *file;
        bool valid;
        const char *typeS;
        TKPLUFileTypes type;
        int items;
        TPlayListStateSet state;
    } cases[] = {
        {"festa.m3u", true, "M3U file", ftm3u, 2,
         flags({plsFileExist, plsFullWithFile, plsUnModified})},
        {"FESTA.M3U", true, "M3U file", ftm3u, 2,
         flags({plsFileExist, plsFullWithFile, plsUnModified})},
        {"vazia.wpl", true, "WPL file", ftwpl, 0,
         flags({plsFileExist, plsEmptyWithFile, plsUnModified})},
        {"nova.pls", false, "PLS file", ftpls, 0, flags({plsFileNoExist, plsUnModified})},
        {"nova.RMP", false, "RMP file", ftrmp, 0, flags({plsFileNoExist, plsUnModified})},
        {"notas.txt", false, "Desconhecido", ftDesconhecido, 0,
         flags({plsFileExist, plsUnModified})},
        {"nada.txt", false, "Desconhecido", ftDesconhecido, 0,
         flags({plsFileNoExist, plsUnModified})},
    };
    for (const Case &c : cases) {
        // fullFileName returns the path exactly as given, case included.
        TKPLUManager manager(dir + "/" + c.file);
        EXPECT_EQ(manager.valid(), c.valid) << c.file;
        EXPECT_EQ(manager.typeS(), c.typeS) << c.file;
        EXPECT_EQ(manager.fileType(), c.type) << c.file;
        EXPECT_EQ(manager.temp().size(), c.items) << c.file;
        EXPECT_EQ(manager.state().bits(), c.state.bits()) << c.file;
        EXPECT_EQ(manager.fullFileName(), dir + "/" + c.file);
    }
}

// The upper-case name keeps the M3U type, so the saved file reads back as M3U with the third item
// appended.
TEST(PlaylistManager, UpperCaseExtensionSavesAsM3u) {
    const QString file = newTestDir("upper") + "/FESTA.M3U";
    ASSERT_TRUE(writeFile(file, kTwoItems));
    TKPLUManager manager(file);
    manager.itemAdd("/m/c.mp3");
    EXPECT_TRUE(manager.save().written());
    TKPLUManager again(file);
    EXPECT_EQ(again.temp(), QStringList({"/m/a.mp3", "/m/b.mp4", "/m/c.mp3"}));
}

TEST(PlaylistManager, AddAndDelete) {
    // A manager on a file that does not exist starts empty, and a second identical itemAdd is
    // ignored.
    TKPLUManager manager(newTestDir("add") + "/nova.m3u");
    manager.itemAdd("/m/a.mp3");
    manager.itemAdd("/m/a.mp3");
    EXPECT_EQ(manager.temp(), QStringList({"/m/a.mp3"}));
    const TPlayListStateSet afterAdd = manager.state();
    EXPECT_TRUE(afterAdd.contains(plsModified));
    EXPECT_FALSE(afterAdd.contains(plsUnModified));
    // The list has items but no file on disk yet, which gives plsFullNoFile.
    EXPECT_TRUE(afterAdd.contains(plsFullNoFile));
    manager.itemAdd("/m/b.mp3");
    manager.itemDel("/m/a.mp3");
    // Deleting an item that is not in the list changes nothing.
    manager.itemDel("/m/nada.mp3");
    EXPECT_EQ(manager.temp(), QStringList({"/m/b.mp3"}));
    // Deleted, then added again: the duplicate check follows the list.
    manager.itemAdd("/m/a.mp3");
    EXPECT_EQ(manager.temp(), QStringList({"/m/b.mp3", "/m/a.mp3"}));
    EXPECT_TRUE(manager.save().written());
    EXPECT_TRUE(manager.state().contains(plsUnModified));
    EXPECT_FALSE(manager.state().contains(plsModified));
    // A fresh manager on the saved file reads the same items back.
    EXPECT_EQ(TKPLUManager(manager.fullFileName()).temp(), manager.temp());
}

// Each of the four formats must round-trip an item with an ampersand and a Windows path with
// backslashes.
TEST(PlaylistManager, SavesEveryFormat) {
    const QString dir = newTestDir("every");
    for (const char *ext : {".m3u", ".pls", ".rmp", ".wpl"}) {
        const QString file = dir + "/lista" + ext;
        TKPLUManager manager(file);
        manager.itemAdd("/m/a & b.mp3");
        manager.itemAdd("C:\\M\\c.mp3");
        ASSERT_TRUE(manager.save().written()) << ext;
        EXPECT_TRUE(manager.state().contains(plsUnModified)) << ext;
        EXPECT_EQ(TKPLUManager(file).temp(), manager.temp()) << ext;
    }
}

TEST(PlaylistManager, SaveOnUnknownTypeWritesNothing) {
    const QString file = newTestDir("unknown") + "/lista.txt";
    TKPLUManager manager(file);
    manager.itemAdd("/m/a.mp3");
    const TPlayListStateSet before = manager.state();
    const TPlayListSaveResult result = manager.save();
    // An unknown type gives InvalidType, leaves the state bits as they were and creates no file.
    EXPECT_EQ(result.outcome, TPlayListSaveOutcome::InvalidType);
    EXPECT_EQ(result.message(), QStringLiteral("Tipo inválido! Não salvou o arquivo..."));
    EXPECT_EQ(manager.state().bits(), before.bits());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(manager.saveAs(ftDesconhecido).outcome, TPlayListSaveOutcome::InvalidType);
}

TEST(PlaylistManager, SaveAsAndSaveTo) {
    const QString dir = newTestDir("saveas");
    ASSERT_TRUE(writeFile(dir + "/x.m3u", kTwoItems));
    TKPLUManager manager(dir + "/x.m3u");
    manager.itemAdd("/m/c.mp3");

    // An extension writes beside the playlist; the playlist's own file is left alone.
    EXPECT_TRUE(manager.saveAs(".pls").written());
    EXPECT_EQ(readFile(dir + "/x.m3u"), kTwoItems);
    EXPECT_EQ(TKPLUManager(dir + "/x.pls").temp(), manager.temp());
    EXPECT_EQ(manager.fileType(), ftm3u);
    EXPECT_EQ(manager.fullFileName(), dir + "/x.m3u");
    // The string form of saveAs accepts only a bare playlist extension. .mp3 is not a playlist
    // type and x.pls is a name, so both are refused.
    EXPECT_EQ(manager.saveAs(".mp3").outcome, TPlayListSaveOutcome::InvalidType);
    EXPECT_EQ(manager.saveAs("x.pls").outcome, TPlayListSaveOutcome::InvalidType);

    // SaveTo: that file's format; name, type and flags stay.
    manager.itemAdd("/m/d.mp3");
    const TPlayListStateSet before = manager.state();
    // outra.WPL shows that the target's extension is matched without regard to case.
    EXPECT_TRUE(manager.saveTo(dir + "/outra.WPL").written());
    EXPECT_EQ(TKPLUManager(dir + "/outra.WPL").temp(), manager.temp());
    EXPECT_EQ(manager.fullFileName(), dir + "/x.m3u");
    EXPECT_EQ(manager.fileType(), ftm3u);
    EXPECT_EQ(manager.state().bits(), before.bits());
    EXPECT_EQ(manager.saveTo(dir + "/outra.txt").outcome, TPlayListSaveOutcome::InvalidType);
    EXPECT_FALSE(QFile::exists(dir + "/outra.txt"));

    // A type: the playlist's own file in that format.
    EXPECT_TRUE(manager.saveAs(ftwpl).written());
    EXPECT_EQ(manager.fileType(), ftwpl);
    EXPECT_TRUE(readFile(dir + "/x.m3u").startsWith("<?wpl"));
}

TEST(PlaylistManager, FailedWriteKeepsFileAndModified) {
    const QString dir = newTestDir("readonly");
    ASSERT_TRUE(writeFile(dir + "/x.pls", "[playlist]\r\nFile1=/m/a.mp3\r\n"));
    TKPLUManager manager(dir + "/x.pls");
    manager.itemAdd("/m/b.mp3");
    ReadOnlyFolder readOnly(dir);
    // made() must be true, otherwise the write could succeed and the test would check nothing.
    ASSERT_TRUE(readOnly.made());
    const TPlayListSaveResult result = manager.save();
    EXPECT_EQ(result.outcome, TPlayListSaveOutcome::WriteError);
    EXPECT_TRUE(result.message().startsWith("Erro: "));
    // "Erro: " is six characters, so a longer message carries some error text after the prefix.
    EXPECT_GT(result.message().size(), 6);
    // The failed save keeps plsModified, and the file on disk keeps its old bytes.
    EXPECT_TRUE(manager.state().contains(plsModified));
    EXPECT_EQ(readFile(dir + "/x.pls"), "[playlist]\r\nFile1=/m/a.mp3\r\n");
}

TEST(PlaylistManager, ClearAndKindOfList) {
    const QString dir = newTestDir("clear");
    ASSERT_TRUE(writeFile(dir + "/v.m3u", "/m/b.mp4\r\n/m/a.mp3\r\n"));
    TKPLUManager manager(dir + "/v.m3u");
    // v.m3u holds one video item and one audio item and counts as video, so a single video entry
    // is enough.
    EXPECT_EQ(manager.playListFor(), plfVideo);
    TKPLUManager audio(dir + "/nova.m3u");
    // An empty list on a missing file counts as audio until a video item is added.
    EXPECT_EQ(audio.playListFor(), plfAudio);
    audio.itemAdd("/m/b.mkv");
    EXPECT_EQ(audio.playListFor(), plfVideo);

    manager.itemAdd("/m/c.mp3");
    manager.clear();
    EXPECT_EQ(manager.typeS(), "Desconhecido");
    EXPECT_EQ(manager.fileType(), ftDesconhecido);
    // After clear, the name is the literal None and there is no type, so saveAs with an extension
    // is refused.
    EXPECT_EQ(manager.fullFileName(), "None");
    EXPECT_TRUE(manager.temp().isEmpty());
    EXPECT_EQ(manager.playListFor(), plfNone);
    EXPECT_TRUE(manager.state().contains(plsUnModified));
    EXPECT_FALSE(manager.state().contains(plsModified));
    EXPECT_TRUE(manager.state().contains(plsEmptyNoFile));
    EXPECT_NE(manager.m3u(), nullptr); // the format objects stay
    EXPECT_EQ(manager.saveAs(".m3u").outcome, TPlayListSaveOutcome::InvalidType);
}

TEST(PlaylistManager, GeneratorOfAReadWplIsKept) {
    const QString dir = newTestDir("generator");
    // The input has no <?wpl line and no body, yet its generator is read, and save writes the same
    // generator back.
    ASSERT_TRUE(writeFile(dir + "/g.wpl", "<head><meta name=\"Generator\" content=\"Outro 1.0\"/>"
                                          "</head><seq><media src=\"/m/a.mp3\"/></seq>"));
    TKPLUManager manager(dir + "/g.wpl");
    EXPECT_EQ(manager.generator(), "Outro 1.0");
    EXPECT_TRUE(manager.save().written());
    EXPECT_TRUE(readFile(dir + "/g.wpl").contains("content=\"Outro 1.0\""));
    EXPECT_EQ(TKPLUManager(dir + "/nova.wpl").generator(), "Norva Tools " NORVA_VERSION);
}

TEST(PlaylistEntries, CompactNameAndTitle) {
    TKPLPlayListFile file;
    // A new entry is named Teste with the extension .wpl.
    EXPECT_EQ(file.name(), "Teste");
    EXPECT_EQ(file.ext(), ".wpl");
    const QString at85 = "/" + QString(80, u'a') + ".mp3";
    ASSERT_EQ(at85.size(), 85);
    file.setName(at85);
    EXPECT_EQ(file.nameCompact(), at85);
    EXPECT_EQ(file.fullFileName(), at85);
    EXPECT_EQ(file.ext(), ".mp3");
    EXPECT_FALSE(file.exist());
    const QString at86 = "/" + QString(38, u'b') + QString(43, u'c') + ".mp3";
    ASSERT_EQ(at86.size(), 86);
    file.setName(at86);
    // nameCompact keeps names of up to 85 characters unchanged. At 86 characters it keeps the
    // first 38, inserts "... ..." and keeps the last 40: 38 + 7 + 40 = 85.
    EXPECT_EQ(file.nameCompact(), at86.left(38) + "... ..." + at86.right(40));
    EXPECT_EQ(file.nameCompact().size(), 85);

    TKPLPlayLists list;
    EXPECT_EQ(list.name(), "Teste");
    // The list name is the base name with its dots removed, so Festa..de x.m3u gives Festade x.
    list.setFullFileName("/l/Festa..de x.m3u");
    EXPECT_EQ(list.name(), "Festade x");
    EXPECT_EQ(list.ext(), ".m3u");
    EXPECT_FALSE(list.exists());
}

} // namespace
