/*
 * Drives the notes widgets directly through their exposed members and slots, and checks the
 * results in the database and store behind them. runPrompt queues its typing on the event loop
 * before calling the blocking ask(), so the entries are typed while the prompt is up. The other
 * tests build a fixture database, wrap it in a TNoteStore where a window needs one, and check the
 * access password prompt and page, the automatic title, page order and search, login editing, and
 * the hour list of the recurrence dialog.
 */
#include "notes/note_store.h"
#include "notes/notes_database.h"
#include "notes/people.h"
#include "notes/ui/access_password_page.h"
#include "notes/ui/notes_window.h"
#include "notes/ui/pass_to_enter.h"
#include "notes/ui/recurse_day.h"
#include "notes_fixture.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using norva::test::TNotesFixture;

namespace {

// Types the entries into the prompt once it is up, then returns what ask() gave.
struct TPromptRun {
    bool result = false;
    int count = 0;
};

TPromptRun runPrompt(const QStringList &entries, bool closeAfter) {
    // The validator accepts only this exact string, so an entry that differs only in case counts
    // as wrong.
    TfrmPassToEnter prompt([](const QString &pw) { return pw == QStringLiteral("certa"); });
    // The zero-delay timer can only fire while ask() is processing events, so the lambda types
    // into a prompt that is already showing.
    QTimer::singleShot(0, &prompt, [&] {
        for (const QString &entry : entries) {
            // Once the prompt closes itself, after a right entry or the fourth wrong one, the
            // remaining entries are skipped.
            if (!prompt.isVisible())
                return;
            // Focus in the edit is required only while the prompt is the active window; without
            // activation no widget holds focus.
            EXPECT_TRUE(prompt.m_senhaEdit->hasFocus() || !prompt.isActiveWindow());
            prompt.m_senhaEdit->setText(entry);
            QTest::keyClick(prompt.m_senhaEdit, Qt::Key_Return);
        }
        // The manual close covers the cases that would otherwise leave the prompt waiting, such as
        // no entries or a single wrong one.
        if (closeAfter && prompt.isVisible())
            prompt.close();
    });
    TPromptRun run;
    run.result = prompt.ask();
    run.count = prompt.count();
    // The label must always show the same number as count(), the number of wrong tries so far.
    EXPECT_EQ(prompt.m_countLabel->text(), QString::number(run.count));
    return run;
}

} // namespace

TEST(PassToEnter, RightAtFirstToFourthWrongFourTimesOrClosed) {
    // Each case gives the typed entries, whether to close afterwards, the expected ask() result
    // and the wrong-entry count. For example, x, y, certa gives true with 2, and four wrong
    // entries give false with 4 without any close.
    struct TCase {
        QStringList entries;
        bool closeAfter;
        bool result;
        int count;
    } cases[] = {
        {{"certa"}, false, true, 0},
        {{"x", "certa"}, false, true, 1},
        {{"x", "y", "certa"}, false, true, 2},
        {{"x", "y", "z", "certa"}, false, true, 3},
        {{"x", "y", "z", "w"}, false, false, 4},
        {{"Certa"}, true, false, 1},
        {{}, true, false, 0},
    };
    for (const TCase &c : cases) {
        // The trace tags each failure with its joined entries, because the loop would otherwise
        // hide which case failed.
        SCOPED_TRACE(c.entries.join(u',').toStdString());
        const TPromptRun run = runPrompt(c.entries, c.closeAfter);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.count, c.count);
    }
}

TEST(PassToEnter, NoPasswordAsksNothingAndTheRightOneUnlocks) {
    TNotesFixture f(QStringLiteral("ui-prompt"));
    auto dm = f.open();
    // With no access password set, the call returns true without any prompt being built.
    EXPECT_TRUE(askAccessPassword(*dm));
    // The first password is set with an empty current password.
    ASSERT_TRUE(dm->secrets().setAccessPassword(QString(), QStringLiteral("certa")));
    dm.reset();
    // Reopening starts with the store locked, which is what makes the prompt appear below.
    dm = f.open();
    ASSERT_FALSE(dm->secrets().isUnlocked());
    bool shown = false;
    // The callback receives the prompt so the test can queue its answer. The answer is submitted
    // through entrar() directly rather than by a key press.
    EXPECT_TRUE(askAccessPassword(*dm, [&](TfrmPassToEnter &prompt) {
        shown = true;
        QTimer::singleShot(0, &prompt, [&prompt] {
            prompt.m_senhaEdit->setText(QStringLiteral("certa"));
            prompt.entrar();
        });
    }));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dm->secrets().isUnlocked());
}

TEST(AccessPasswordPage, SetsChangesAndRemoves) {
    TNotesFixture f(QStringLiteral("ui-access"));
    auto dm = f.open();
    TfrmAccessPassword page(dm.get());
    // With no password stored, the current-password field is disabled.
    EXPECT_FALSE(page.m_atualEdit->isEnabled());
    page.m_novaEdit->setText(QStringLiteral("um"));
    page.m_confirmacaoEdit->setText(QStringLiteral("dois"));
    // A new password and a confirmation that differ must not set anything.
    page.salvar();
    EXPECT_FALSE(dm->secrets().hasAccessPassword());
    page.m_confirmacaoEdit->setText(QStringLiteral("um"));
    page.salvar();
    ASSERT_TRUE(dm->secrets().hasAccessPassword());
    EXPECT_TRUE(page.m_atualEdit->isEnabled());
    // A successful save clears the new-password field and enables the current-password field.
    EXPECT_TRUE(page.m_novaEdit->text().isEmpty());
    page.m_atualEdit->setText(QStringLiteral("errada"));
    // Removal checks the current password, so a wrong one leaves the password in place.
    page.remover();
    EXPECT_TRUE(dm->secrets().hasAccessPassword());
    page.m_atualEdit->setText(QStringLiteral("um"));
    page.remover();
    EXPECT_FALSE(dm->secrets().hasAccessPassword());
}

TEST(NotesWindow, AutomaticTitleFollowsTheFirstLineOnlyWhenTicked) {
    TNotesFixture f(QStringLiteral("ui-title"));
    auto dm = f.open();
    TNoteStore store(dm.get());
    TfrmNotes notes(dm.get(), &store);
    // keyClicks sends real key events, so the title follows the same editing signals that typing
    // would emit.
    QTest::keyClicks(notes.m_textoEdit, QStringLiteral("Compras"));
    QTest::keyClick(notes.m_textoEdit, Qt::Key_Return);
    QTest::keyClicks(notes.m_textoEdit, QStringLiteral("leite"));
    // Only the first line becomes the title; the text after Return stays in the body.
    EXPECT_EQ(notes.m_tituloEdit->text(), QStringLiteral("Compras"));
    QTest::keyClicks(notes.m_textoEdit, QStringLiteral(" e pao"));
    EXPECT_EQ(notes.m_tituloEdit->text(), QStringLiteral("Compras"));

    TfrmNotes other(dm.get(), &store);
    // With the automatic title unticked, typing leaves the title empty.
    other.m_tituloAutoCheck->setChecked(false);
    QTest::keyClicks(other.m_textoEdit, QStringLiteral("Compras"));
    EXPECT_TRUE(other.m_tituloEdit->text().isEmpty());
}

TEST(NotesWindow, PagesInOrderAndSavedNoteListed) {
    TNotesFixture f(QStringLiteral("ui-pages"));
    auto dm = f.open();
    TNoteStore store(dm.get());
    TfrmNotes notes(dm.get(), &store);
    // inicializar reads the settings from the folder, so the second window below sees what
    // saveSettings wrote.
    notes.inicializar(f.folder);
    QStringList tabs;
    for (int i = 0; i < notes.m_pages->count(); ++i)
        tabs << notes.m_pages->tabText(i);
    EXPECT_EQ(tabs,
              (QStringList{"Criação", "Busca", "Hoje", "Anteriores", "Futuras", "Configurações",
                           "Lixeira", "Configurar Senha", "Intervalo", "Cad User", "User Login"}));
    // "Sempre no topo" keeps the window above others, also when read back.
    notes.m_sempreTopoCheck->setChecked(true);
    EXPECT_TRUE(notes.windowFlags() & Qt::WindowStaysOnTopHint);
    notes.saveSettings();
    TfrmNotes again(dm.get(), &store);
    again.inicializar(f.folder);
    EXPECT_TRUE(again.windowFlags() & Qt::WindowStaysOnTopHint);
    notes.m_textoEdit->setPlainText(QStringLiteral("50% off\nna loja"));
    // The first line of the saved text becomes the note's title, as the check on the search result
    // expects.
    notes.salvarNota();
    notes.m_buscaEdit->setText(QStringLiteral("50%"));
    notes.showPage(TfrmNotes::pgBusca);
    // The search results are read from m_lists[0] right after the search page is shown.
    ASSERT_EQ(notes.m_lists[0]->rowCount(), 1);
    EXPECT_EQ(notes.m_lists[0]->note(0).titulo, QStringLiteral("50% off"));
}

TEST(NotesWindow, CadUserAddsChangesAndDeletesLogins) {
    TNotesFixture f(QStringLiteral("ui-caduser"));
    auto dm = f.open();
    TNoteStore store(dm.get());
    TfrmNotes notes(dm.get(), &store);
    notes.showPage(TfrmNotes::pgCadUser);
    notes.novoLogin();
    notes.m_nomeEdit->setText(QStringLiteral("Ana"));
    notes.m_emailEdit->setText(QStringLiteral("ana@x.br"));
    notes.m_usuarioEdit->setText(QStringLiteral("ana"));
    notes.m_loginSenhaEdit->setText(QStringLiteral("pw"));
    // Only the third flag box is ticked, so the read-back shows whether that single flag survives.
    notes.m_flagChecks[2]->setChecked(true);
    notes.salvarLogin();
    ASSERT_EQ(notes.m_logins->rowCount(), 1);
    // After the save, the password field is masked again.
    EXPECT_EQ(notes.m_loginSenhaEdit->echoMode(), QLineEdit::Password);
    notes.m_loginsView->selectRow(0);
    // Selecting the row loads it back into the form, with the password in clear text.
    EXPECT_EQ(notes.m_loginSenhaEdit->text(), QStringLiteral("pw"));
    EXPECT_TRUE(notes.m_flagChecks[2]->isChecked());
    notes.m_nomeEdit->setText(QStringLiteral("Ana Maria"));
    // A save with a row selected changes that login instead of adding one, as the unchanged row
    // count shows.
    notes.salvarLogin();
    ASSERT_EQ(notes.m_logins->rowCount(), 1);
    EXPECT_EQ(notes.m_logins->login(0).pessNome(), QStringLiteral("Ana Maria"));
    notes.m_loginsView->selectRow(0);
    notes.excluirLogin();
    EXPECT_EQ(notes.m_logins->rowCount(), 0);
}

TEST(RecurseDay, NinetySixHoursAndTheEditStates) {
    TfrmRecurseDay dialog;
    // The entries are a quarter hour apart over one day: 24 × 4 = 96, from 00:00 to 23:45.
    ASSERT_EQ(dialog.m_hoursList->count(), 96);
    EXPECT_EQ(dialog.m_hoursList->item(0)->data(Qt::UserRole).toTime(), QTime(0, 0));
    EXPECT_EQ(dialog.m_hoursList->item(95)->data(Qt::UserRole).toTime(), QTime(23, 45));
    // pt_BR, as the tests pin it.
    EXPECT_EQ(dialog.m_hoursList->item(0)->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(dialog.m_hoursList->item(95)->text(), QStringLiteral("23:45:00"));
    dialog.show();
    // In the default state the comment field is hidden, and the hour note is enabled only while
    // some hour is ticked; item 4 is 01:00.
    EXPECT_FALSE(dialog.m_comentarioEdit->isVisible());
    EXPECT_FALSE(dialog.m_notaHoraEdit->isEnabled());
    dialog.m_hoursList->item(4)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dialog.m_notaHoraEdit->isEnabled());
    dialog.m_hoursList->item(4)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dialog.m_notaHoraEdit->isEnabled());
    // esView shows the comment and apply controls.
    dialog.setEditStatus(esView);
    EXPECT_TRUE(dialog.m_comentarioEdit->isVisible());
    EXPECT_TRUE(dialog.m_aplicarButton->isVisible());
    dialog.m_hoursList->item(4)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dialog.m_comentarioEdit->isEnabled());
    // No rule exists until week days are in use.
    EXPECT_FALSE(dialog.rule());
    dialog.m_usarDiasCheck->setChecked(true);
    // Day box 0 maps to weekDays bit 1, and the ticked item 4 gives the single hour 01:00.
    dialog.m_dayChecks[0]->setChecked(true);
    const auto rule = dialog.rule();
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->kind, TNoteRule::rkWeekly);
    EXPECT_EQ(rule->weekDays, 1);
    EXPECT_EQ(rule->hours, QList<QTime>{QTime(1, 0)});
}
