// norva-db: the local database from the command line: schema, check, access password, logins
// and notes.

#include "core/app_folders.h"
#include "notes/note_store.h"
#include "notes/notes_database.h"
#include "notes/people.h"
#include "notes/secret_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

const char kUsage[] =
    "usage: norva-db [--folder DIR] COMMAND [ARGS]\n"
    "  schema                    print \"version N\" and the tables, a line each\n"
    "  check                     quick check of the file, never migrated or moved:\n"
    "                            \"ok\" (exit 0) or the problem (exit 1)\n"
    "  set-access                stdin: the current access password (when one is set), then\n"
    "                            the new one; an empty new one removes it\n"
    "  verify-access             stdin: a password; exit 0 right, 1 wrong, 2 none is set\n"
    "  add-login USER EMAIL NAME stdin: [access password], the login's password; prints the\n"
    "                            result (qbdExist: added, qbdUnknow: an existing one changed)\n"
    "  show-login USER           stdin: [access password]; prints the login, a field a line\n"
    "                            (exit 1 and nothing printed when refused)\n"
    "  add-note TITLE --kind KIND [--at yyyy-MM-ddTHH:mm[:ss]] [--daily]\n"
    "                            prints the new note's codNota\n"
    "  add-notes N [--batch B]   N test notes, committed every B (default 1000); prints\n"
    "                            \"committed <total>\" after each commit\n"
    "  notes                     codNota, Tipo, Titulo, Proximo, Avisado, tab-separated\n"
    "                            (local times, \"-\" for none)\n"
    "DIR defaults to the program's data folder. Passwords are read only from stdin, one a line.\n"
    "exit codes: 0 done, 1 failed or refused (reason on stderr), 2 bad usage\n";

// Returns 2, the bad-usage exit code. The reason, when given, goes to stderr in the local 8-bit
// encoding, and the full usage text follows it.
int usage(const QString &why = QString()) {
    if (!why.isEmpty())
        std::fprintf(stderr, "norva-db: %s\n", why.toLocal8Bit().constData());
    std::fputs(kUsage, stderr);
    return 2;
}

// Every refusal or failure goes through here: the reason goes to stderr as UTF-8 and the exit code
// is 1.
int failure(const QString &why) {
    std::fprintf(stderr, "norva-db: %s\n", why.toUtf8().constData());
    return 1;
}

// Writes UTF-8 bytes straight to stdout with fwrite, so the output bytes do not depend on the
// console's locale.
void printLine(const QString &line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

// One line of stdin without its end; none at the end of input.
std::optional<QString> readSecretLine() {
    // The QFile is static, so stdin is opened once and every call reads the next line. The order
    // of calls therefore decides which stdin line is which; in add-login, the access password
    // comes first and then the login's password.
    static QFile in;
    if (!in.isOpen() && !in.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    if (in.atEnd())
        return std::nullopt;
    QByteArray line = in.readLine();
    // Strips any run of trailing LF and CR, so "abc\r\n" becomes "abc". A blank line gives an
    // empty string, which is not the same as the missing line returned at end of input.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// With no value this prints "-". Otherwise it prints the seconds since the epoch as local time,
// down to the second.
QString localTime(const std::optional<qint64> &secs) {
    if (!secs)
        return QStringLiteral("-");
    return QDateTime::fromSecsSinceEpoch(*secs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString flag(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The data key for commands that read or write login passwords.
bool unlockForLogins(TdmNVTools &dm) {
    // With no access password set, no stdin line is read, and the result is only whether the
    // secrets are already unlocked. With one set, the next stdin line unlocks the store, and a
    // missing line counts as wrong.
    if (!dm.secrets().hasAccessPassword())
        return dm.secrets().isUnlocked();
    const std::optional<QString> password = readSecretLine();
    return password && dm.unlock(*password);
}

int openFailure(const TdmNVTools &dm) {
    return failure(QStringLiteral("banco não conectado: ") + dm.problem());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norva-db"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NORVA_VERSION));
    // Drops the program name. Everything below indexes the remaining arguments from zero.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    if (args.first() == u"--help" || args.first() == u"-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.first() == u"--version") {
        std::printf("norva-db %s\n", NORVA_VERSION);
        return 0;
    }
    QString folder;
    // --folder is recognised only as the very first argument, so it must come before the command.
    if (args.first() == u"--folder") {
        if (args.size() < 2)
            return usage(QStringLiteral("--folder needs a value"));
        folder = args[1];
        args = args.mid(2);
    } else {
        folder = buildAppFolders(systemFolderRoots(), QStringLiteral("Norva Tools")).AppDataFolder;
    }
    if (args.isEmpty())
        return usage(QStringLiteral("no command"));
    const QString command = args.takeFirst();
    static const QStringList kCommands{
        QStringLiteral("schema"),        QStringLiteral("check"),     QStringLiteral("set-access"),
        QStringLiteral("verify-access"), QStringLiteral("add-login"), QStringLiteral("show-login"),
        QStringLiteral("add-note"),      QStringLiteral("add-notes"), QStringLiteral("notes")};
    // An unknown command is rejected before the secret store is initialised or any file is
    // touched.
    if (!kCommands.contains(command))
        return usage(QStringLiteral("unknown command ") + command);
    TSecretStore::initialize();

    // check is handled before a TdmNVTools is built, so the database file is only examined by
    // checkFile. The problem text goes to stdout with the exit code 1.
    if (command == u"check") {
        if (!args.isEmpty())
            return usage();
        QString problem;
        const QString result =
            TdmNVTools::checkFile(QDir(folder).filePath(TdmNVTools::databaseFileName()), &problem);
        if (result == u"ok") {
            printLine(QStringLiteral("ok"));
            return 0;
        }
        printLine(problem);
        return 1;
    }

    TdmNVTools::TOptions options;
    options.folder = folder;
    TdmNVTools dm(options);

    // verify-access and set-access only load the secrets and return before dm.open(), so they need
    // no open database.
    if (command == u"verify-access") {
        if (!args.isEmpty())
            return usage();
        if (!dm.secrets().load())
            return failure(QStringLiteral("chave dos dados ilegível"));
        // Exit 2 is kept apart from 1 so a caller can tell "no password set" from "wrong
        // password".
        if (!dm.secrets().hasAccessPassword())
            return 2;
        const std::optional<QString> password = readSecretLine();
        // A missing stdin line counts as a wrong password.
        return password && dm.secrets().verify(*password) ? 0 : 1;
    }
    if (command == u"set-access") {
        if (!args.isEmpty())
            return usage();
        if (!dm.secrets().load())
            return failure(QStringLiteral("chave dos dados ilegível"));
        QString current;
        // Stdin order: the current password is read only when one is set, then the new one. With
        // none set, current stays empty and the first line is the new password.
        if (dm.secrets().hasAccessPassword()) {
            const std::optional<QString> line = readSecretLine();
            if (!line)
                return failure(QStringLiteral("falta a senha atual"));
            current = *line;
        }
        const std::optional<QString> newPassword = readSecretLine();
        if (!newPassword)
            return failure(QStringLiteral("falta a senha nova"));
        QString error;
        if (!dm.secrets().setAccessPassword(current, *newPassword, &error))
            return failure(error);
        return 0;
    }

    // Every command below needs the database open. A failed open reports dm.problem() and exits 1.
    if (!dm.open())
        return openFailure(dm);

    if (command == u"schema") {
        printLine(QStringLiteral("version %1").arg(dm.userVersion()));
        QStringList tables = dm.database().tables();
        // The table names are sorted so the output is the same from run to run.
        tables.sort();
        for (const QString &table : tables)
            printLine(table);
        return 0;
    }
    if (command == u"add-login") {
        if (args.size() != 3)
            return usage(QStringLiteral("add-login needs USER EMAIL NAME"));
        if (!unlockForLogins(dm))
            return failure(QStringLiteral("senha de acesso incorreta"));
        // The login's password is the stdin line after the access password, if one was read. At
        // end of input it is stored as an empty string through value_or.
        const std::optional<QString> password = readSecretLine();
        TLogin login(&dm);
        login.setLogUserName(args[0]);
        login.setPessEmail(args[1]);
        login.setPessNome(args[2]);
        login.setLogSenha(password.value_or(QString()));
        const TBDQueryResponse result = login.logBDAdd();
        // The result's name is printed before checking for failure, so on qbdFail its name still
        // appears on stdout and the database message goes to stderr.
        printLine(queryResponseName(result));
        if (result == qbdFail)
            return failure(lastDatabaseMessage());
        return 0;
    }
    if (command == u"show-login") {
        if (args.size() != 1)
            return usage(QStringLiteral("show-login needs USER"));
        if (!unlockForLogins(dm))
            return failure(QStringLiteral("senha de acesso incorreta"));
        TLogin login(&dm);
        // When the login cannot be populated, nothing goes to stdout, as the usage text promises.
        if (!login.logPopulate(args[0]))
            return failure(lastDatabaseMessage());
        printLine(QStringLiteral("codLogin\t%1").arg(login.logCodInBD()));
        printLine(QStringLiteral("codPessoa\t%1").arg(login.logCodPess()));
        printLine(QStringLiteral("Usuario\t") + login.logUserName());
        printLine(QStringLiteral("Nome\t") + login.pessNome());
        printLine(QStringLiteral("email\t") + login.pessEmail());
        printLine(QStringLiteral("senha\t") + login.logSenha());
        printLine(QStringLiteral("Resumo\t") + flag(login.logResumo()));
        printLine(QStringLiteral("Contas\t") + flag(login.logConta()));
        printLine(QStringLiteral("Privilegio\t") + flag(login.logPrivilegios()));
        printLine(QStringLiteral("Insercao\t") + flag(login.logInsercao()));
        printLine(QStringLiteral("Alteracao\t") + flag(login.logAlteracao()));
        printLine(QStringLiteral("Exclusao\t") + flag(login.logExclusao()));
        return 0;
    }

    TNoteStore store(&dm);
    // A single "now" is used for the whole run, so every note saved or listed is measured from the
    // same instant.
    const QDateTime now = QDateTime::currentDateTime();
    if (command == u"add-note") {
        if (args.isEmpty())
            return usage(QStringLiteral("add-note needs TITLE"));
        TNote note;
        note.titulo = args.takeFirst();
        bool kindGiven = false;
        // Options come in any order. An option that needs a value but is last, such as a trailing
        // "--kind", finds args empty, falls to the last branch and ends in usage.
        while (!args.isEmpty()) {
            const QString arg = args.takeFirst();
            if (arg == u"--kind" && !args.isEmpty()) {
                note.tipo = args.takeFirst();
                kindGiven = true;
            } else if (arg == u"--at" && !args.isEmpty()) {
                const QString text = args.takeFirst();
                // The form with seconds is tried first; "…T08:30" fails it and then parses with
                // the minute form. Only a valid --at turns the rule on.
                QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
                if (!at.isValid())
                    at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm"));
                if (!at.isValid())
                    return usage(QStringLiteral("--at wants yyyy-MM-ddTHH:mm[:ss]: ") + text);
                note.hasRule = true;
                note.rule.start = at;
            } else if (arg == u"--daily") {
                // --daily is stored as a weekly rule whose weekDays has its seven lowest bits set.
                // It only changes the rule's kind and days, so it still needs --at for a start.
                note.rule.kind = TNoteRule::rkWeekly;
                note.rule.weekDays = 0x7f;
            } else {
                return usage(QStringLiteral("unknown argument ") + arg);
            }
        }
        static const QStringList kinds{QStringLiteral("Anotação"), QStringLiteral("A fazer"),
                                       QStringLiteral("Evento"), QStringLiteral("Lembrete")};
        // The kind is required and must match one of these four strings exactly, accents included.
        if (!kindGiven || !kinds.contains(note.tipo))
            return usage(QStringLiteral("--kind is one of Anotação, A fazer, Evento, Lembrete"));
        // This check runs after the loop, so --daily may come before or after --at.
        if (note.rule.kind == TNoteRule::rkWeekly && !note.hasRule)
            return usage(QStringLiteral("--daily needs --at"));
        if (!store.save(note, now))
            return failure(store.error());
        // The printed codNota is read from note after save returns.
        printLine(QString::number(note.codNota));
        return 0;
    }
    if (command == u"add-notes") {
        if (args.isEmpty())
            return usage(QStringLiteral("add-notes needs N"));
        bool ok = false;
        // A non-number such as "abc" leaves ok false and ends in usage.
        const int count = args.takeFirst().toInt(&ok);
        int batch = 1000;
        // --batch is accepted only as exactly the two arguments after N. A value that does not
        // parse gives 0, which the batch <= 0 test then rejects.
        if (args.size() == 2 && args[0] == u"--batch")
            batch = args[1].toInt();
        else if (!args.isEmpty())
            return usage();
        // N may be 0, which builds an empty list and hands it to addMany.
        if (!ok || count < 0 || batch <= 0)
            return usage(QStringLiteral("N and B are positive numbers"));
        QList<TNote> notes;
        notes.reserve(count);
        for (int i = 0; i < count; ++i) {
            TNote note;
            note.titulo = QStringLiteral("Nota de teste %1").arg(i + 1);
            note.texto = QStringLiteral("Texto da nota de teste %1").arg(i + 1);
            note.tipo = QStringLiteral("Lembrete");
            note.hasRule = true;
            // Note i starts 60 * (1 + i % 100000) seconds after now. For example, i = 0 gives 60
            // s, i = 99999 gives 6,000,000 s, and i = 100000 wraps back to 60 s.
            note.rule.start = now.addSecs(60 * (1 + i % 100000));
            notes << note;
        }
        // The callback flushes stdout after each commit line, so progress shows at once even when
        // stdout is a pipe.
        const bool done = store.addMany(
            notes, batch,
            [](qint64 total) {
                printLine(QStringLiteral("committed %1").arg(total));
                std::fflush(stdout);
            },
            now);
        return done ? 0 : failure(store.error());
    }
    if (command == u"notes") {
        TNoteFilter filter;
        // Notes are listed in pages of 1000 at increasing offsets, and a page shorter than 1000
        // ends the loop. A total that is an exact multiple of 1000 costs one extra, empty query.
        for (int offset = 0;; offset += 1000) {
            const QList<TNote> page = store.list(filter, now, 1000, offset);
            for (const TNote &note : page)
                printLine(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                              .arg(note.codNota)
                              .arg(note.tipo, note.titulo, localTime(note.proximo),
                                   localTime(note.avisado)));
            if (page.size() < 1000)
                break;
        }
        return 0;
    }
    return usage(QStringLiteral("unknown command ") + command);
}
