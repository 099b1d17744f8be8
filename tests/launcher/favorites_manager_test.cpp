// The favorites and shortcuts managers: what a user gets from the first start, editing and
// saving, drops from other programs, the four drag moves, the import list and opening links
// with real (fake) browser programs found through PATH.

#include "launcher/ui/favorites_manager.h"

#include "core/atomic_file.h"
#include "launcher/default_browser.h"
#include "qt_print.h"
#include "support/alert_catcher.h"
#include "support/read_only_folder.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/url_catcher.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;
using norva::test::readFile;
using norva::test::waitFor;
using norva::test::writeFile;

// Each test uses a fixed clock and fresh folders under a new base. The data folders are only named
// here and never created, which the first-start test relies on.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFavClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        m_base = newTestDir(QStringLiteral("gerenciador"));
        m_folders.dataManagerFolder = m_base + QStringLiteral("/dados");
        m_folders.dataManagerAppFolder = m_base + QStringLiteral("/dados/app");
        m_folders.programFolder = m_base;
    }
    void TearDown() override { setFavClock({}); }

    // Hooks replace message boxes and questions: each message and each question is recorded, and
    // every question is answered with m_answer. The desktop hook returns an empty string, so no
    // desktop default browser is found. lookUpDefaultBrowser is called only after the hooks are
    // set, so the lookup already uses them.
    template <class T> std::unique_ptr<T> open() {
        auto manager = std::make_unique<T>(m_folders);
        manager->messageHook = [this](const QString &text) { m_messages << text; };
        manager->askHook = [this](const QString &question) {
            m_questions << question;
            return m_answer;
        };
        manager->desktopBrowserHook = [] { return QString(); };
        manager->lookUpDefaultBrowser();
        return manager;
    }

    // Drives the window the way a user adds a category: it selects the parent, ticks childBox only
    // when a parent is given, types the name and calls addCategory. The new node is then looked up
    // by its trimmed name under that parent or under the root, so a refused name gives nullptr.
    static TFavNode *addCategory(TfrmFavoritesMan &manager, const QString &name, TFavNode *under) {
        if (under)
            manager.selectNode(under);
        manager.childBox()->setChecked(under != nullptr);
        manager.categoryNameEdit()->setText(name);
        manager.addCategory();
        TFavNode *parent = under ? under : manager.treeModel()->topNode(0);
        return manager.treeModel()->findChild(parent, name.trimmed());
    }

    static void addEntry(TfrmFavoritesMan &manager, TFavNode *node, const QString &name,
                         const QString &url) {
        // The entry goes straight into the node's list, bypassing the drop panel. Selecting the
        // node afterwards shows it in the entry list.
        node->data.favCtrl->urlAdd(std::make_unique<TFavItem>(name, url));
        manager.selectNode(node);
    }

    // Collects the display text of every row of the entry list, in order.
    static QStringList listed(const TfrmFavoritesMan &manager) {
        QStringList names;
        for (int row = 0; row < manager.entryModel()->rowCount(); ++row)
            names << manager.entryModel()->index(row).data().toString();
        return names;
    }

    static QStringList children(const TFavNode *node) {
        QStringList names;
        for (int i = 0; i < node->childCount(); ++i)
            names << node->childAt(i)->data.caption;
        return names;
    }

    QString storeFile() const {
        return m_folders.dataManagerFolder + QStringLiteral("/Favoritos.iniEx");
    }

    QString m_base;
    TfrmFavoritesMan::TFolders m_folders;
    QStringList m_messages;
    QStringList m_questions;
    bool m_answer = true;
};

TEST_F(ManagerTest, FirstStartShowsTheRootAndWritesNothingBeforeSalvar) {
    auto favorites = open<TfrmFavoritesManA>();
    auto shortcuts = open<TfrmFavoritesManExplorer>();
    EXPECT_EQ(favorites->windowTitle(), QStringLiteral("Gerenciador de Favoritos"));
    EXPECT_EQ(shortcuts->windowTitle(), QStringLiteral("Gerenciador de Atalhos"));
    // With no store file yet, each manager shows only its own root word as the single top
    // category.
    ASSERT_EQ(favorites->treeModel()->topCount(), 1);
    EXPECT_EQ(favorites->treeModel()->topNode(0)->data.caption, QStringLiteral("Favoritos"));
    ASSERT_EQ(shortcuts->treeModel()->topCount(), 1);
    EXPECT_EQ(shortcuts->treeModel()->topNode(0)->data.caption, QStringLiteral("Atalhos"));
    EXPECT_EQ(favorites->statusLabel()->text(), QStringLiteral("Visualizando"));
    EXPECT_FALSE(favorites->saveButton()->isEnabled());
    EXPECT_TRUE(favorites->newButton()->isEnabled());
    EXPECT_EQ(favorites->urlInfo()->text(), QStringLiteral("http://Nenhum"));
    EXPECT_EQ(shortcuts->urlInfo()->text(), QStringLiteral("file:///Nenhum"));
    // "Nenhum" is shown because no browser list exists and the desktop hook returns an empty
    // string.
    EXPECT_EQ(favorites->browserLabelWidget()->text(), QStringLiteral("Nenhum"));
    // Opening writes nothing, not even the data folder.
    EXPECT_FALSE(QDir(m_folders.dataManagerFolder).exists());
}

TEST_F(ManagerTest, SaveAndReload) {
    {
        auto manager = open<TfrmFavoritesManA>();
        // The name is given with spaces around it, and addCategory finds the node by its trimmed
        // form.
        TFavNode *news = addCategory(*manager, QStringLiteral("  Notícias  "), nullptr);
        ASSERT_TRUE(news);
        EXPECT_EQ(manager->editStatus(), esCreating);
        EXPECT_EQ(manager->statusLabel()->text(), QStringLiteral("Manipulando"));
        manager->selectNode(news);
        QMimeData data;
        // text/x-moz-url carries UTF-16 text made of the URL, a newline and the title. Two bytes
        // are subtracted from sizeof to drop the terminating UTF-16 null.
        data.setData(
            QStringLiteral("text/x-moz-url"),
            QByteArray(reinterpret_cast<const char *>(u"https://exemplo.com.br/a\nExemplo A"),
                       sizeof(u"https://exemplo.com.br/a\nExemplo A") - 2));
        // A drop fills the name edit from the title and lastUrl from the URL, then opens the
        // naming panel.
        ASSERT_TRUE(manager->dropOnEntryList(&data));
        EXPECT_FALSE(manager->namingPanel()->isHidden());
        EXPECT_EQ(manager->displayNameEdit()->text(), QStringLiteral("Exemplo A"));
        EXPECT_EQ(manager->lastUrl(), QStringLiteral("https://exemplo.com.br/a"));
        // A description is set here, so adding the link asks no question.
        manager->itemDescEdit()->setPlainText(QStringLiteral("linha 1\nlinha 2"));
        manager->addDroppedLink();
        EXPECT_TRUE(m_questions.isEmpty());
        EXPECT_EQ(listed(*manager), QStringList{"Exemplo A"});
        EXPECT_TRUE(manager->namingPanel()->isHidden());
        EXPECT_EQ(manager->editStatus(), esEditing);
        // A successful save moves the status from esEditing to esView.
        EXPECT_TRUE(manager->salvar());
        EXPECT_EQ(manager->editStatus(), esView);
    }
    auto again = open<TfrmFavoritesManA>();
    TFavNode *news =
        again->treeModel()->findChild(again->treeModel()->topNode(0), QStringLiteral("Notícias"));
    ASSERT_TRUE(news);
    again->selectNode(news);
    EXPECT_EQ(listed(*again), QStringList{"Exemplo A"});
    again->entryList()->setCurrentIndex(again->entryModel()->index(0));
    // Selecting the row loads its description, with its line break kept, and shows its address.
    EXPECT_EQ(again->itemDescEdit()->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(again->urlInfo()->text(), QStringLiteral("https://exemplo.com.br/a"));
}

TEST_F(ManagerTest, FailedSaveSaysSoAndKeepsEditing) {
    // The data folder has to exist so that ReadOnlyFolder can make it read-only.
    QDir().mkpath(m_folders.dataManagerFolder);
    auto manager = open<TfrmFavoritesManA>();
    addCategory(*manager, QStringLiteral("Trabalho"), nullptr);
    norva::test::ReadOnlyFolder readOnly(m_folders.dataManagerFolder);
    ASSERT_TRUE(readOnly.made());
    norva::test::AlertCatcher alerts;
    EXPECT_FALSE(manager->salvar());
    // The failure message names the store file's full path, and every recorded message is printed
    // if it is missing.
    EXPECT_TRUE(m_messages.contains(QStringLiteral("Não foi possível salvar ") + storeFile()))
        << m_messages.join(u'|').toStdString();
    // A failed save keeps the editing status and leaves Salvar enabled, so the user can try again.
    EXPECT_EQ(manager->editStatus(), esCreating);
    EXPECT_TRUE(manager->saveButton()->isEnabled());
}

TEST_F(ManagerTest, ChangedOnDiskAsksBeforeReplacing) {
    auto manager = open<TfrmFavoritesManA>();
    addCategory(*manager, QStringLiteral("Minha"), nullptr);
    QDir().mkpath(m_folders.dataManagerFolder);
    // The store file is written after the manager opened, as another program would.
    writeFile(storeFile(), "[Arquivo]\r\n");
    m_answer = false;
    // Answering no cancels the save: the outside bytes stay and the status is unchanged.
    EXPECT_FALSE(manager->salvar());
    EXPECT_EQ(m_questions,
              QStringList{"Os favoritos foram alterados fora desta janela. Substituir?"});
    EXPECT_EQ(readFile(storeFile()), QByteArray("[Arquivo]\r\n"));
    EXPECT_EQ(manager->editStatus(), esCreating);
    m_answer = true;
    EXPECT_TRUE(manager->salvar());
    EXPECT_TRUE(readFile(storeFile()).contains("Minha"));
    // Written by us: the next save asks nothing.
    m_questions.clear();
    // novo() is called before this save and the later one.
    manager->novo();
    EXPECT_TRUE(manager->salvar());
    // The file was last written by this manager, so nothing is asked.
    EXPECT_TRUE(m_questions.isEmpty());
    // Replaced since (as norva-favorites writes it): asked again.
    const QByteArray outside = readFile(storeFile()) + "\r\n";
    // The file is replaced through writeFileAtomically with one extra CRLF, and this too counts as
    // changed outside.
    ASSERT_TRUE(writeFileAtomically(storeFile(), outside));
    manager->novo();
    m_answer = false;
    EXPECT_FALSE(manager->salvar());
    EXPECT_EQ(m_questions.size(), 1);
    EXPECT_EQ(readFile(storeFile()), outside);
}

TEST_F(ManagerTest, CategoryNamesAreRefused) {
    auto manager = open<TfrmFavoritesManA>();
    TFavNode *work = addCategory(*manager, QStringLiteral("Trabalho"), nullptr);
    ASSERT_TRUE(work);
    const QString invalid = QStringLiteral("Nome de categoria inválido. Obrigado!");
    const QString taken = QStringLiteral("Já existe uma categoria com esse nome aqui. Obrigado!");
    // Each case gives a name, whether to add it as a child of "Trabalho", and the expected
    // message, where an empty message means the category is added. Rejected as invalid are empty
    // and blank names, names with a backslash, names starting with "jCheck-" in any case and the
    // root word in any case. A root child matching "Trabalho" after trimming and ignoring case is
    // reported as taken, while the same name below "Trabalho" itself is accepted.
    const struct {
        const char *name;
        bool child;
        QString message; // empty: added
    } cases[] = {
        {"", false, invalid},         {"   ", false, invalid},      {"a\\b", false, invalid},
        {"jCheck-x", false, invalid}, {"JCHECK-y", false, invalid}, {"favoritos", false, invalid},
        {"TRABALHO", false, taken},   {" trabalho ", false, taken}, {"Trabalho", true, {}},
        {"Lazer", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // The before and after counts sum the root's children and Trabalho's, so an addition at
        // either level shows up.
        const int before = manager->treeModel()->topNode(0)->childCount() + work->childCount();
        addCategory(*manager, QString::fromUtf8(c.name), c.child ? work : nullptr);
        const int after = manager->treeModel()->topNode(0)->childCount() + work->childCount();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_messages.isEmpty());
            EXPECT_EQ(after, before + 1);
        } else {
            EXPECT_EQ(m_messages, QStringList{c.message});
            EXPECT_EQ(after, before);
        }
    }
    // "Filho" with nothing selected adds below the root.
    manager->categoryTree()->setCurrentIndex({});
    manager->childBox()->setChecked(true);
    manager->categoryNameEdit()->setText(QStringLiteral("Solta"));
    manager->addCategory();
    EXPECT_EQ(manager->treeModel()->topCount(), 1);
    EXPECT_TRUE(
        manager->treeModel()->findChild(manager->treeModel()->topNode(0), QStringLiteral("Solta")));
}

TEST_F(ManagerTest, DropsFromOtherPrograms) {
    auto favorites = open<TfrmFavoritesManA>();
    auto shortcuts = open<TfrmFavoritesManExplorer>();
    const QString dir = newTestDir(QStringLiteral("soltos"));
    writeFile(dir + QStringLiteral("/LEIAME"), "x");
    writeFile(dir + QStringLiteral("/relatorio.final.pdf"), "x");
    auto mime = [](const QString &format, const QByteArray &bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(format, bytes);
        return data;
    };
    // Each case gives the manager kind, the drop data, the URL expected to be taken (empty means
    // refused), the name put in the edit and the refusal message. In the rows, _NETSCAPE_URL gives
    // a URL and a title, text/uri-list loses its CRLF and gives no name, and plain text is taken
    // as it is. Favorites refuse local files and shortcuts refuse web links. For
    // "relatorio.final.pdf" the name becomes "relatoriofinal": the extension goes and the other
    // dot is removed.
    const struct {
        bool forFile;
        std::unique_ptr<QMimeData> data;
        QString url;  // empty: refused
        QString name; // what the name edit gets
        QString message;
    } cases[] = {
        {false, mime("_NETSCAPE_URL", "https://a.org/x\nSite A"), "https://a.org/x", "Site A", {}},
        {false, mime("text/uri-list", "https://b.org/\r\n"), "https://b.org/", "", {}},
        {false, mime("text/plain", "www.c.com.br"), "www.c.com.br", "", {}},
        {false,
         mime("text/uri-list", QUrl::fromLocalFile(dir + "/LEIAME").toEncoded() + "\r\n"),
         {},
         {},
         "Arraste arquivos e pastas para o Gerenciador de Atalhos. Obrigado!"},
        {true,
         mime("text/uri-list", QUrl::fromLocalFile(dir + "/LEIAME").toEncoded() + "\r\n"),
         dir + "/LEIAME",
         "LEIAME",
         {}},
        {true,
         mime("text/uri-list",
              QUrl::fromLocalFile(dir + "/relatorio.final.pdf").toEncoded() + "\r\n"),
         dir + "/relatorio.final.pdf",
         "relatoriofinal",
         {}},
        {true,
         mime("text/uri-list", "https://d.org/\r\n"),
         {},
         {},
         "Somente arquivos e pastas podem virar atalhos. Obrigado!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString() + " " + c.message.toStdString());
        // Both managers are handled through the base class, chosen by the row's kind.
        TfrmFavoritesMan &manager = c.forFile ? static_cast<TfrmFavoritesMan &>(*shortcuts)
                                              : static_cast<TfrmFavoritesMan &>(*favorites);
        m_messages.clear();
        // The name edit is cleared so that each row's name check sees only its own drop.
        manager.displayNameEdit()->clear();
        const bool taken = manager.dropOnEntryList(c.data.get());
        EXPECT_EQ(taken, !c.url.isEmpty());
        if (taken) {
            EXPECT_EQ(manager.lastUrl(), c.url);
            EXPECT_EQ(manager.displayNameEdit()->text(), c.name);
            EXPECT_EQ(manager.editStatus(), esCreating);
            if (c.forFile) {
                EXPECT_EQ(manager.urlInfo()->text(), "file://" + c.url);
            }
        } else {
            EXPECT_EQ(m_messages, QStringList{c.message});
        }
    }
}

// The drop as the window gets it from another program: an event on the entry list.
TEST_F(ManagerTest, ADropEventOnTheEntryListOpensTheNamingPanel) {
    auto manager = open<TfrmFavoritesManA>();
    // The window is shown so that its viewport takes drag events like a real window.
    manager->show();
    QWidget *viewport = manager->entryList()->viewport();
    QMimeData data;
    data.setData(QStringLiteral("_NETSCAPE_URL"), "https://solto.org/\nSolto");
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag-enter event must be accepted, or a real drop would never reach the viewport.
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(manager->lastUrl(), QStringLiteral("https://solto.org/"));
    EXPECT_EQ(manager->displayNameEdit()->text(), QStringLiteral("Solto"));
    EXPECT_FALSE(manager->namingPanel()->isHidden());
    // Text dropped on the category name edit.
    manager->setEditStatus(esView);
    QMimeData text;
    text.setText(QStringLiteral("  Nova categoria "));
    QDragEnterEvent enterName(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(manager->categoryNameEdit(), &enterName);
    QDropEvent onName(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(manager->categoryNameEdit(), &onName);
    // Text dropped on the category name edit is trimmed.
    EXPECT_EQ(manager->categoryNameEdit()->text(), QStringLiteral("Nova categoria"));
    EXPECT_EQ(manager->editStatus(), esCreating);
}

TEST_F(ManagerTest, AdicionarAsksAboutAnEmptyDescriptionAndNeedsACategory) {
    auto manager = open<TfrmFavoritesManA>();
    TFavNode *root = manager->treeModel()->topNode(0);
    QMimeData data;
    data.setText(QStringLiteral("https://exemplo.com.br/"));
    // With no current category, dropping a link and adding it gives a message asking for a
    // category.
    manager->categoryTree()->setCurrentIndex({});
    manager->dropOnEntryList(&data);
    manager->displayNameEdit()->setText(QStringLiteral("Exemplo"));
    m_answer = true;
    manager->addDroppedLink();
    EXPECT_EQ(m_messages, QStringList{"Adicione uma categoria ou selecione uma. Obrigado!"});
    manager->selectNode(root);
    // With a category selected and an empty description, a question is asked, and answering no
    // adds nothing.
    m_answer = false;
    m_questions.clear();
    manager->addDroppedLink();
    EXPECT_EQ(m_questions, QStringList{"Deseja adicionar o item sem uma descrição?"});
    EXPECT_EQ(root->data.favCtrl->count(), 0);
    m_questions.clear();
    // Ticking noDescriptionBox skips the question, and the item count label shows the new total.
    manager->noDescriptionBox()->setChecked(true);
    manager->addDroppedLink();
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(listed(*manager), QStringList{"Exemplo"});
    EXPECT_EQ(manager->itemCountLabel()->text(), QStringLiteral("1"));
}

TEST_F(ManagerTest, TwoEntriesOfOneUrlStayApart) {
    {
        auto manager = open<TfrmFavoritesManA>();
        TFavNode *root = manager->treeModel()->topNode(0);
        // The three entries share one URL, so any deletion by URL would remove all three.
        addEntry(*manager, root, QStringLiteral("Primeiro"), QStringLiteral("https://um.org/"));
        addEntry(*manager, root, QStringLiteral("Segundo"), QStringLiteral("https://um.org/"));
        addEntry(*manager, root, QStringLiteral("Terceiro"), QStringLiteral("https://um.org/"));
        ASSERT_EQ(listed(*manager), (QStringList{"Primeiro", "Segundo", "Terceiro"}));
        manager->entryList()->setCurrentIndex(manager->entryModel()->index(1));
        // deleteSelected removes only the selected row ("Segundo").
        manager->deleteSelected();
        EXPECT_EQ(listed(*manager), (QStringList{"Primeiro", "Terceiro"}));
        // Row 1 now holds "Terceiro", and deleteChecked removes only that row.
        manager->entryModel()->setChecked(1, true);
        manager->deleteChecked();
        EXPECT_EQ(listed(*manager), QStringList{"Primeiro"});
        EXPECT_TRUE(manager->salvar());
    }
    auto again = open<TfrmFavoritesManA>();
    again->selectNode(again->treeModel()->topNode(0));
    EXPECT_EQ(listed(*again), QStringList{"Primeiro"});
}

TEST_F(ManagerTest, DeletingTickedEntriesAsksFirst) {
    auto manager = open<TfrmFavoritesManA>();
    TFavNode *root = manager->treeModel()->topNode(0);
    addEntry(*manager, root, QStringLiteral("Um"), QStringLiteral("https://um.org/"));
    // Answering no to the delete question keeps the ticked entry.
    m_answer = false;
    manager->entryModel()->setChecked(0, true);
    manager->deleteChecked();
    EXPECT_EQ(listed(*manager), QStringList{"Um"});
    m_answer = true;
    // After checkAll(0), deleteChecked finds nothing ticked, so it shows a message instead of
    // asking.
    manager->entryModel()->checkAll(0);
    manager->deleteChecked();
    EXPECT_EQ(m_messages, QStringList{"Marque os itens que quer apagar. Obrigado!"});
    EXPECT_EQ(listed(*manager), QStringList{"Um"});
}

TEST_F(ManagerTest, TheFourDragMoves) {
    auto manager = open<TfrmFavoritesManA>();
    TFavNode *root = manager->treeModel()->topNode(0);
    TFavNode *a = addCategory(*manager, QStringLiteral("A"), nullptr);
    TFavNode *b = addCategory(*manager, QStringLiteral("B"), nullptr);
    TFavNode *a1 = addCategory(*manager, QStringLiteral("A1"), a);
    ASSERT_TRUE(a && b && a1);

    // 1 and 2: the import list into the entry list and onto a category.
    const QString list = newTestDir(QStringLiteral("lista")) + QStringLiteral("/l.fav");
    // The import list file has three links in the .fav format.
    writeFile(list, "Um|https://um.org/\r\nDois|https://dois.org/\r\nTres|https://tres.org/\r\n");
    ASSERT_TRUE(manager->loadImportList(list));
    EXPECT_EQ(manager->importTotalLabel()->text(), QStringLiteral("3"));
    manager->selectNode(a);
    manager->selectImport({0});
    // The selected import row goes into the current category, A. The later count of 0 after two
    // more rows move shows it also left the import list.
    manager->importToEntryList();
    EXPECT_EQ(listed(*manager), QStringList{"Um"});
    manager->selectImport({});
    // With no import rows selected, only the message is shown.
    manager->importToCategory(b, false);
    EXPECT_EQ(m_messages, QStringList{"Selecione os itens que deseja Mover/Copiar. Obrigado!"});
    manager->selectImport({0, 1});
    manager->importToCategory(b, true);
    EXPECT_EQ(manager->importItems().size(), 0u);
    EXPECT_EQ(b->data.favCtrl->count(), 2);

    // 3: ticked entries onto a category, moved and copied.
    manager->selectNode(b);
    m_messages.clear();
    // With nothing ticked in B, a message is shown and nothing moves.
    manager->entriesToCategory(a, false);
    EXPECT_EQ(m_messages, QStringList{"Marque os itens que deseja Mover/Copiar. Obrigado!"});
    manager->entryModel()->setChecked(0, true);
    // With true, the ticked "Dois" stays in B and is also added to A, which makes a copy.
    manager->entriesToCategory(a, true);
    EXPECT_EQ(listed(*manager), (QStringList{"Dois", "Tres"}));
    // Only "Tres" is ticked now, so the earlier tick on "Dois" did not survive the copy.
    manager->entryModel()->setChecked(1, true);
    // With false, "Tres" leaves B and goes to A1, which makes a move.
    manager->entriesToCategory(a1, false);
    EXPECT_EQ(listed(*manager), QStringList{"Dois"});
    manager->selectNode(a);
    EXPECT_EQ(listed(*manager), (QStringList{"Um", "Dois"}));
    manager->selectNode(a1);
    EXPECT_EQ(listed(*manager), QStringList{"Tres"});

    // 4: categories.
    using P = TCategoryTreeView::TDropPlace;
    // A category cannot go into its own subtree, the root cannot move, and nothing can be placed
    // beside the root.
    EXPECT_FALSE(manager->moveCategory(a, a1, P::dpOnto).isEmpty()) << "into its own subtree";
    EXPECT_FALSE(manager->moveCategory(root, b, P::dpOnto).isEmpty()) << "the root stays";
    EXPECT_FALSE(manager->moveCategory(b, root, P::dpAbove).isEmpty()) << "beside the root";
    EXPECT_FALSE(manager->moveCategory(b, root, P::dpBelow).isEmpty()) << "beside the root";
    // dpAbove puts B before A among the root's children.
    EXPECT_EQ(manager->moveCategory(b, a, P::dpAbove), QString());
    EXPECT_EQ(children(root), (QStringList{"B", "A"}));
    // dpBelow puts B after A1, so B becomes A's last child.
    EXPECT_EQ(manager->moveCategory(b, a1, P::dpBelow), QString());
    EXPECT_EQ(children(a), (QStringList{"A1", "B"}));
    // dpOnto makes A1 the root's last child.
    EXPECT_EQ(manager->moveCategory(a1, root, P::dpOnto), QString());
    EXPECT_EQ(children(root), (QStringList{"A", "A1"}));
    // "b" clashes with A's child "B" ignoring case, so the move is refused with the taken-name
    // message.
    TFavNode *other = addCategory(*manager, QStringLiteral("b"), nullptr);
    ASSERT_TRUE(other);
    EXPECT_EQ(manager->moveCategory(other, a, P::dpOnto),
              QStringLiteral("Já existe uma categoria com esse nome aqui. Obrigado!"));
    // Earlier moves left the window in the editing state.
    EXPECT_EQ(manager->editStatus(), esCreating);

    // Saved and read back, the moves hold.
    ASSERT_TRUE(manager->salvar());
    auto again = open<TfrmFavoritesManA>();
    TFavNode *root2 = again->treeModel()->topNode(0);
    // After saving and reloading, children keep the order the moves gave them.
    EXPECT_EQ(children(root2), (QStringList{"A", "A1", "b"}));
    TFavNode *a2 = again->treeModel()->findChild(root2, QStringLiteral("A"));
    EXPECT_EQ(children(a2), QStringList{"B"});
    again->selectNode(again->treeModel()->findChild(a2, QStringLiteral("B")));
    EXPECT_EQ(listed(*again), QStringList{"Dois"});
}

TEST_F(ManagerTest, HtmlImportAndFavListRoundTrip) {
    auto manager = open<TfrmFavoritesManA>();
    const QString dir = newTestDir(QStringLiteral("importar"));
    writeFile(dir + QStringLiteral("/b.html"),
              "<DL><DT><A HREF=\"https://um.org/\">Um &amp; dois</A>\n"
              "<DT><A HREF=\"https://tres.org/\">Três</A></DL>");
    // utf8Box is ticked before importing the HTML file.
    manager->utf8Box()->setChecked(true);
    manager->importHtml(dir + QStringLiteral("/b.html"));
    ASSERT_EQ(manager->importItems().size(), 2u);
    // The "&amp;" entity comes back as a plain "&" in the imported name.
    EXPECT_EQ(manager->importItems()[0]->displayName(false), QStringLiteral("Um & dois"));
    EXPECT_EQ(manager->importItems()[1]->address(false), QStringLiteral("https://tres.org/"));
    // The import list is saved as .fav, cleared and loaded again, and the names survive, "Três"
    // included.
    ASSERT_TRUE(manager->saveImportList(dir + QStringLiteral("/l.fav")));
    manager->clearImportList();
    EXPECT_EQ(manager->importTotalLabel()->text(), QStringLiteral("0"));
    ASSERT_TRUE(manager->loadImportList(dir + QStringLiteral("/l.fav")));
    ASSERT_EQ(manager->importItems().size(), 2u);
    EXPECT_EQ(manager->importItems()[0]->displayName(false), QStringLiteral("Um & dois"));
    EXPECT_EQ(manager->importItems()[1]->displayName(false), QStringLiteral("Três"));
    EXPECT_EQ(manager->importTotalLabel()->text(), QStringLiteral("2"));
}

TEST_F(ManagerTest, ShortcutsTakeOnlyPathsFromTheImportList) {
    auto manager = open<TfrmFavoritesManExplorer>();
    const QString list = newTestDir(QStringLiteral("lista2")) + QStringLiteral("/l.fav");
    writeFile(list, "Pasta|file:///tmp\r\nSite|https://um.org/\r\n");
    ASSERT_TRUE(manager->loadImportList(list));
    TFavNode *root = manager->treeModel()->topNode(0);
    manager->selectNode(root);
    manager->selectImport({0, 1});
    // Of the two selected rows only the file link is taken, as the path "/tmp", and the web link
    // gets the shortcuts-only message.
    manager->importToCategory(root, false);
    EXPECT_EQ(m_messages, QStringList{"Somente arquivos e pastas podem virar atalhos. Obrigado!"});
    ASSERT_EQ(root->data.favCtrl->count(), 1);
    EXPECT_EQ(root->data.favCtrl->itemAt(0)->address(true), QStringLiteral("/tmp"));
    // The import row that was taken leaves the list, while the refused one stays.
    EXPECT_EQ(manager->importItems().size(), 1u) << "the refused link stays in the list";
}

// Opening with browsers: scripts in a PATH of the test's own record their arguments.
class BrowserTest : public ManagerTest {
protected:
    // Writes a shell script that prints each argument on its own line into a temporary file and
    // then renames it. The record therefore appears only once it is complete. m_record is set
    // again by every call, so it always points at the last browser made.
    QString fakeBrowser(const QString &name) {
        const QString dir = newTestDir(QStringLiteral("bin-") + name);
        const QString program = dir + QLatin1Char('/') + name;
        m_record = dir + QStringLiteral("/argv.txt");
        writeFile(program,
                  QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                      .arg(m_record)
                      .toUtf8());
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        return program;
    }
    QStringList recorded() {
        // Waits until the record exists. On timeout it returns "<nada>", so the comparison fails
        // and shows why.
        if (!waitFor([this] { return QFile::exists(m_record); }))
            return {QStringLiteral("<nada>")};
        return QString::fromUtf8(readFile(m_record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Replaces the root's entries with one link and opens row 0.
    void openFirst(TfrmFavoritesMan &manager, const QString &url) {
        TFavNode *root = manager.treeModel()->topNode(0);
        root->data.favCtrl->clear();
        addEntry(manager, root, QStringLiteral("Link"), url);
        manager.openEntry(0);
    }
    QString m_record;
};

TEST_F(BrowserTest, PrivateWindowsAndArguments) {
    // Each browser's name decides its private-window switch, and that switch is passed before the
    // URL.
    const struct {
        const char *name;
        QStringList privateArgs;
    } cases[] = {
        {"firefox", {"--private-window", "https://a.org/x?q=1%202"}},
        {"google-chrome", {"--incognito", "https://a.org/x?q=1%202"}},
        {"opera", {"--private", "https://a.org/x?q=1%202"}},
    };
    auto manager = open<TfrmFavoritesManA>();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = fakeBrowser(QString::fromLatin1(c.name));
        // Choosing a browser stores its path in DefBrowser.list in the app data folder, and the
        // label shows the program's file name in upper case.
        manager->chooseBrowser(program);
        EXPECT_EQ(manager->browserLabelWidget()->text(), QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(
            readFile(m_folders.dataManagerAppFolder + QStringLiteral("/DefBrowser.list")).trimmed(),
            program.toUtf8());
        manager->privateBox()->setChecked(false);
        openFirst(*manager, QStringLiteral("https://a.org/x?q=1 2"));
        // The space in the URL arrives encoded as "%20".
        EXPECT_EQ(recorded(), QStringList{"https://a.org/x?q=1%202"});
        // The record is removed between opens, so recorded() waits for the new one.
        QFile::remove(m_record);
        manager->privateBox()->setChecked(true);
        openFirst(*manager, QStringLiteral("https://a.org/x?q=1 2"));
        EXPECT_EQ(recorded(), c.privateArgs);
        // Opening a row leaves it unticked.
        EXPECT_FALSE(manager->entryModel()->isChecked(0));
    }
    // A bookmark cannot smuggle switches in: the URL stays one argument.
    QFile::remove(m_record);
    // Quotes and spaces in the URL do not split it, and the URL arrives as one argument after the
    // private switch of opera, the browser chosen last.
    openFirst(*manager, QStringLiteral("https://a.org/\" --user-data-dir=/tmp/x \""));
    const QStringList args = recorded();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args.at(0), QStringLiteral("--private")); // opera, chosen last
    EXPECT_TRUE(args.at(1).startsWith(QStringLiteral("https://a.org/")));
}

TEST_F(BrowserTest, UnknownBrowserNoBrowserAndRefusedSchemes) {
    norva::test::AlertCatcher alerts;
    norva::test::TUrlCatcher catcher;
    // QDesktopServices hands these schemes to the catcher, which records each URL it is asked to
    // open.
    for (const char *scheme : {"http", "https", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    auto manager = open<TfrmFavoritesManA>();
    // No browser: the desktop's handler opens it.
    EXPECT_EQ(manager->defaultBrowser(), QStringLiteral("Nenhum"));
    // No browser was found, so the link goes to the desktop's handler.
    openFirst(*manager, QStringLiteral("https://um.org/"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://um.org/"))});
    // A refused address opens nothing.
    catcher.urls.clear();
    // The javascript scheme is refused with one alert before any handler is called, even though a
    // handler is registered for it.
    openFirst(*manager, QStringLiteral("javascript:alert(1)"));
    EXPECT_TRUE(catcher.urls.isEmpty());
    ASSERT_EQ(alerts.alerts().size(), 1);
    EXPECT_EQ(alerts.alerts().first(), QStringLiteral("Endereço não permitido: javascript"));
    // A browser we know no private switch for starts nothing.
    const QString program = fakeBrowser(QStringLiteral("meunav"));
    manager->chooseBrowser(program);
    manager->privateBox()->setChecked(true);
    // For a browser with no known private switch, an alert names it and the script never runs, so
    // no record is written.
    openFirst(*manager, QStringLiteral("https://um.org/"));
    EXPECT_EQ(alerts.alerts().last(), QStringLiteral("Não sei abrir janela anônima em MEUNAV."));
    EXPECT_FALSE(QFile::exists(m_record));
    // The handlers are unset before the catcher goes out of scope, since QDesktopServices keeps
    // only a pointer to the handler object.
    for (const char *scheme : {"http", "https", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST_F(BrowserTest, TheDesktopsBrowserAndTheListFile) {
    const QString program = fakeBrowser(QStringLiteral("firefox"));
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(apps);
    writeFile(apps + QStringLiteral("/navegador-teste.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Teste\nExec=%1 %u\n")
                  .arg(program)
                  .toUtf8());
    // The list file is missing, so the desktop hook's entry name is used and resolved to the
    // .desktop file in the applications folder.
    EXPECT_EQ(findDefaultBrowser(m_base + QStringLiteral("/nada.list"),
                                 [] { return QStringLiteral("navegador-teste.desktop"); }),
              apps + QStringLiteral("/navegador-teste.desktop"));
    // The label of a .desktop file comes from the program in its Exec line.
    EXPECT_EQ(browserLabel(apps + QStringLiteral("/navegador-teste.desktop")),
              QStringLiteral("FIREFOX"));
    // The plan runs the program from the Exec line with the private switch, and the URL takes the
    // place of "%u".
    const TOpenPlan plan = planBrowserOpening(apps + QStringLiteral("/navegador-teste.desktop"),
                                              QStringLiteral("https://um.org/"), true);
    EXPECT_EQ(plan.kind, okLauncher);
    EXPECT_EQ(plan.target, program);
    EXPECT_EQ(plan.arguments, (QStringList{"--private-window", "https://um.org/"}));
    // A list naming a program that is gone is passed over.
    writeFile(m_base + QStringLiteral("/def.list"), "/nao/existe/chrome\r\n");
    // The list names a missing program and the hook returns nothing, so the result is "Nenhum".
    EXPECT_EQ(findDefaultBrowser(m_base + QStringLiteral("/def.list"), [] { return QString(); }),
              QStringLiteral("Nenhum"));
    // Labels use the file name in upper case, keep a suffix such as "-esr" and drop ".exe".
    EXPECT_EQ(browserLabel(QStringLiteral("/usr/bin/firefox-esr")), QStringLiteral("FIREFOX-ESR"));
    EXPECT_EQ(browserLabel(QStringLiteral("/opt/x/chrome.exe")), QStringLiteral("CHROME"));
}

} // namespace
