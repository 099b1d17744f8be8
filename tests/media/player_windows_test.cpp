// The bar player and the mini player over an engine that plays nothing, offscreen: the mini
// player's routing, the shared rows and marks, "PLAdd", the playlist box and "Exportar".

#include "fake_player_backend.h"
#include "media/playlist_manager.h"
#include "media/ui/player_ui.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds count paths of the form folder/faixa.<i><ext>. ext carries its own dot, so files("/m",
// ".mp3", 2) gives /m/faixa.0.mp3 and /m/faixa.1.mp3. It only builds the strings and writes
// nothing to disk.
QStringList files(const QString &folder, const QString &ext, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("%1/faixa.%2%3").arg(folder).arg(i).arg(ext));
    return out;
}

// Connects a bar player to a fake engine and a mini player to the bar. Member order matters here.
// engine comes before bar, so its nullptr initializer runs first and cannot overwrite the pointer
// that bar's factory stores. playlists comes before mini because mini's constructor takes it.
// engine stays null until the bar asks its factory for an engine.
struct Players {
    TFakePlayerBackend *engine = nullptr;
    TfrmBarPlay bar{[this] {
        engine = new TFakePlayerBackend;
        return engine;
    }};
    QString playlists = norva::test::newTestDir(QStringLiteral("Playlists"));
    TMiniPlayer mini{[this] { return &bar; }, playlists};
    // Initializes with an empty settings path and every control. Random is off so that Next and
    // Prior step through the rows in order.
    Players() {
        bar.initialize(QString(), {bpcAll});
        TPlayerOptions o = bar.options();
        o.random = false;
        bar.setOptions(o);
    }
    // Returns the last path the fake engine opened. It returns an empty string when no engine was
    // made yet or nothing was opened, because value(-1) on an empty list gives a
    // default-constructed string.
    QString opened() const {
        return engine ? engine->opened.value(engine->opened.size() - 1) : QString();
    }
};

TEST(MiniPlayer, TransportFollowsTheListKindLabel) {
    Players p;
    const QStringList audio = files(QStringLiteral("/m"), QStringLiteral(".mp3"), 3);
    const QStringList video = files(QStringLiteral("/v"), QStringLiteral(".mkv"), 3);
    // Before any fill the label reads "Desconhecido": Play acts on whatever tab is active.
    EXPECT_EQ(p.mini.m_tocando->text(), QStringLiteral("Desconhecido"));
    // Video is filled first and audio last, and both the label and the mini list follow the last
    // fill.
    p.bar.loadPlayList(video);
    p.bar.loadPlayList(audio);
    EXPECT_EQ(p.mini.m_tocando->text(), QStringLiteral("Audio"));
    EXPECT_EQ(p.mini.listaC(), QStringLiteral("Audio"));
    // A video handed over shows the "Video" tab and leaves the mini list as it is.
    p.bar.setFileName(video[0]);
    ASSERT_EQ(p.bar.tabKind(), TMediaKind::Video);
    ASSERT_EQ(p.mini.listaC(), QStringLiteral("Audio"));
    // Next on the mini player advances the audio list even though the bar shows video.
    p.mini.m_next->click();
    EXPECT_EQ(p.bar.tabKind(), TMediaKind::Audio);
    EXPECT_EQ(p.opened(), audio[1]);
    // The current title drops the extension, so faixa.1.mp3 shows as faixa.1.
    EXPECT_EQ(p.mini.m_musicAtu->text(), QStringLiteral("faixa.1"));
    p.mini.m_pause->click();
    EXPECT_EQ(p.bar.playStatus(), plPaused);
    p.mini.m_stop->click();
    EXPECT_EQ(p.bar.playStatus(), plStoped);
    // After Stop, Prior still steps back from row 1 to row 0.
    p.mini.m_prior->click();
    EXPECT_EQ(p.opened(), audio[0]);
}

TEST(MiniPlayer, RowsAndMarksAreTheBarPlayers) {
    Players p;
    const QStringList audio = files(QStringLiteral("/m"), QStringLiteral(".mp3"), 5);
    p.bar.loadPlayList(audio);
    QAbstractItemModel *mini = p.mini.m_list->model();
    QAbstractItemModel *bar = p.bar.m_lists[int(TMediaKind::Audio)]->model();
    ASSERT_EQ(mini->rowCount(), 5);
    // The title joins the name's parts: "faixa.3.mp3" reads "faixa3".
    EXPECT_EQ(mini->index(3, 0).data().toString(), QStringLiteral("faixa3"));
    EXPECT_EQ(bar->index(3, 0).data().toString(), QStringLiteral("faixa.3"));
    // Unchecking through the mini model changes the bar's model too: both views show one set of
    // marks.
    mini->setData(mini->index(3, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(bar->index(3, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    // A tab change refills nothing: the user's marks stay.
    p.bar.setTabKind(TMediaKind::Video);
    p.bar.setTabKind(TMediaKind::Audio);
    EXPECT_EQ(mini->index(3, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QStringList marked;
    p.mini.createForMarkedHook = [&](const QStringList &paths) { marked = paths; };
    QAction *create = nullptr;
    QAction *invert = nullptr;
    for (QAction *a : p.mini.m_menu->actions()) {
        if (a->text() == QStringLiteral("Criar Play List para marcadas"))
            create = a;
        if (a->text() == QStringLiteral("Inverter marcas"))
            invert = a;
    }
    ASSERT_TRUE(create && invert);
    // Row 3 is the only unmarked row, so the hook receives rows 0, 1, 2 and 4, in list order.
    create->trigger();
    EXPECT_EQ(marked, (QStringList{audio[0], audio[1], audio[2], audio[4]}));
    // Invert flips each row once.
    invert->trigger();
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(bar->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(),
                  row == 3 ? Qt::Checked : Qt::Unchecked);
    // A double-click plays the row it is on, whatever its title.
    p.mini.m_list->doubleClicked(mini->index(4, 0));
    EXPECT_EQ(p.opened(), audio[4]);
    EXPECT_EQ(p.bar.core()->index(TMediaKind::Audio), 4);
}

// Row 1 is unmarked and marked-only is on. Play opens row 0, and Next jumps from row 0 over row 1
// to row 2.
TEST(MiniPlayer, MarkedOnlySkipsUnmarkedRows) {
    Players p;
    const QStringList audio = files(QStringLiteral("/m"), QStringLiteral(".mp3"), 4);
    p.bar.loadPlayList(audio);
    QAbstractItemModel *mini = p.mini.m_list->model();
    mini->setData(mini->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    p.mini.m_markedOnly->setChecked(true);
    p.mini.m_play->click();
    EXPECT_EQ(p.opened(), audio[0]);
    p.mini.m_next->click();
    EXPECT_EQ(p.opened(), audio[2]);
}

TEST(MiniPlayer, PlaylistBoxLoadsAndPlAddAppends) {
    Players p;
    const QStringList first = files(QStringLiteral("/a"), QStringLiteral(".mp3"), 2);
    const QStringList second = files(QStringLiteral("/b"), QStringLiteral(".mp3"), 3);
    // Writes one M3U and one PLS playlist into the mini player's folder through the playlist
    // manager.
    for (const auto &[name, items] : {std::pair{QStringLiteral("um.m3u"), first},
                                      std::pair{QStringLiteral("dois.pls"), second}}) {
        TKPLUManager list(p.playlists + u'/' + name);
        list.setTemp(items);
        ASSERT_TRUE(list.save().written());
    }
    // Only the four playlist extensions are playlists.
    ASSERT_TRUE(norva::test::writeFile(p.playlists + QStringLiteral("/capa.jpg"), "x"));
    ASSERT_TRUE(norva::test::writeFile(p.playlists + QStringLiteral("/.directory"), "x"));
    p.mini.refreshPlayLists();
    // Only the two playlists are listed; capa.jpg and .directory are left out.
    ASSERT_EQ(p.mini.m_playLists->count(), 2);
    // Entries are listed by base name without the extension, so um.m3u shows as um.
    p.mini.choosePlayList(p.mini.m_playLists->findText(QStringLiteral("um")));
    EXPECT_EQ(p.bar.core()->model(TMediaKind::Audio)->paths(), first);
    // Checking PLAdd on the mini player sets the bar's flag, so the next choice appends to the
    // list instead of replacing it.
    p.mini.m_plAdd->setChecked(true);
    EXPECT_TRUE(p.bar.plAdd());
    p.mini.choosePlayList(p.mini.m_playLists->findText(QStringLiteral("dois")));
    // 2 + 3 = 5 rows, the first list followed by the second, both in the core model and in the
    // mini list.
    EXPECT_EQ(p.bar.core()->model(TMediaKind::Audio)->paths(), first + second);
    EXPECT_EQ(p.mini.m_list->model()->rowCount(), 5);
}

TEST(MiniPlayer, ExportWritesAllOrMarked) {
    Players p;
    const QStringList audio = files(QStringLiteral("/m"), QStringLiteral(".mp3"), 3);
    p.bar.loadPlayList(audio);
    // With row 0 unmarked, the marked-only export should hold rows 1 and 2.
    p.bar.core()->model(TMediaKind::Audio)->setMarked(0, false);
    const QString all = p.playlists + QStringLiteral("/tudo.m3u");
    const QString marked = p.playlists + QStringLiteral("/marcadas.wpl");
    // false exports every row and true only the marked ones. Each file is then read back through
    // the playlist manager.
    ASSERT_TRUE(p.mini.exportList(false, all));
    ASSERT_TRUE(p.mini.exportList(true, marked));
    EXPECT_EQ(TKPLUManager(all).temp(), audio);
    EXPECT_EQ(TKPLUManager(marked).temp(), audio.mid(1));
}

// Options written to the settings file before the bar exists must show in its controls after
// initialize. A changed control must reach the file again through saveOptions.
TEST(BarPlayer, OptionsComeFromTheSettingsFileAndControlsPickTheTabs) {
    const QString store = norva::test::newTestDir(QStringLiteral("bar")) + "/VelkorBPlayer.iniEx";
    TPlayerOptions stored;
    stored.interval = 7;
    stored.audioOut = aoDummy;
    stored.playAll = false;
    ASSERT_TRUE(writePlayerOptions(store, stored));
    TfrmBarPlay bar([] { return new TFakePlayerBackend; });
    bar.initialize(store, {bpcAudio, bpcList, bpcButtonNextNo});
    EXPECT_EQ(bar.m_interval->value(), 7);
    EXPECT_EQ(bar.m_audioOut->currentIndex(), int(aoDummy));
    EXPECT_FALSE(bar.m_playAll->isChecked());
    EXPECT_TRUE(bar.m_tabs->isTabVisible(1));
    EXPECT_TRUE(bar.m_tabs->isTabVisible(4));
    EXPECT_FALSE(bar.m_tabs->isTabVisible(0));
    EXPECT_FALSE(bar.m_tabs->isTabVisible(5));
    EXPECT_TRUE(bar.m_nextButton->isHidden());
    EXPECT_FALSE(bar.engineMade()) << "nothing of the engine before a play";
    bar.m_interval->setValue(9);
    // Only the interval is changed, from 7 to 9, and reading the file back shows the new value.
    ASSERT_TRUE(bar.saveOptions());
    TPlayerOptions back;
    ASSERT_TRUE(readPlayerOptions(store, back));
    EXPECT_EQ(back.interval, 9);
}

TEST(BarPlayer, SameTypeScanKeepsTheCurrentExtension) {
    TfrmBarPlay bar([] { return new TFakePlayerBackend; });
    bar.initialize(QString(), {bpcAll});
    EXPECT_TRUE(bar.scanMask(TMediaKind::Audio).startsWith(QStringLiteral("*.mp3;*.wav")));
    // With same-type on, the scan mask narrows to the extension of the current file.
    bar.m_mesmoTipo->setChecked(true);
    // No current file: every mask of the kind.
    EXPECT_TRUE(bar.scanMask(TMediaKind::Audio).startsWith(QStringLiteral("*.mp3;*.wav")));
    // Once a current file is set, the audio mask becomes that file's extension alone: a.flac gives
    // *.flac.
    bar.setFileName(QStringLiteral("/m/a.flac"));
    EXPECT_EQ(bar.scanMask(TMediaKind::Audio), QStringLiteral("*.flac"));
}

// Four files are written, one of them in a subfolder. The expected count of 3 means sub/c.wav is
// found and capa.jpg is left out. pegarLista answers true the first time a folder is asked for and
// false for the same folder again.
TEST(BarPlayer, FolderFillListsTheFolderAndHandsOverTheFirstFile) {
    const QString folder = norva::test::newTestDir(QStringLiteral("musicas"));
    for (const char *name : {"b.mp3", "a.ogg", "capa.jpg", "sub/c.wav"})
        ASSERT_TRUE(norva::test::writeFile(folder + u'/' + QString::fromLatin1(name), "x"));
    TfrmBarPlay bar([] { return new TFakePlayerBackend; });
    bar.initialize(QString(), {bpcAll});
    ASSERT_TRUE(bar.pegarLista(folder, sftxAudio));
    bar.fillFromFolder(folder, sftxAudio);
    TPlayListModel *model = bar.core()->model(TMediaKind::Audio);
    EXPECT_EQ(model->count(), 3);
    EXPECT_FALSE(model->paths().join(u'|').contains(QStringLiteral("capa.jpg")));
    // The first row of the filled list becomes the core's current audio file.
    EXPECT_EQ(bar.core()->currentFile(TMediaKind::Audio), model->path(0));
    EXPECT_FALSE(bar.pegarLista(folder, sftxAudio)) << "the same folder is not scanned again";
}

} // namespace
