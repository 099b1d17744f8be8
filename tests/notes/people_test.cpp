/*
 * Exercises TPessoa, TLogin and TLoginMan against a fixture database, checking both their return
 * codes and the rows left in the pessoa and login tables. makeLogin fills a login with a user,
 * email, name and password. rows() counts a table directly, so each test sees the stored effect
 * without relying on the classes under test. The cases cover codes starting at 1, matching people
 * by email, apostrophes, sealed passwords, missing rows, deletes that cascade between person and
 * login, the login list, a lost key file and a database never opened.
 */
#include "notes/notes_database.h"
#include "notes/people.h"
#include "notes_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using norva::test::TNotesFixture;

namespace {

// The default password is non-empty, so only a test that passes an empty one reaches the refusal.
TLogin makeLogin(TdmNVTools *dm, const QString &user, const QString &email, const QString &nome,
                 const QString &senha = QStringLiteral("s3nha")) {
    TLogin login(dm);
    login.setLogUserName(user);
    login.setPessEmail(email);
    login.setPessNome(nome);
    login.setLogSenha(senha);
    return login;
}

int rows(TdmNVTools *dm, const QString &table) {
    QSqlDatabase db = dm->database();
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    // A failed query or one with no result row gives -1, which keeps it apart from a real count of
    // zero.
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(People, FirstCodesAreOneAndAnExistingEmailRenames) {
    TNotesFixture f(QStringLiteral("people-codes"));
    auto dm = f.open();
    TPessoa ana(dm.get());
    ana.setPessNome(QStringLiteral("Ana"));
    ana.setPessEmail(QStringLiteral("ana@x.br"));
    // A successful add reports qbdExist, and the first code assigned is 1.
    EXPECT_EQ(ana.pessBDAdd(), qbdExist);
    EXPECT_EQ(ana.pessCodInBD(), 1);

    TPessoa again(dm.get());
    // A second person with the same email is not added. The add gives qbdUnknow, the table keeps
    // one row, and the stored name becomes the new one.
    again.setPessNome(QStringLiteral("Ana Maria"));
    again.setPessEmail(QStringLiteral("ana@x.br"));
    EXPECT_EQ(again.pessBDAdd(), qbdUnknow);
    EXPECT_EQ(rows(dm.get(), QStringLiteral("pessoa")), 1);
    TPessoa read(dm.get());
    ASSERT_TRUE(read.pessPopulate(1));
    EXPECT_EQ(read.pessNome(), QStringLiteral("Ana Maria"));

    // A login whose email matches the existing person is itself the first login, with code 1.
    TLogin first = makeLogin(dm.get(), QStringLiteral("ana"), QStringLiteral("ana@x.br"),
                             QStringLiteral("Ana"));
    EXPECT_EQ(first.logBDAdd(), qbdExist);
    EXPECT_EQ(first.logCodInBD(), 1);
}

TEST(People, ApostrophesAreStoredAndFoundUnchanged) {
    TNotesFixture f(QStringLiteral("people-quote"));
    auto dm = f.open();
    // Apostrophes in the user, the email and the name must reach the database intact and still
    // allow a lookup by user name.
    TLogin login = makeLogin(dm.get(), QStringLiteral("o'neil"), QStringLiteral("d'avila@x.br"),
                             QStringLiteral("Joana d'Ávila"));
    ASSERT_EQ(login.logBDAdd(), qbdExist);
    TLogin read(dm.get());
    ASSERT_TRUE(read.logPopulate(QStringLiteral("o'neil")));
    EXPECT_EQ(read.pessNome(), QStringLiteral("Joana d'Ávila"));
    EXPECT_EQ(read.pessEmail(), QStringLiteral("d'avila@x.br"));
}

TEST(People, EmptyPasswordIsRefusedAndLeavesNothing) {
    TNotesFixture f(QStringLiteral("people-empty-pw"));
    auto dm = f.open();
    QStringList events;
    TLogin login = makeLogin(dm.get(), QStringLiteral("bia"), QStringLiteral("bia@x.br"),
                             QStringLiteral("Bia"), QString());
    // The callback receives the procedure name and the message, so the refusal is expected as
    // exactly one event.
    login.setBDEvent(
        [&](const QString &proc, const QString &mess) { events << proc + ':' + mess; });
    EXPECT_EQ(login.logBDAdd(), qbdFail);
    EXPECT_EQ(lastDatabaseMessage(), QStringLiteral("Senha inválida"));
    EXPECT_EQ(events, QStringList{QStringLiteral("LogBDAdd:Senha inválida")});
    // Neither table gets a row, so the person is not stored ahead of the refused login.
    EXPECT_EQ(rows(dm.get(), QStringLiteral("login")), 0);
    EXPECT_EQ(rows(dm.get(), QStringLiteral("pessoa")), 0);
}

TEST(People, StoredPasswordIsSealedAndReadsBack) {
    TNotesFixture f(QStringLiteral("people-sealed"));
    auto dm = f.open();
    TLogin login = makeLogin(dm.get(), QStringLiteral("caio"), QStringLiteral("caio@x.br"),
                             QStringLiteral("Caio"), QStringLiteral("minha-senha-forte"));
    // Two flags are set so that their columns can be checked as the text True.
    login.setLogPrivilegios(true);
    login.setLogExclusao(true);
    ASSERT_EQ(login.logBDAdd(), qbdExist);
    {
        QSqlDatabase db = dm->database();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT senha, Privilegio, Exclusao FROM login")) &&
                    q.next());
        // The password column must not hold the plain text; logPopulate unseals it again with the
        // store's key.
        EXPECT_FALSE(q.value(0).toByteArray().contains("minha-senha-forte"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("True"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("True"));
    }
    TLogin read(dm.get());
    ASSERT_TRUE(read.logPopulate(QStringLiteral("caio")));
    EXPECT_EQ(read.logSenha(), QStringLiteral("minha-senha-forte"));
    // One column: the privilege written is the privilege read.
    EXPECT_TRUE(read.logPrivilegios());
    EXPECT_TRUE(read.logExclusao());
    // logConta was never set, so it reads false.
    EXPECT_FALSE(read.logConta());
    dm.reset();
    // The raw file is checked only after the connection is released, so the plain password must
    // appear nowhere on disk.
    EXPECT_FALSE(f.fileBytes(f.dbFile()).contains("minha-senha-forte"));
}

TEST(People, ChangeOrDeleteOfNoRowIsNotFound) {
    TNotesFixture f(QStringLiteral("people-norow"));
    auto dm = f.open();
    TPessoa ghost(dm.get());
    // Code 42 has no row, so both the change and the delete report qbdUnknow, and the change sets
    // the not-found message.
    ghost.setPessCodInBD(42);
    ghost.setPessNome(QStringLiteral("Ninguém"));
    EXPECT_EQ(ghost.pessBDAlt(), qbdUnknow);
    EXPECT_EQ(lastDatabaseMessage(), QStringLiteral("Registro não encontrado"));
    EXPECT_EQ(ghost.pessBDDel(), qbdUnknow);

    TLogin real = makeLogin(dm.get(), QStringLiteral("dani"), QStringLiteral("dani@x.br"),
                            QStringLiteral("Dani"));
    ASSERT_EQ(real.logBDAdd(), qbdExist);
    // The copy keeps every field but points at code 99, so an update that matches no row must be
    // reported.
    TLogin wrong = real;
    wrong.setLogCodInBD(99);
    EXPECT_EQ(wrong.logBDAlt(), qbdUnknow);
    EXPECT_EQ(lastDatabaseMessage(), QStringLiteral("Registro não encontrado"));
}

TEST(People, EmptyEmailNeverMatchesAnotherPerson) {
    TNotesFixture f(QStringLiteral("people-empty-mail"));
    auto dm = f.open();
    TPessoa first(dm.get());
    first.setPessNome(QStringLiteral("Primeiro"));
    // Two people with empty emails must stay separate. Finding by an empty email gives qbdUnknow,
    // the second add gets code 2, and the first keeps its name.
    first.setPessEmail(QStringLiteral(""));
    ASSERT_EQ(first.pessBDAdd(), qbdExist);
    TPessoa second(dm.get());
    second.setPessNome(QStringLiteral("Segundo"));
    second.setPessEmail(QStringLiteral(""));
    EXPECT_EQ(second.pessBDFind(), qbdUnknow);
    ASSERT_EQ(second.pessBDAdd(), qbdExist);
    EXPECT_EQ(second.pessCodInBD(), 2);
    TPessoa read(dm.get());
    ASSERT_TRUE(read.pessPopulate(1));
    EXPECT_EQ(read.pessNome(), QStringLiteral("Primeiro"));
}

TEST(People, APersonGoesOnlyWithTheirLastLogin) {
    TNotesFixture f(QStringLiteral("people-delete"));
    auto dm = f.open();
    TLogin work = makeLogin(dm.get(), QStringLiteral("eva.work"), QStringLiteral("eva@x.br"),
                            QStringLiteral("Eva"));
    TLogin home = makeLogin(dm.get(), QStringLiteral("eva.home"), QStringLiteral("eva@x.br"),
                            QStringLiteral("Eva"));
    ASSERT_EQ(work.logBDAdd(), qbdExist);
    ASSERT_EQ(home.logBDAdd(), qbdExist);
    // Two logins with the same email share one person row.
    EXPECT_EQ(rows(dm.get(), QStringLiteral("pessoa")), 1);
    // Deleting one login reports qbdNoExist and keeps the person, who is still reachable through
    // the other login.
    EXPECT_EQ(work.logBDDel(), qbdNoExist);
    EXPECT_EQ(rows(dm.get(), QStringLiteral("pessoa")), 1);
    TLogin still(dm.get());
    ASSERT_TRUE(still.logPopulate(QStringLiteral("eva.home")));
    EXPECT_EQ(still.pessNome(), QStringLiteral("Eva"));
    EXPECT_EQ(home.logBDDel(), qbdNoExist);
    // Deleting the last login also removes the person.
    EXPECT_EQ(rows(dm.get(), QStringLiteral("pessoa")), 0);

    // A person deleted takes their logins along: a code used again hands none on.
    TLogin gus = makeLogin(dm.get(), QStringLiteral("gus"), QStringLiteral("gus@x.br"),
                           QStringLiteral("Gus"));
    ASSERT_EQ(gus.logBDAdd(), qbdExist);
    TPessoa person(dm.get());
    person.setPessCodInBD(gus.pessCodInBD());
    // Deleting the person by code also removes the person's login.
    EXPECT_EQ(person.pessBDDel(), qbdNoExist);
    EXPECT_EQ(rows(dm.get(), QStringLiteral("login")), 0);
    TPessoa next(dm.get());
    next.setPessNome(QStringLiteral("Hugo"));
    next.setPessEmail(QStringLiteral("hugo@x.br"));
    ASSERT_EQ(next.pessBDAdd(), qbdExist);
    TLoginMan man(dm.get());
    // The new person may receive the freed code, but the empty login search shows that no login
    // came along with it.
    EXPECT_EQ(man.logBDFind(), qbdNoExist);
}

TEST(People, LoginListKeepsEveryLoginOfAPerson) {
    TNotesFixture f(QStringLiteral("people-man"));
    auto dm = f.open();
    TLoginMan man(dm.get());
    // An empty login table gives qbdNoExist, not a failure.
    EXPECT_EQ(man.logExist(), qbdNoExist);
    ASSERT_EQ(makeLogin(dm.get(), QStringLiteral("ivo1"), QStringLiteral("ivo@x.br"),
                        QStringLiteral("Ivo"))
                  .logBDAdd(),
              qbdExist);
    ASSERT_EQ(makeLogin(dm.get(), QStringLiteral("ivo2"), QStringLiteral("ivo@x.br"),
                        QStringLiteral("Ivo"))
                  .logBDAdd(),
              qbdExist);
    EXPECT_EQ(man.logExist(), qbdExist);
    ASSERT_EQ(man.logBDFind(), qbdExist);
    ASSERT_EQ(man.count(), 2);
    // Logins come back in the order they were added, each with its person's name and its unsealed
    // password.
    EXPECT_EQ(man.logins()[0].logUserName(), QStringLiteral("ivo1"));
    EXPECT_EQ(man.logins()[1].logUserName(), QStringLiteral("ivo2"));
    EXPECT_EQ(man.logins()[1].pessNome(), QStringLiteral("Ivo"));
    EXPECT_EQ(man.logins()[1].logSenha(), QStringLiteral("s3nha"));
    // logFind returns the list index of a login, here 1 for the second.
    EXPECT_EQ(man.logFind(man.logins()[1]), 1);
    // setLogado marks only the given entry.
    man.setLogado(man.logins()[1], true);
    EXPECT_TRUE(man.logins()[1].logado());
    EXPECT_FALSE(man.logins()[0].logado());
}

TEST(People, LostKeyFileKeepsRowsAndSaysThePasswordIsUnreadable) {
    TNotesFixture f(QStringLiteral("people-lost-key"));
    {
        auto dm = f.open();
        ASSERT_EQ(makeLogin(dm.get(), QStringLiteral("joao"), QStringLiteral("joao@x.br"),
                            QStringLiteral("João"))
                      .logBDAdd(),
                  qbdExist);
    }
    // Without the key file, the sealed password cannot be read. logPopulate still succeeds,
    // returns an empty password and reports this through the event, while the other columns read
    // normally.
    ASSERT_TRUE(QFile::remove(f.keyFile()));
    auto dm = f.open();
    TLogin read(dm.get());
    QStringList events;
    read.setBDEvent([&](const QString &, const QString &mess) { events << mess; });
    ASSERT_TRUE(read.logPopulate(QStringLiteral("joao")));
    EXPECT_TRUE(read.logSenha().isEmpty());
    EXPECT_TRUE(events.contains(QStringLiteral("Não foi possível ler a senha gravada")));
    EXPECT_EQ(read.pessNome(), QStringLiteral("João"));
}

TEST(People, ClosedConnectionFailsEveryOperation) {
    TdmNVTools::TOptions o;
    o.folder = norva::test::newTestDir(QStringLiteral("people-closed"));
    // On a database that was never opened, each call fails with qbdFail or false. The last message
    // depends on the call: a login find sets one text, and the list's existence check sets
    // another.
    TdmNVTools dm(o); // never opened
    TLogin login =
        makeLogin(&dm, QStringLiteral("x"), QStringLiteral("x@x.br"), QStringLiteral("X"));
    EXPECT_EQ(login.logBDFind(), qbdFail);
    EXPECT_EQ(lastDatabaseMessage(), QStringLiteral("Erro ao buscar login"));
    EXPECT_EQ(login.pessBDFind(), qbdFail);
    EXPECT_EQ(login.logBDDel(), qbdFail);
    EXPECT_FALSE(login.logPopulate(QStringLiteral("x")));
    TLoginMan man(&dm);
    EXPECT_EQ(man.logExist(), qbdFail);
    EXPECT_EQ(lastDatabaseMessage(), QStringLiteral("Banco não conectado"));
}
