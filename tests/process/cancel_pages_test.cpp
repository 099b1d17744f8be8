// The kill list and protection list pages: filling, popups, "Salvar lista", the page switch.
#include "core/settings_document.h"
#include "process/kill_man.h"
#include "process/ui/cancel_pages.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/test_env.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using norva::test::FakeDesktopWindows;
using norva::test::newTestDir;
using norva::test::TFakeProcesses;

namespace {

// Exercises TfrmKillerCancel's two list pages through their popup menus, edit box and save
// buttons, and reads the results back from disk. trigger fires a popup item by its exact caption,
// and items flattens a list into text plus check mark so whole lists compare in one expectation.
// The protection list is filled from a TIniManager document and saved back to one. The kill list
// is filled from a TKillMan, and its deletions are checked by loading a second TKillMan from the
// same directory. Each test gets a new page and a fresh directory from newTestDir.
void trigger(QMenu *menu, const QString &text) {
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a->trigger();
    FAIL() << "no popup item " << text.toStdString();
}

// "text:1" per item, 1 when checked.
QStringList items(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? ":1" : ":0");
    return out;
}

struct PagesFixture : ::testing::Test {
    QString dir = newTestDir(QStringLiteral("pages"));
    TfrmKillerCancel page;
};

// Captions are compared character for character, case included, so every trigger call below must
// spell them the same way. Both menus carry the same six items in this order.
TEST_F(PagesFixture, PopupCaptionsAreThoseOfTheProgram) {
    const QStringList expected{"Apagar item selecionado", "Apagar marcdaos",
                               "apagar desmarcados",      "Marcar todos",
                               "Desmarcar todos",         "Inverter marcas"};
    for (QMenu *menu : {page.protectionMenu(), page.killListMenu()}) {
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        EXPECT_EQ(texts, expected);
    }
    EXPECT_EQ(page.pages()->tabText(0), QStringLiteral("Área de cancelamento"));
    EXPECT_EQ(page.pages()->widget(0), page.areaPage());
}

TEST_F(PagesFixture, ProtectionPopupsEditAndSave) {
    TIniManager doc(dir, QStringLiteral("ProtectList"), QStringLiteral(".iniEx"));
    doc.writeKey(QStringLiteral("Protection"), QStringLiteral("Ativo"), true, ktBool,
                 QStringLiteral("Banco"));
    doc.writeKey(QStringLiteral("Protection"), QStringLiteral("Ativo"), false, ktBool,
                 QStringLiteral("Editor"));
    // Banco is stored checked and Editor unchecked. Those states come through as the list's check
    // marks.
    page.fillProtectionList(doc);
    page.addProtection(QStringLiteral("Meu Banco Online")); // already protected by "Banco"
    // Quotes and angle brackets must survive verbatim into the list and, later, through the saved
    // file.
    page.addProtection(QStringLiteral("Terminal \"root\" <tt>"));
    QListWidget *list = page.protectionList();
    EXPECT_EQ(items(list), (QStringList{"Banco:1", "Editor:0", "Terminal \"root\" <tt>:1"}));

    trigger(page.protectionMenu(), QStringLiteral("Inverter marcas"));
    // Inverter marcas flips each item separately rather than setting them all one way.
    EXPECT_EQ(items(list), (QStringList{"Banco:0", "Editor:1", "Terminal \"root\" <tt>:0"}));
    trigger(page.protectionMenu(), QStringLiteral("Marcar todos"));
    trigger(page.protectionMenu(), QStringLiteral("Desmarcar todos"));
    EXPECT_EQ(items(list), (QStringList{"Banco:0", "Editor:0", "Terminal \"root\" <tt>:0"}));

    list->item(1)->setSelected(true); // the selection goes to the edit box
    EXPECT_EQ(page.protectItemEdit()->text(), QStringLiteral("Editor"));
    page.protectItemEdit()->setText(QStringLiteral("Editor de texto"));
    // Renames the selected item in place.
    page.protectEditSaveButton()->click();
    page.protectItemEdit()->clear();
    page.protectEditSaveButton()->click(); // empty text changes nothing
    list->item(1)->setCheckState(Qt::Checked);
    trigger(page.protectionMenu(), QStringLiteral("apagar desmarcados"));
    // Only the item checked just before the delete survives. By now Banco and the Terminal item
    // are unchecked.
    EXPECT_EQ(items(list), (QStringList{"Editor de texto:1"}));
    // Re-added after its deletion, so it comes back at the end, checked.
    page.addProtection(QStringLiteral("Terminal \"root\" <tt>"));
    page.protectionSaveButton()->click();

    TIniManager saved(dir, QStringLiteral("ProtectList"), QStringLiteral(".iniEx"));
    // Saving gives the document the description "Processos protegidos".
    EXPECT_EQ(saved.desc(), QStringLiteral("Processos protegidos"));
    TfrmKillerCancel other;
    other.fillProtectionList(saved);
    EXPECT_EQ(items(other.protectionList()),
              (QStringList{"Editor de texto:1", "Terminal \"root\" <tt>:1"}));
    // The saved entry for "Editor de texto" reads back its own name as a string under the Processo
    // key.
    EXPECT_EQ(saved
                  .readKey(QStringLiteral("Protection"), QStringLiteral("Processo"),
                           QStringLiteral("Editor de texto"), {}, ktString)
                  .asString(),
              QStringLiteral("Editor de texto"));
}

TEST_F(PagesFixture, IsProtectedIsCaseSensitiveContainment) {
    page.addProtection(QStringLiteral("Banco"));
    // Added straight to the widget, bypassing addProtection. "Outro" must still be unprotected, so
    // an empty entry cannot match every title by containment.
    page.protectionList()->addItem(QString()); // an empty item protects nothing
    struct Case {
        const char *title;
        bool protectedTitle;
    } cases[] = {
        {"Banco", true}, {"Meu Banco - Firefox", true}, {"banco", false}, {"Outro", false}};
    for (const Case &c : cases)
        EXPECT_EQ(page.isProtected(QString::fromUtf8(c.title)), c.protectedTitle) << c.title;
    // addProtection ignores an empty string. The count stays at Banco plus the empty item.
    page.addProtection(QString());
    EXPECT_EQ(page.protectionList()->count(), 2);
}

TEST_F(PagesFixture, CreatingProtectionFollowsTheActivePage) {
    // The order 1, 2, 0, 1 checks that the flag turns off on other tabs and comes back on.
    for (int index : {1, 2, 0, 1}) {
        page.pages()->setCurrentIndex(index);
        EXPECT_EQ(page.creatingProtectionList(), index == 1) << index;
    }
}

TEST_F(PagesFixture, KillListDeletesUnregisterAndSave) {
    TFakeProcesses procs;
    FakeDesktopWindows desk;
    TKillMan man(dir, procs, desk);
    man.add(QStringLiteral("Janela"), {}, {}, true);
    man.add({}, QStringLiteral("/opt/a"), QStringLiteral("prog"), true);
    man.add(QStringLiteral("Terceira"), {}, {}, true);
    page.fillKillList(man);
    QListWidget *list = page.killList();
    // A path entry shows as directory and program joined with a slash.
    EXPECT_EQ(items(list), (QStringList{"Janela:1", "/opt/a/prog:1", "Terceira:1"}));

    trigger(page.killListMenu(), QStringLiteral("apagar desmarcados")); // none: still saves
    EXPECT_EQ(list->count(), 3);
    list->item(0)->setCheckState(Qt::Unchecked);
    // With Janela unchecked, this deletes the two checked entries.
    trigger(page.killListMenu(), QStringLiteral("Apagar marcdaos"));
    EXPECT_EQ(items(list), (QStringList{"Janela:0"}));
    {
        // A second manager loading the same directory sees only Janela. The popup delete must
        // therefore have unregistered the others and saved.
        TKillMan back(dir, procs, desk);
        back.load();
        ASSERT_EQ(back.count(), 1);
        EXPECT_EQ(back.findOnMan(QStringLiteral("Janela")), 0);
    }

    list->item(0)->setSelected(true);
    trigger(page.killListMenu(), QStringLiteral("Apagar item selecionado"));
    EXPECT_EQ(list->count(), 0);
    TKillMan empty(dir, procs, desk);
    empty.load();
    EXPECT_EQ(empty.count(), 0);

    man.add(QStringLiteral("Nova"), {}, {}, true); // a registration refills with stored entries
    page.refillKillList();
    EXPECT_EQ(items(list), (QStringList{"Nova:0"}));
    trigger(page.killListMenu(), QStringLiteral("Marcar todos"));
    EXPECT_EQ(items(list), (QStringList{"Nova:1"}));
}

} // namespace
