// The renamer's window offscreen: load a folder, name the files, process, keep the failed row.

#include "renamer/ui/file_rename_window.h"

#include "support/wait.h"
#include "tree_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

using namespace norva::test;

// Renames two files, has a third party take the second target in mid-batch, and checks that the
// window keeps only the failed row and can undo the part that did apply.
TEST(FileRenameWindow, ProcessShowsThePlanAppliesItAndKeepsTheFailedRow) {
    const std::string root = newTreeDir("window");
    makeTree(root, {{"a.txt", "A"}, {"b.txt", "B"}});
    // The window writes its batch journals into their own test folder, which undoLast reads back
    // at the end.
    TfrmFileRenameA window(newTestDir(QStringLiteral("journals")));
    window.show();
    window.setFolder(QString::fromStdString(root));
    window.loadData();
    TRenameGridModel *grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 2);
    // New names are set through the model, as an edit in the view would be. atualizar then builds
    // the final names, which have no extension yet: ".txt" comes back when the files are renamed.
    grid->setData(grid->index(0, grid->column(kColNewName)), QStringLiteral("Um"));
    grid->setData(grid->index(1, grid->column(kColNewName)), QStringLiteral("Dois"));
    window.atualizar();
    EXPECT_EQ(grid->text(0, kColFinalName), QStringLiteral("Um"));

    // Someone takes the second name between the plan and its step.
    window.run()->setBeforeStep([&](int step) {
        if (step == 1)
            makeTree(root, {{"Dois.txt", "theirs"}});
    });
    bool planShown = false;
    // process() shows the plan dialog modally. This zero-delay timer fires inside the dialog's own
    // event loop, checks its title, and presses the button named "apply". If that button is
    // missing, it rejects the dialog so the test cannot hang.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        planShown = dialog && dialog->windowTitle() == QStringLiteral("Plano de renomeação");
        if (auto *apply =
                dialog ? dialog->findChild<QPushButton *>(QStringLiteral("apply")) : nullptr)
            apply->click();
        else if (dialog)
            dialog->reject();
    });
    bool processed = false;
    QObject::connect(&window, &TfrmFileRenameA::processed, [&] { processed = true; });
    // The plan dialog is handled inside this call, so planShown can be checked as soon as it
    // returns. The renaming itself finishes later and is signalled by `processed`.
    window.process();
    EXPECT_TRUE(planShown);
    // A second press while it runs does nothing.
    window.process();
    ASSERT_TRUE(waitFor([&] { return processed; }));
    // a.txt became Um.txt. b.txt stayed because Dois.txt already existed, and that file's content
    // is untouched.
    EXPECT_EQ(snapshot(root), (TTree{{"Um.txt", "A"}, {"b.txt", "B"}, {"Dois.txt", "theirs"}}));
    // Only the failed row remains, and the grid counts as unmodified after processing.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->cell(0, kColOldName), QByteArray("b.txt"));
    EXPECT_TRUE(window.lastReport().contains(QStringLiteral("falhou")))
        << window.lastReport().toStdString();
    EXPECT_EQ(grid->editModified(), emNotModified);

    // The batch is undone from its journal.
    window.undoLast();
    // Undo brings back only a.txt and leaves the other party's Dois.txt as it is.
    EXPECT_EQ(snapshot(root), (TTree{{"a.txt", "A"}, {"b.txt", "B"}, {"Dois.txt", "theirs"}}));
}

// The thumbnail is loaded after the folder is set, so the decoration is polled until its centre
// pixel is blue, which a generic file icon would not be.
TEST(FileRenameWindow, TheFolderIconViewShowsPicturesAsThumbnails) {
    const QString root = newTestDir(QStringLiteral("thumbnails"));
    QImage blue(300, 300, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(root + QStringLiteral("/azul.png")));
    TfrmFileRenameA window(newTestDir(QStringLiteral("journals")));
    window.show();
    window.setFolder(root);
    QListView *view = window.folderView();
    ASSERT_EQ(view->viewMode(), QListView::IconMode);
    const auto thumbnail = [&] {
        const QModelIndex at = view->model()->index(0, 0, view->rootIndex());
        const QIcon icon = view->model()->data(at, Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(view->iconSize()).toImage();
    };
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = thumbnail();
        return !shown.isNull() &&
               shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(Qt::blue);
    }));
}

TEST(FileRenameWindow, TheViewerShowsTheClickedFileByKind) {
    const std::string root = newTreeDir("viewer");
    // 1536 bytes of "x" is what later shows as "1,5 Kb" in a label.
    makeTree(root, {{"leia.txt", "olá, texto"},
                    {"dados.bin", std::string(1536, 'x')},
                    {"consulta.sql", "SELECT nome FROM pessoa"}});
    TfrmFileRenameA window(newTestDir(QStringLiteral("journals")));
    window.show();
    window.setFolder(QString::fromStdString(root));
    window.loadData();
    TRenameGridModel *grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    // The .sql file must come out with formatting on its first line and the .txt without. The
    // binary file goes to the "Other Files" page.
    const struct {
        const char *name;
        const char *page;
        bool coloured;
    } cases[] = {{"consulta.sql", "Text File", true},
                 {"leia.txt", "Text File", false},
                 {"dados.bin", "Other Files", false}};
    auto *text = window.findChild<QPlainTextEdit *>(QStringLiteral("Text File"));
    ASSERT_TRUE(text);
    for (const auto &c : cases) {
        // Arguments after the column: case-sensitive, start at row 0, search forward. Returns -1
        // when the name is not found.
        const int row = grid->search(QString::fromLatin1(c.name), kColOldName, true, 0, 1);
        ASSERT_GE(row, 0);
        // The view's clicked signal is emitted directly, which needs no geometry or mouse events.
        emit window.gridView()->clicked(grid->index(row, grid->column(kColOldName)));
        EXPECT_EQ(window.viewerPage(), QString::fromLatin1(c.page)) << c.name;
        EXPECT_EQ(window.viewedFile(), QString::fromStdString(root + '/' + c.name));
        if (window.viewerPage() == QStringLiteral("Text File")) {
            // Colouring is detected by the first block's layout carrying any extra formats.
            EXPECT_EQ(!text->document()->firstBlock().layout()->formats().isEmpty(), c.coloured)
                << c.name;
        }
    }
    bool showsSize = false;
    // The size may be shown in any label of the window, so every label is checked.
    for (QLabel *label : window.findChildren<QLabel *>())
        showsSize = showsSize || label->text().contains(QStringLiteral("1,5 Kb"));
    EXPECT_TRUE(showsSize);
    // Finds the check box by its text. The lambda is called at once and yields null if the box is
    // not there.
    auto *useViewer = [&] {
        for (QCheckBox *box : window.findChildren<QCheckBox *>())
            if (box->text() == QStringLiteral("Usar visualizador de arquivos"))
                return box;
        return static_cast<QCheckBox *>(nullptr);
    }();
    ASSERT_TRUE(useViewer);
    useViewer->setChecked(false);
    // With the viewer turned off, the viewer switches to its "No use" page.
    EXPECT_EQ(window.viewerPage(), QStringLiteral("No use"));

    // Grouping by a folder column; any other column does not group, "Atualizar" ungroups.
    window.setGroupColumn(kColNewName);
    // An empty name means the grid is not grouped.
    EXPECT_EQ(window.groupColumn(), QString());
    window.setGroupColumn(kColOldFolder);
    EXPECT_EQ(window.groupColumn(), kColOldFolder);
    window.atualizar();
    EXPECT_EQ(window.groupColumn(), QString());
}
