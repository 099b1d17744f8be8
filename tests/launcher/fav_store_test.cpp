// The favorites and shortcuts store: the document it writes (golden), what loading rebuilds from
// a document, and the entries and categories that must survive a save and a load.

#include "launcher/fav_store.h"

#include "qt_print.h"
#include "support/alert_catcher.h"
#include "support/read_only_folder.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;
using norva::test::readFile;
using norva::test::testDataDir;
using norva::test::writeFile;

// Each test gets a fixed clock, so every creation date comes out as 05/03/2024 14:07:09, and a
// fresh directory for its documents.
class FavStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFavClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        m_dir = newTestDir(QStringLiteral("store"));
    }
    // An empty clock function is set back, so later tests do not see the fixed time.
    void TearDown() override { setFavClock({}); }

    // A store as every client opens one.
    std::unique_ptr<TVTFavUtil> open(TFavTreeModel &model, const QString &file, bool forFile,
                                     const QString &rootWord) {
        // The store is configured before createNodeList(true), which builds the tree in the model
        // from the file when it exists. The same root word goes to both setPastaBase and
        // setFavRoot.
        auto store = std::make_unique<TVTFavUtil>(&model, file, forFile);
        store->setPastaBase(rootWord);
        store->setFavRoot(rootWord);
        store->setForceNoCreateDir(true);
        store->setForceNoRelativePath(true);
        store->createNodeList(true);
        return store;
    }

    // The tree as text: "path[ *]" per category (checked ones marked), then
    // "  name | address | dates | description" per entry.
    static QStringList dump(const TFavTreeModel &model, bool forFile) {
        // The model is visited in its own order. A node's path joins the captions of it and its
        // ancestors, stopping at the first node with no parent, so the parentless node above the
        // root word adds nothing. Each category line is followed by one line per entry.
        QStringList out;
        model.forEachNode([&](TFavNode *node) {
            QStringList names;
            for (const TFavNode *n = node; n && n->parent; n = n->parent)
                names.prepend(n->data.caption);
            out << names.join(u'\\') + (node->checked() ? QStringLiteral(" *") : QString());
            // Every visited node is taken to have a favCtrl, since it is dereferenced unchecked.
            const TFavCtrl &ctrl = *node->data.favCtrl;
            for (int i = 0; i < ctrl.count(); ++i) {
                const TFavItem &item = *ctrl.itemAt(i);
                // Dates are printed as stored, so a document without them shows "0 0" and a saved
                // entry shows its creation date followed by an empty modify date.
                out << QStringLiteral("  %1 | %2 | %3 %4 | %5")
                           .arg(item.displayName(forFile), item.address(forFile),
                                item.dataCriacao(), item.dataModify(),
                                item.description().join(u'/'));
            }
        });
        return out;
    }

    // Saves a document made with the settings store: the bytes another program version wrote.
    QString document(const QString &name, const std::function<void(TIniManager &)> &fill) {
        // The document goes into the fixture's directory with the ".iniEx" extension. EXPECT_TRUE
        // rather than ASSERT_TRUE is used because this helper returns a value.
        TIniManager doc(m_dir, name, QStringLiteral(".iniEx"));
        fill(doc);
        EXPECT_TRUE(doc.save(QStringLiteral("Favoritos")));
        return doc.fullFileName();
    }

    QString m_dir;
};

TEST_F(FavStoreTest, WritesTheDocumentByteForByteAndReadsItBack) {
    const QString file = m_dir + "/Favoritos.iniEx";
    TFavTreeModel model;
    // The file does not exist yet, so the store starts with no categories.
    auto store = open(model, file, false, kFavoritesRoot);
    EXPECT_TRUE(store->isEmpth());
    store->nodeAdd(QStringLiteral("Favoritos"), true, false);
    TFavNode *sites = store->nodeAdd(QStringLiteral("Favoritos\\Sites"), true, false);
    TFavNode *news = store->nodeAdd(QStringLiteral("Favoritos\\Sites\\Notícias"), true, false);
    // Checking Notícias is what makes its saved path carry the "jCheck-" prefix.
    model.setChecked(news, true);
    sites->data.favCtrl->urlAdd(QStringLiteral("Exemplo"),
                                QStringLiteral("https://www.exemplo.com.br/"));
    sites->data.favCtrl->setDescription({QStringLiteral("Sites do dia a dia")});
    news->data.favCtrl->urlAdd(QStringLiteral("Jornal"), QStringLiteral("http://jornal.com/"));
    news->data.favCtrl->urlAtu()->setDescription(
        {QStringLiteral("Primeira linha"), QStringLiteral("Segunda linha")});
    ASSERT_TRUE(store->save(QStringLiteral("Favoritos")));
    // The listed paths drop the root word after the first line, and only the checked node's last
    // component carries "jCheck-".
    EXPECT_EQ(store->listPaths(), (QStringList{"Favoritos", "Sites", "Sites\\jCheck-Notícias"}));
    // The written bytes must match the golden document exactly.
    EXPECT_EQ(readFile(file), readFile(testDataDir() + "/launcher/Favoritos.iniEx"));

    // A second model loaded from the same file must give the same dump: categories, check marks,
    // entries, dates and descriptions.
    TFavTreeModel again;
    auto loaded = open(again, file, false, kFavoritesRoot);
    EXPECT_EQ(dump(again, false), dump(model, false));
    EXPECT_EQ(again.topCount(), 1);
    EXPECT_FALSE(loaded->isEmpth());
    TFavNode *back = loaded->findNodeByPath(QStringLiteral("Favoritos\\Sites\\Notícias"), false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data.caption, "Notícias");
    EXPECT_TRUE(back->checked());
    // relativePath keeps the stored "jCheck-" form, while the caption and the two getNodePath
    // forms drop it. With true the root word is left off and a trailing backslash added; with
    // false the full path from the root is returned.
    EXPECT_EQ(back->data.relativePath, "Favoritos\\Sites\\jCheck-Notícias");
    EXPECT_EQ(loaded->getNodePath(back, true), "Sites\\Notícias\\");
    EXPECT_EQ(loaded->getNodePath(back, false), "Favoritos\\Sites\\Notícias");
}

// Documents as found (their "Arvore" and sections) and the tree each gives.
TEST_F(FavStoreTest, LoadsDocuments) {
    // Each case holds the "Arvore" lines of a document, its entries as section, header and URL,
    // and the dump the loaded tree must give.
    struct Case {
        const char *what;
        QStringList arvore;
        // section, header, URL
        QList<QStringList> entries;
        QStringList tree;
    };
    // Traced through the rows, names are trimmed, and "jCheck-" is removed wherever it sits in a
    // component ("NojCheck-tas" becomes a checked "Notas"). A leading root word is dropped only at
    // the front of a path. Siblings differing only in case merge under the first spelling, while
    // an entry section in another case still finds them. An empty component between two
    // backslashes is skipped, and a section named just like the root holds root entries.
    const Case cases[] = {
        {"trimmed names",
         {"Favoritos", "  Sites  \\ Notícias "},
         {{"Sites\\Notícias\\", "A", "http://a"}},
         {"Favoritos", "Favoritos\\Sites", "Favoritos\\Sites\\Notícias",
          "  A | http://a | 0 0 | "}},
        {"check prefixes anywhere",
         {"Favoritos", "jCheck-Sites", "jCheck-Sites\\NojCheck-tas"},
         {{"Sites\\Notas\\", "A", "http://a"}},
         {"Favoritos", "Favoritos\\Sites *", "Favoritos\\Sites\\Notas *",
          "  A | http://a | 0 0 | "}},
        {"the root word leaves paths only in front",
         {"Favoritos", "Meus Favoritos", "Meus Favoritos\\Links"},
         {{"Meus Favoritos\\", "M", "http://m"}, {"Meus Favoritos\\Links\\", "L", "http://l"}},
         {"Favoritos", "Favoritos\\Meus Favoritos", "  M | http://m | 0 0 | ",
          "Favoritos\\Meus Favoritos\\Links", "  L | http://l | 0 0 | "}},
        {"siblings differing in case merge",
         {"Favoritos", "Sites", "SITES\\x", "sites"},
         {{"Sites\\", "A", "http://a"}, {"SITES\\X\\", "B", "http://b"}},
         {"Favoritos", "Favoritos\\Sites", "  A | http://a | 0 0 | ", "Favoritos\\Sites\\x",
          "  B | http://b | 0 0 | "}},
        {"root entries and an empty component",
         {"Favoritos", "a\\\\b"},
         {{"Favoritos", "R", "http://r"}},
         {"Favoritos", "  R | http://r | 0 0 | ", "Favoritos\\a", "Favoritos\\a\\b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Entry sections end in a backslash and use the entry's name as header. The "Arquivo"
        // section holds the root words and the category list under kNoneName.
        const QString file = document(QStringLiteral("doc"), [&](TIniManager &doc) {
            doc.writeKey("Arquivo", "FavRoot", "Favoritos", ktString, kNoneName);
            doc.writeKey("Arquivo", "PastaBase", "Favoritos", ktString, kNoneName);
            doc.writeMult("Arquivo", "Arvore", c.arvore, kNoneName);
            for (const QStringList &e : c.entries)
                doc.writeKey(e[0], "URL", e[2], ktString, e[1]);
        });
        TFavTreeModel model;
        open(model, file, false, kFavoritesRoot);
        EXPECT_EQ(dump(model, false), c.tree);
    }
}

// Entries of one name, a header "None", a category under the root word, deleted entries.
TEST_F(FavStoreTest, EntriesAndCategoriesSurviveASaveAndALoad) {
    const QString file = m_dir + "/Favoritos.iniEx";
    TFavTreeModel model;
    auto store = open(model, file, false, kFavoritesRoot);
    TFavNode *root = store->nodeAdd(QStringLiteral("Favoritos"), true, false);
    TFavCtrl &ctrl = *root->data.favCtrl;
    for (const auto &[name, url] : {std::pair{"Nome", "http://1"},
                                    {"Nome", "http://2"},
                                    {"nome", "http://3"},
                                    {"None", "http://4"},
                                    {"Nome (2)", "http://5"},
                                    {"Apagado", "http://6"}})
        ctrl.urlAdd(std::make_unique<TFavItem>(QString::fromUtf8(name), QString::fromUtf8(url)));
    // The entry removed here must not come back after the reload.
    ctrl.urlRemove(QStringLiteral("http://6"), true);
    TFavNode *slash = store->nodeAdd(QStringLiteral("Favoritos\\x"), true, false);
    // A caption holding a backslash is set directly on the node, since nodeAdd would split it.
    slash->data.caption = QStringLiteral("a\\b");
    // The inner "Favoritos" in this path is the root word met again below the root.
    store->nodeAdd(QStringLiteral("Favoritos\\Sites\\Favoritos\\Fundo"), true, false)
        ->data.favCtrl->urlAdd(QStringLiteral("F"), QStringLiteral("http://f"));
    ASSERT_TRUE(store->save(QStringLiteral("Favoritos")));

    TFavTreeModel again;
    open(again, file, false, kFavoritesRoot);
    EXPECT_EQ(dump(again, false),
              (QStringList{
                  "Favoritos",
                  "  Nome | http://1 | 05/03/2024 14:07:09  | ",
                  "  Nome | http://2 | 05/03/2024 14:07:09  | ",
                  "  nome | http://3 | 05/03/2024 14:07:09  | ",
                  "  None | http://4 | 05/03/2024 14:07:09  | ",
                  "  Nome (2) | http://5 | 05/03/2024 14:07:09  | ",
                  // a name holding "\" comes back as two levels
                  "Favoritos\\a",
                  "Favoritos\\a\\b",
                  "Favoritos\\Sites",
                  // a category named like the root is left out, its descendants below the root
                  "Favoritos\\Fundo",
                  "  F | http://f | 05/03/2024 14:07:09  | ",
              }));
}

TEST_F(FavStoreTest, ShortcutsOfOnePathKeepOneEntryWithTheLaterHeader) {
    const QString file = document(QStringLiteral("Atalhos"), [](TIniManager &doc) {
        doc.writeKey("Arquivo", "FavRoot", "Atalhos", ktString, kNoneName);
        doc.writeKey("Arquivo", "PastaBase", "Atalhos", ktString, kNoneName);
        doc.writeMult("Arquivo", "Arvore", {"Atalhos"}, kNoneName);
        doc.writeKey("Atalhos", "URL", "/usr/bin/env", ktString, "Primeiro");
        doc.writeKey("Atalhos", "DataCria", "1", ktString, "Primeiro");
        // A second header in the same section repeats the first header's URL.
        doc.writeKey("Atalhos", "URL", "/usr/bin/env", ktString, "Segundo");
        doc.writeKey("Atalhos", "DataCria", "2", ktString, "Segundo");
        doc.writeMult("Atalhos", "Description", {"d"}, "Segundo");
        doc.writeKey("Atalhos", "URL", "C:\\Programas\\app.exe", ktString, "Velho");
    });
    TFavTreeModel model;
    auto store = open(model, file, true, kShortcutsRoot);
    // Only one entry survives for the repeated URL. It shows the first header's name with the
    // second header's creation date and description, while the Windows-style path of a third
    // header stays as written.
    EXPECT_EQ(dump(model, true), (QStringList{"Atalhos", "  Primeiro | /usr/bin/env | 2 0 | d",
                                              "  Velho | C:\\Programas\\app.exe | 0 0 | "}));
    // Passing true to save makes the shortcuts store write this document, and the reload must give
    // the same tree.
    ASSERT_TRUE(store->save(QStringLiteral("Atalhos"), true));
    TFavTreeModel again;
    open(again, file, true, kShortcutsRoot);
    EXPECT_EQ(dump(again, true), dump(model, true));
}

TEST_F(FavStoreTest, AWindows1252DocumentStaysIn1252) {
    const QString file = m_dir + "/Favoritos.iniEx";
    {
        TIniManager doc(m_dir, "Favoritos", ".iniEx");
        doc.writeKey("Arquivo", "FavRoot", "Favoritos", ktString, kNoneName);
        doc.writeKey("Arquivo", "PastaBase", "Favoritos", ktString, kNoneName);
        doc.writeMult("Arquivo", "Arvore", {"Favoritos", "Notícias"}, kNoneName);
        doc.writeKey("Notícias\\", "URL", "http://a", ktString, "Ação");
        // getBody is called before text() is taken, then the text is encoded as Windows-1252 and
        // written directly, bypassing the settings store's own save.
        doc.getBody("Favoritos", toNone, toNone);
        TTextEncoding encoding = TTextEncoding::Windows1252;
        ASSERT_TRUE(writeFile(file, encodeText(doc.text(), encoding)));
    }
    TFavTreeModel model;
    auto store = open(model, file, false, kFavoritesRoot);
    EXPECT_EQ(dump(model, false),
              (QStringList{"Favoritos", "Favoritos\\Notícias", "  Ação | http://a | 0 0 | "}));
    ASSERT_TRUE(store->save(QStringLiteral("Favoritos")));
    const QByteArray bytes = readFile(file);
    // After load and save, "í" is still the single byte 0xED and never its two-byte UTF-8 form.
    EXPECT_TRUE(bytes.contains("Not\xED"
                               "cias"));
    EXPECT_FALSE(bytes.contains("Not\xC3\xAD"));
}

TEST_F(FavStoreTest, AFailedSaveSaysSoAndLeavesTheFile) {
    const QString dir = newTestDir(QStringLiteral("ro"));
    const QString file = dir + "/Favoritos.iniEx";
    // The golden document is copied in first, so there is a file whose bytes must stay unchanged.
    ASSERT_TRUE(writeFile(file, readFile(testDataDir() + "/launcher/Favoritos.iniEx")));
    const QByteArray before = readFile(file);
    TFavTreeModel model;
    auto store = open(model, file, false, kFavoritesRoot);
    store->nodeAdd(QStringLiteral("Favoritos\\Nova"), true, false);
    // AlertCatcher takes the failure alert so no dialog blocks the test. The folder is made
    // read-only only after the store has loaded.
    norva::test::AlertCatcher alerts;
    norva::test::ReadOnlyFolder readOnly(dir);
    ASSERT_TRUE(readOnly.made());
    // A save into a read-only folder returns false and leaves the earlier bytes in place.
    EXPECT_FALSE(store->save(QStringLiteral("Favoritos")));
    EXPECT_EQ(readFile(file), before);
}

TEST_F(FavStoreTest, TheModelShowsCategoriesAndTheirChecks) {
    TFavTreeModel model;
    auto store = open(model, m_dir + "/none.iniEx", false, kFavoritesRoot);
    TFavNode *a = store->nodeAdd(QStringLiteral("Favoritos\\A"), true, true);
    // The third argument to nodeAdd is true here, and the "jCheck-" prefix on C is what makes it
    // checked.
    TFavNode *b = store->nodeAdd(QStringLiteral("Favoritos\\B\\jCheck-C"), true, true);
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(model.rowCount(root), 2);
    EXPECT_EQ(model.data(model.index(1, 0, root)).toString(), "B");
    const QModelIndex c = model.index(0, 0, model.index(1, 0, root));
    EXPECT_EQ(model.nodeOf(c), b);
    EXPECT_EQ(model.parent(c), model.index(1, 0, root));
    EXPECT_EQ(model.data(c, Qt::CheckStateRole).toInt(), Qt::Checked);
    // For C the model's UserRole gives 0.
    EXPECT_EQ(model.data(c, Qt::UserRole).toUInt(), 0u);

    // Radio mode: checking one node unchecks the others.
    store->setOnlyOneChecked(true);
    // With setOnlyOneChecked(true), checking A through the model unchecks B's child, which was
    // checked before.
    EXPECT_TRUE(model.setData(model.indexOf(a), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(a->checked());
    EXPECT_FALSE(b->checked());
    EXPECT_EQ(store->nodeChecked(), a);
    // listChecks reflects the new check only after updateListPath, and gives the "jCheck-" form of
    // A's path.
    store->updateListPath(true);
    EXPECT_EQ(store->listChecks(), QStringList{"jCheck-A"});

    // Removing B also removes its child C, so one row is left under the root.
    EXPECT_TRUE(store->nodeRemove(QStringLiteral("Favoritos\\B"), false));
    EXPECT_EQ(model.rowCount(root), 1);
    // The root category cannot be removed.
    EXPECT_FALSE(store->nodeRemove(QStringLiteral("Favoritos"), true));
}

} // namespace
