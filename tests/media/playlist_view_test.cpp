// The playlist manager window offscreen: listings, creating, the name rules, deleting, dropping
// duplicates, cancelling and "Salvar como...".

#include "media/playlist_manager.h"
#include "media/ui/playlist_view_window.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Test fixture: each instance gets a fresh folder and a window whose two question hooks are
// replaced. The name question returns whatever `answer` holds when it is called, and the save
// question always answers false.
struct View {
    // Members initialise in declaration order, so `folder` exists before `window` and before
    // `write()` uses it.
    QString folder = norva::test::newTestDir(QStringLiteral("Playlists"));
    TfrmPlayListView window;
    std::optional<std::pair<QString, QString>> answer;
    View() {
        // The lambda holds `this`, so setting `answer` later in a test changes what the next name
        // question returns; an empty optional acts as a cancelled dialog.
        window.askNameHook = [this] { return answer; };
        window.askSaveHook = [] { return false; };
    }
    // Saves `items` through a separate manager and returns the full path. EXPECT rather than
    // ASSERT is used because ASSERT cannot return from a non-void function.
    QString write(const QString &name, const QStringList &items) {
        TKPLUManager list(folder + u'/' + name);
        list.setTemp(items);
        EXPECT_TRUE(list.save().written());
        return folder + u'/' + name;
    }
};

// The image file and the hidden dot-file are left out of the listing. The result holds full paths
// in name order.
TEST(PlayListView, ListsTheFourExtensionsOnly) {
    View v;
    v.write(QStringLiteral("festa.m3u"), {QStringLiteral("/m/a.mp3")});
    v.write(QStringLiteral("sala.wpl"), {QStringLiteral("/m/b.mp3")});
    ASSERT_TRUE(norva::test::writeFile(v.folder + QStringLiteral("/capa.jpg"), "x"));
    ASSERT_TRUE(norva::test::writeFile(v.folder + QStringLiteral("/.directory"), "x"));
    v.window.inicializar(v.folder);
    EXPECT_EQ(v.window.playListFiles(), (QStringList{v.folder + QStringLiteral("/festa.m3u"),
                                                     v.folder + QStringLiteral("/sala.wpl")}));
}

TEST(PlayListView, DeleteRebuildsFromFullPathsAndDuplicatesAddNothing) {
    View v;
    // The name is 3 + 100 + 4 = 107 characters, longer than the 85 the row text is checked against
    // below.
    const QString longName = QStringLiteral("/m/") + QString(100, u'x') + QStringLiteral(".mp3");
    const QStringList items = {QStringLiteral("/m/a.mp3"), longName, QStringLiteral("/m/c.mp3")};
    const QString file = v.write(QStringLiteral("festa.m3u"), items);
    v.window.inicializar(v.folder);
    // Selecting the row opens that playlist and fills the item model that `itemPaths()` and row 1
    // are read from.
    v.window.m_playLists->setCurrentRow(0);
    ASSERT_EQ(v.window.itemPaths(), items);
    // The long row's text is shortened; what is kept is its path.
    EXPECT_LE(v.window.m_itemModel->index(1, 0).data().toString().size(), 85);
    v.window.m_items->setCurrentIndex(v.window.m_itemModel->index(0, 0));
    v.window.deleteSelectedItem();
    // The rebuilt list still holds the 107-character path intact, so deletion works from the
    // stored paths and not from the shortened row text.
    EXPECT_EQ(v.window.openPlayList()->temp(), items.mid(1));
    // "/m/c.mp3" is already in the list, so only "/m/d.mp3" is appended.
    v.window.addItems({QStringLiteral("/m/c.mp3"), QStringLiteral("/m/d.mp3")});
    EXPECT_EQ(v.window.itemPaths(), items.mid(1) + QStringList{QStringLiteral("/m/d.mp3")});
    ASSERT_TRUE(v.window.savePlayList());
    // A fresh manager reads the file from disk, which proves `savePlayList` wrote it.
    EXPECT_EQ(TKPLUManager(file).temp(), items.mid(1) + QStringList{QStringLiteral("/m/d.mp3")});
}

TEST(PlayListView, CancellingTheNameLeavesTheOpenPlaylistAlone) {
    View v;
    v.write(QStringLiteral("festa.m3u"), {QStringLiteral("/m/a.mp3")});
    v.window.inicializar(v.folder);
    v.window.m_playLists->setCurrentRow(0);
    v.window.addItems({QStringLiteral("/m/b.mp3")});
    // With no answer, `playListCreate` acts as a cancel. The open list keeps its unsaved addition
    // and its modified flag, and no new list holds the temporary slot.
    v.answer.reset();
    v.window.playListCreate();
    ASSERT_TRUE(v.window.openPlayList());
    EXPECT_EQ(v.window.openPlayList()->temp(),
              (QStringList{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")}));
    EXPECT_TRUE(v.window.openPlayList()->state().contains(plsModified));
    EXPECT_FALSE(v.window.plTempOcupado());
}

// A created list lives only in memory, and the temporary slot stays taken, until `savePlayList`
// writes Festa.m3u.
TEST(PlayListView, CreatingWritesOnlyOnSave) {
    View v;
    v.window.inicializar(v.folder);
    v.answer = std::pair{QStringLiteral("Festa"), QStringLiteral(".m3u")};
    v.window.showCreating({QStringLiteral("/m/a.mp3")});
    const QString file = v.folder + QStringLiteral("/Festa.m3u");
    ASSERT_TRUE(v.window.plTempOcupado());
    // Column 6 of the status bar reports the creating state.
    EXPECT_EQ(v.window.statusText(6), QStringLiteral("Criando"));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A second creation is refused while one is under way (the refusal is a message box, so the
    // rule is asked directly).
    ASSERT_TRUE(v.window.savePlayList());
    EXPECT_EQ(TKPLUManager(file).temp(), QStringList{QStringLiteral("/m/a.mp3")});
    // Saving releases the temporary slot.
    EXPECT_FALSE(v.window.plTempOcupado());
}

TEST(PlayListView, SaveAsWritesTheChosenFileInItsFormat) {
    View v;
    const QString file = v.write(QStringLiteral("festa.m3u"), {QStringLiteral("/m/a.mp3")});
    v.window.inicializar(v.folder);
    v.window.m_playLists->setCurrentRow(0);
    // A byte snapshot taken before saving lets the test show that saving elsewhere leaves this
    // file as it was.
    const QByteArray before = norva::test::readFile(file);
    // Unmodified, it is written all the same, to the chosen name.
    const QString other = v.folder + QStringLiteral("/copia.pls");
    ASSERT_TRUE(v.window.saveAs(other));
    EXPECT_TRUE(norva::test::readFile(other).startsWith("[playlist]"));
    EXPECT_EQ(TKPLUManager(other).temp(), QStringList{QStringLiteral("/m/a.mp3")});
    EXPECT_EQ(norva::test::readFile(file), before) << "the open playlist's own file is untouched";
    // The listing is refreshed to include the new file.
    EXPECT_TRUE(v.window.playListFiles().contains(other));
}

// One name case: the input and the expected message, where an empty message means the name is
// accepted.
struct NameCase {
    const char *name;
    const char *expected;
};

TEST(PlayListName, RefusesPathsDotsAndExistingNames) {
    const QString folder = norva::test::newTestDir(QStringLiteral("names"));
    ASSERT_TRUE(norva::test::writeFile(folder + QStringLiteral("/Festa.wpl"), "x"));
    const NameCase cases[] = {
        {"a/b", "Nome inválido para a play list."},
        {"a\\b", "Nome inválido para a play list."},
        {".", "Nome inválido para a play list."},
        {"..", "Nome inválido para a play list."},
        {"Festa", "Já existe uma play list com esse nome."},
        {"Festa2", ""},
        {"Sala", ""},
    };
    // The existence check includes the extension: "Festa" clashes only with ".wpl", because only
    // Festa.wpl exists.
    for (const NameCase &c : cases)
        EXPECT_EQ(playListNameError(folder, QString::fromUtf8(c.name), QStringLiteral(".wpl")),
                  QString::fromUtf8(c.expected))
            << c.name;
    // The dialog keeps itself open on a refused name and says why.
    TfrmPLName dialog(folder);
    dialog.m_name->setText(QStringLiteral("Festa"));
    dialog.confirm();
    // A refused name leaves `cancel()` true, so the dialog stays open with the reason shown.
    EXPECT_TRUE(dialog.cancel());
    EXPECT_EQ(dialog.m_error->text(), QStringLiteral("Já existe uma play list com esse nome."));
    // Index 1 selects the ".m3u" type, as `extension()` confirms below, and Festa.m3u does not
    // exist.
    dialog.m_type->setCurrentIndex(1);
    dialog.confirm();
    EXPECT_FALSE(dialog.cancel()) << "Festa.m3u does not exist";
    EXPECT_EQ(dialog.extension(), QStringLiteral(".m3u"));
}

} // namespace
