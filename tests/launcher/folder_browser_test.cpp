// The folder browser and the mini explorer: rows read on a worker and sorted as a Brazilian user
// expects, the shown folder followed on disk, the history's moves, and what the mini explorer
// hands back to its callers and keeps in "MiniExplorer.iniEx".

#include "launcher/ui/folder_browser.h"
#include "launcher/ui/folder_models.h"
#include "launcher/ui/link_window.h"

#include "core/settings_document.h"
#include "qt_print.h"
#include "support/alert_catcher.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/url_catcher.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;
using norva::test::waitFor;
using norva::test::writeFile;

// Reads column 0 of each row in order, so a comparison covers both which entries are listed and
// how they are sorted.
QStringList rowNames(const TFileListModel &model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

// Polls until the names equal the given list exactly, order included, because rows arrive from a
// worker rather than during setFolder. It returns false if waitFor gives up first.
bool waitRows(TFileListModel &model, const QStringList &names) {
    return waitFor([&] { return rowNames(model) == names; });
}

// Expected order: the two folders come first, and "pasta 9" precedes "Pasta 10" because 9 < 10 as
// numbers, regardless of case. Then the files sort with accents and case ignored: "Ábaco" before
// "água.txt" (ab < ag), "arquivo 2" before "Arquivo 10", then "b.txt" and "zeta". The dot-named
// ".escondido" and ".oculta" must not appear at all.
TEST(FolderModels, FoldersFirstThenPortugueseOrderWithNumbersAsNumbers) {
    const QString dir = newTestDir(QStringLiteral("sorted"));
    for (const char *name :
         {"b.txt", "Arquivo 10.txt", "arquivo 2.txt", "água.txt", "zeta", ".escondido", "Ábaco"})
        writeFile(dir + QLatin1Char('/') + QString::fromUtf8(name), "x");
    QDir(dir).mkdir(QStringLiteral("Pasta 10"));
    QDir(dir).mkdir(QStringLiteral("pasta 9"));
    QDir(dir).mkdir(QStringLiteral(".oculta"));

    TFileListModel model;
    model.setFolder(dir);
    // The rows come from the worker, never during setFolder.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(waitRows(model, {"pasta 9", "Pasta 10", "Ábaco", "água.txt", "arquivo 2.txt",
                                 "Arquivo 10.txt", "b.txt", "zeta"}))
        << rowNames(model).join(QLatin1Char('|')).toStdString();
    // Row 0 is "pasta 9", a folder, so the folder role is true.
    EXPECT_TRUE(model.index(0, 0).data(TFileListModel::kIsFolderRole).toBool());
    // Icons of the theme (the folder's by its own name, a text file's by its type's).
    EXPECT_EQ(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().name(),
              QStringLiteral("folder"));
    // Row 3 is "água.txt". Only a non-empty theme icon name is required for it.
    EXPECT_FALSE(model.index(3, 0).data(Qt::DecorationRole).value<QIcon>().name().isEmpty());
}

TEST(FolderModels, SizeDateAndDraggedUrls) {
    const QString dir = newTestDir(QStringLiteral("details"));
    writeFile(dir + QStringLiteral("/cinco.txt"), "12345");
    TFileListModel model;
    model.setFolder(dir);
    ASSERT_TRUE(waitRows(model, {"cinco.txt"}));
    // The size text must match the default locale's formattedDataSize for the 5 bytes written.
    EXPECT_EQ(model.index(0, TFileListModel::colSize).data().toString(),
              QLocale().formattedDataSize(5));
    EXPECT_FALSE(model.index(0, TFileListModel::colDate).data().toString().isEmpty());
    // The caller owns the mime data, so unique_ptr frees it. The single dragged row must yield
    // exactly one local file URL.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(0, 0)}));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().first(), QUrl::fromLocalFile(dir + QStringLiteral("/cinco.txt")));
}

// ok starts true, so only a loaded(false) emission can make it false.
TEST(FolderModels, UnreadableFolderGivesNoRowsAndSaysSo) {
    TFileListModel model;
    bool reported = false, ok = true;
    // The connection is made before setFolder so the worker's report cannot be missed.
    QObject::connect(&model, &TFileListModel::loaded, [&](bool result) {
        reported = true;
        ok = result;
    });
    // newTestDir makes "gone", but "nada" inside it is never created, so there is nothing to read.
    model.setFolder(newTestDir(QStringLiteral("gone")) + QStringLiteral("/nada"));
    ASSERT_TRUE(waitFor([&] { return reported; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(model.rowCount(), 0);
}

// After the first load, files are added and removed on disk. The rows must follow with no further
// setFolder call.
TEST(FolderBrowser, ShownFolderFollowsTheDisk) {
    const QString dir = newTestDir(QStringLiteral("watched"));
    writeFile(dir + QStringLiteral("/a.txt"), "a");
    TFolderBrowser browser(dir);
    ASSERT_TRUE(waitRows(*browser.listModel(), {"a.txt"}));
    writeFile(dir + QStringLiteral("/b.txt"), "b");
    EXPECT_TRUE(waitRows(*browser.listModel(), {"a.txt", "b.txt"}));
    QFile::remove(dir + QStringLiteral("/a.txt"));
    EXPECT_TRUE(waitRows(*browser.listModel(), {"b.txt"}));
}

TEST(FolderBrowser, TreeFollowsTheShownFolderAndEntersIt) {
    const QString dir = newTestDir(QStringLiteral("arvore"));
    QDir(dir).mkpath(QStringLiteral("um/dois"));
    TFolderBrowser browser(dir + QStringLiteral("/um/dois"));
    // The tree's current index is polled because it reaches the shown folder only after
    // construction has started loading.
    EXPECT_TRUE(waitFor([&] {
        return browser.treeModel()->pathOf(browser.tree()->currentIndex()) ==
               dir + QStringLiteral("/um/dois");
    }));
    // A click on a folder of the tree shows it.
    const QModelIndex um = browser.tree()->currentIndex().parent();
    ASSERT_TRUE(um.isValid());
    // Emitting clicked directly runs the browser's handler without a real mouse event.
    emit browser.tree()->clicked(um);
    EXPECT_EQ(browser.folder(), dir + QStringLiteral("/um"));
    EXPECT_EQ(browser.folderLabel()->text(), dir + QStringLiteral("/um"));
}

// The catcher takes over "file" URLs, so opening a file lands in catcher.urls instead of a desktop
// application.
TEST(FolderBrowser, OpeningRowsEntersFoldersAndOpensFilesThroughTheDesktop) {
    const QString dir = newTestDir(QStringLiteral("abrir"));
    QDir(dir).mkdir(QStringLiteral("sub"));
    writeFile(dir + QStringLiteral("/nota.txt"), "x");
    norva::test::TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    TFolderBrowser browser(dir);
    // Folders come first: "sub" is row 0 and "nota.txt" is row 1.
    ASSERT_TRUE(waitRows(*browser.listModel(), {"sub", "nota.txt"}));
    browser.activateRow(1);
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(dir + QStringLiteral("/nota.txt"))});
    browser.activateRow(0);
    EXPECT_EQ(browser.folder(), dir + QStringLiteral("/sub"));
    // Two places: the starting folder and "sub". Opening the file added none.
    EXPECT_EQ(browser.history().count(), 2);
    // The handler is removed so later tests open files normally.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Starting from details, four cycles go large icons, list, small icons and back to details.
TEST(FolderBrowser, ViewStylesCycle) {
    TFolderBrowser browser(newTestDir(QStringLiteral("estilos")));
    EXPECT_EQ(browser.viewStyle(), TFolderBrowser::vsDetails);
    const TFolderBrowser::TViewStyle order[] = {
        TFolderBrowser::vsLargeIcons, TFolderBrowser::vsList, TFolderBrowser::vsSmallIcons,
        TFolderBrowser::vsDetails};
    for (TFolderBrowser::TViewStyle style : order) {
        browser.cycleViewStyle();
        EXPECT_EQ(browser.viewStyle(), style);
    }
}

// The history's cases: each step is an action and the places the history then holds with the
// current one.
TEST(ShellExplorerCtrl, HistoryCases) {
    // Four sibling folders a to d give distinct places to visit.
    const QString base = newTestDir(QStringLiteral("historia"));
    for (const char *name : {"a", "b", "c", "d"})
        QDir(base).mkdir(QString::fromLatin1(name));
    auto path = [&base](const char *name) { return base + QLatin1Char('/') + QLatin1String(name); };

    // An empty start path leaves the history with no places and index -1.
    TFolderBrowser browser({});
    TShellExplorerCtrl &history = browser.history();
    // An empty history: every move does nothing.
    browser.back();
    browser.forward();
    browser.home();
    EXPECT_EQ(history.index(), -1);
    EXPECT_TRUE(browser.folder().isEmpty());

    // With only "a" held, home stays at index 0.
    browser.setFolder(path("a"));
    browser.home();
    EXPECT_EQ(history.index(), 0);
    browser.forward();
    EXPECT_EQ(history.index(), 0) << "next on the last stays on it";
    // History becomes a, b, c. The two backs then return to index 0, so the places ahead are
    // indices 1 and 2.
    browser.setFolder(path("b"));
    browser.setFolder(path("c"));
    browser.back();
    browser.back();
    EXPECT_EQ(browser.folder(), path("a"));
    EXPECT_EQ(history.count(), 3) << "history moves add no place";
    EXPECT_EQ(history.getNextItens(), (QList<int>{1, 2}));
    EXPECT_EQ(browser.forwardButton()->menu()->actions().size(), 2);
    // Back is disabled at the first place, since nothing precedes it.
    EXPECT_FALSE(browser.backButton()->isEnabled());
    // Visiting "d" from index 0 drops b and c: the history becomes a, d with a count of 2.
    browser.setFolder(path("d"));
    EXPECT_EQ(history.count(), 2) << "a new place drops the places ahead";
    EXPECT_EQ(history.itemAtu()->folder().fileUtil()->fullPath(), path("d"));
    // The only place behind "d" is index 0, "a".
    EXPECT_EQ(history.getPreviousItens(), QList<int>{0});
    // A back menu entry moves there.
    history.getPreviousItens();
    // The back menu's first action leads to index 0, the only earlier place.
    browser.backButton()->menu()->actions().first()->trigger();
    EXPECT_EQ(browser.folder(), path("a"));
    EXPECT_EQ(history.index(), 0);
}

// ---- the mini explorer

struct LinkFixture : ::testing::Test {
    // Each test gets its own data folder, so the stored document does not carry over between
    // tests.
    QString data = newTestDir(QStringLiteral("dados"));
    QString docFile() const { return data + QStringLiteral("/MiniExplorer.iniEx"); }
    // Reads the "Folders" multi-value under "Valores" from the same document the window writes,
    // with "None" as the fallback.
    QStringList savedFolders() const {
        TIniManager doc(data, kMiniExplorerFile, QStringLiteral(".iniEx"));
        return doc.readMult(QStringLiteral("Valores"), QStringLiteral("Folders"),
                            QStringLiteral("None"));
    }
};

// Registering "/tmp/um" a second time adds no entry and keeps it in its first position. The saved
// list matches the list in memory. lastPath follows the latest call, so it ends as "/tmp/um".
TEST_F(LinkFixture, RegistrarAtalhoKeepsEachFolderOnce) {
    TfrmLink link(data);
    EXPECT_EQ(link.windowTitle(), QStringLiteral("Links"));
    link.registrarAtalho(QStringLiteral("/tmp/um"));
    link.registrarAtalho(QStringLiteral("/tmp/dois"));
    link.registrarAtalho(QStringLiteral("/tmp/um"));
    EXPECT_EQ(link.folders(), (QStringList{"/tmp/um", "/tmp/dois"}));
    EXPECT_EQ(savedFolders(), (QStringList{"/tmp/um", "/tmp/dois"}));
    EXPECT_EQ(link.lastPath(), QStringLiteral("/tmp/um"));
}

// Without a file type set, OK shows one refusal message and the window stays shown. After
// sftxAudio is set, OK hides the window, accepts, and emits chosen with the browser's folder and
// the type.
TEST_F(LinkFixture, OkWithAnyFileIsRefusedAndKeepsTheWindowOpen) {
    TfrmLink link(data);
    QStringList messages;
    link.messageHook = [&](const QString &text) { messages << text; };
    link.inicializar(newTestDir(QStringLiteral("musica")), QStringLiteral("Player"), false);
    link.show();
    link.ok();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Esta opção não está disponível.")));
    EXPECT_TRUE(link.isVisible());

    QString chosenFolder;
    // Connected before the second ok so the emission is captured. The type check runs inside the
    // slot.
    QObject::connect(&link, &TfrmLink::chosen,
                     [&](const QString &, const QString &folder, TSearchFTypeX type) {
                         chosenFolder = folder;
                         EXPECT_EQ(type, sftxAudio);
                     });
    link.setFileTypeX(sftxAudio);
    link.ok();
    EXPECT_FALSE(link.isVisible());
    EXPECT_EQ(link.result(), QDialog::Accepted);
    EXPECT_EQ(chosenFolder, link.browser()->folder());
    // "Salvar pastas automaticamente" remembers the folder of every OK.
    EXPECT_EQ(savedFolders(), QStringList{chosenFolder});
}

// "App Config" sets the picture type and starts with OK disabled until a picture is picked.
TEST_F(LinkFixture, AppConfigTakesPicturesOnlyAndCancelReportsNone) {
    const QString pics = newTestDir(QStringLiteral("fotos"));
    writeFile(pics + QStringLiteral("/foto.jpg"), "x");
    writeFile(pics + QStringLiteral("/texto.txt"), "x");
    norva::test::AlertCatcher alerts;
    TfrmLink link(data);
    link.inicializar(pics, QStringLiteral("App Config"));
    EXPECT_FALSE(link.okButton()->isEnabled());
    EXPECT_EQ(link.fileTypeX(), sftxPicture);

    // A text file is refused with the alert "Item inválido", and no picture is held.
    link.itemSelected(pics + QStringLiteral("/texto.txt"), false);
    EXPECT_EQ(alerts.alerts(), QStringList{"Item inválido"});
    EXPECT_FALSE(link.hasPic());
    EXPECT_FALSE(link.okButton()->isEnabled());

    // The picture is accepted, OK is enabled, and lastPath becomes the picture's folder.
    link.itemSelected(pics + QStringLiteral("/foto.jpg"), false);
    EXPECT_TRUE(link.hasPic());
    EXPECT_TRUE(link.okButton()->isEnabled());
    EXPECT_EQ(link.lastPath(), pics);
    link.show();
    // Cancelling clears the picked picture.
    link.reject();
    EXPECT_FALSE(link.hasPic()) << "Cancelar hands no picture over";

    // A fresh start and pick followed by OK keeps both the picture and lastPath.
    link.inicializar(pics, QStringLiteral("App Config"));
    link.itemSelected(pics + QStringLiteral("/foto.jpg"), false);
    link.show();
    link.ok();
    EXPECT_EQ(link.result(), QDialog::Accepted);
    EXPECT_TRUE(link.hasPic());
    EXPECT_EQ(link.lastPath(), pics);
}

// The first window lives in its own block, so it is gone before the document is read back and a
// second window loads it.
TEST_F(LinkFixture, SettingsSurviveAndSavingByHand) {
    const QString folder = newTestDir(QStringLiteral("ultima"));
    {
        TfrmLink link(data);
        // Auto save starts checked, which disables the manual save button. Unchecking it enables
        // the button.
        EXPECT_TRUE(link.autoSaveBox()->isChecked());
        EXPECT_FALSE(link.saveFolderButton()->isEnabled());
        link.autoSaveBox()->setChecked(false);
        EXPECT_TRUE(link.saveFolderButton()->isEnabled());
        link.inicializar(folder, QStringLiteral("GroupManager"));
        link.show();
        // The manual save stores the folder even though the window is then rejected.
        link.saveFolderButton()->click();
        link.reject();
    }
    TIniManager doc(data, kMiniExplorerFile, QStringLiteral(".iniEx"));
    EXPECT_EQ(doc.readKey(QStringLiteral("Valores"), QStringLiteral("LastPath"),
                          QStringLiteral("None"), QString(), ktString)
                  .asString(),
              folder);
    // The new window restores the unchecked box, the saved folder list and lastPath, and its
    // browser opens at lastPath.
    TfrmLink again(data);
    EXPECT_FALSE(again.autoSaveBox()->isChecked());
    EXPECT_EQ(again.folders(), QStringList{folder});
    EXPECT_EQ(again.lastPath(), folder);
    EXPECT_EQ(again.browser()->folder(), folder);
    // A remembered folder is a click away.
    emit again.foldersList()->itemClicked(again.foldersList()->item(0));
    EXPECT_EQ(again.browser()->folder(), folder);
}

} // namespace

namespace {

// Return on a folder row enters that folder instead of accepting the dialog, so the window stays
// visible.
TEST_F(LinkFixture, EnterInTheListEntersTheFolderAndKeepsTheWindow) {
    const QString dir = newTestDir(QStringLiteral("entrar"));
    QDir(dir).mkdir(QStringLiteral("dentro"));
    TfrmLink link(data);
    link.inicializar(dir, QStringLiteral("Player"), false);
    link.show();
    // The window must be exposed so focus and the key press reach the list view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    ASSERT_TRUE(waitRows(*link.browser()->listModel(), {"dentro"}));
    QAbstractItemView *view = link.browser()->listView();
    view->setFocus();
    view->setCurrentIndex(link.browser()->listModel()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(link.browser()->folder(), dir + QStringLiteral("/dentro"));
    EXPECT_TRUE(link.isVisible());
}

} // namespace
