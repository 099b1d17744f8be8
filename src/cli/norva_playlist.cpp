// norva-playlist: lists, checks, edits, converts and shuffles playlist files (M3U, PLS, RMP, WPL)
// from the command line.

#include "media/my_sort.h"
#include "media/player_core.h"
#include "media/playlist_common.h"
#include "media/playlist_manager.h"
#include "media/vlc_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <optional>

namespace {

// Runs a command-line tool for playlists, where main picks one handler per subcommand and turns
// its return value into the exit code. Each handler resolves paths against the current folder,
// checks the playlist through refuse or its own checks, opens it with TKPLUManager and reports a
// read error before touching the items. list, info, check and shuffle only print, while add, del
// and convert write through the manager's save calls. play flattens its arguments into one item
// list, may pre-shuffle it, and drives TPlayerCore over a TVlcPlayer inside the Qt event loop
// until playback ends.
const char kUsage[] =
    "usage:\n"
    "  norva-playlist list FILE            print the items, one per line\n"
    "  norva-playlist info FILE            print the type, the item count, the generator and\n"
    "                                      the kind (Audio, Video or Desconhecido)\n"
    "  norva-playlist convert IN OUT       write the items of IN to OUT, in OUT's format\n"
    "  norva-playlist add FILE PATH...     add each PATH and save (a missing FILE is created)\n"
    "  norva-playlist del FILE PATH...     remove each PATH and save\n"
    "  norva-playlist check FILE           print the items whose file is missing\n"
    "                                      (exit 1 when there is one)\n"
    "  norva-playlist shuffle FILE [--count N] [--seed S] [--percent P] [--allow-repeat]\n"
    "                                      print N shuffled draws (default: the item count)\n"
    "  norva-playlist play [--aout=MODULE] [--repeat] [--shuffle] FILE...\n"
    "                                      play media files and playlists in order, without a\n"
    "                                      window (MODULE: a libVLC audio output, e.g. pulse,\n"
    "                                      alsa, adummy); prints \"tocando: \", \"fim: \" with "
    "the\n"
    "                                      length, or \"erro: \" for each file\n"
    "  norva-playlist --help | --version\n"
    "FILE, IN and OUT end in .m3u, .pls, .rmp or .wpl (any case); relative PATHs are taken\n"
    "from the current folder.\n"
    "Exit: 0 done; 1 a file could not be read or written (add, del, list, info, check);\n"
    "2 usage error, missing FILE or IN, unknown type, or convert could not write OUT.\n"
    "play: 0 every file played to its end; 1 a file could not be played.\n";

// Writes the bytes as they are, with no newline added; both print helpers build UTF-8 text and go
// through here, so stdout and stderr get the same encoding.
void writeOut(const QByteArray &bytes, FILE *to = stdout) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

void printLine(const QString &text) {
    writeOut((text + u'\n').toUtf8());
}

void printError(const QString &text) {
    writeOut((text + u'\n').toUtf8(), stderr);
}

// Returns 2 so that a handler can end with `return usage();` and give the usage-error exit code.
int usage() {
    writeOut(kUsage, stderr);
    return 2;
}

// Resolves against the current folder, then cleanPath drops "." and ".." segments: "../a/./b.m3u"
// run from /home/x gives /home/a/b.m3u.
QString absolute(const QString &path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The manager of an existing playlist of a known type; nothing when there is none (exit 2).
std::optional<int> refuse(const QString &file) {
    // Returns the exit code to stop with, or nullopt when the caller may go on; the path must be a
    // regular file and of a known playlist type.
    if (!QFileInfo(file).isFile()) {
        printError(QStringLiteral("arquivo não encontrado: %1").arg(file));
        return 2;
    }
    // The unknown-type text is taken from TPlayListSaveResult, so it matches what a failed save
    // would print.
    if (playListTypeOf(file) == ftDesconhecido) {
        printError(TPlayListSaveResult{TPlayListSaveOutcome::InvalidType, QString()}.message());
        return 2;
    }
    return std::nullopt;
}

// Reports a read error of an opened playlist (exit 1).
bool readFailed(const TKPLUManager &manager) {
    // An empty readError means the read succeeded.
    if (manager.readError().isEmpty())
        return false;
    printError(QStringLiteral("Erro: ") + manager.readError());
    return true;
}

int list(const QString &fileArg) {
    const QString file = absolute(fileArg);
    if (const auto code = refuse(file))
        return *code;
    // readError is checked straight after construction, so once it is empty the items can be read
    // from temp().
    const TKPLUManager manager(file);
    if (readFailed(manager))
        return 1;
    for (const QString &item : manager.temp())
        printLine(item);
    return 0;
}

// plfNone breaks out to the shared fallback, which also covers any value outside the listed cases.
QString kindText(TPlayListFor kind) {
    switch (kind) {
    case plfAudio:
        return QStringLiteral("Audio");
    case plfVideo:
        return QStringLiteral("Video");
    case plfNone:
        break;
    }
    return QStringLiteral("Desconhecido");
}

int info(const QString &fileArg) {
    const QString file = absolute(fileArg);
    if (const auto code = refuse(file))
        return *code;
    const TKPLUManager manager(file);
    if (readFailed(manager))
        return 1;
    // Prints exactly four lines in this fixed order: type, item count, generator, kind.
    printLine(manager.typeS());
    printLine(QString::number(manager.temp().size()));
    printLine(manager.generator());
    printLine(kindText(manager.playListFor()));
    return 0;
}

int convert(const QString &in, const QString &out) {
    const QString file = absolute(in);
    if (const auto code = refuse(file))
        return *code;
    TKPLUManager manager(file);
    // A read failure here exits 2, as the usage text states for convert, while the other commands
    // use 1.
    if (readFailed(manager))
        return 2;
    const TPlayListSaveResult result = manager.saveTo(absolute(out));
    if (!result.written()) {
        printError(result.message());
        return 2;
    }
    return 0;
}

// A Windows path or a URL is an item as written; a local path is made absolute.
QString itemOf(const QString &path) {
    // A Windows absolute path or a path with a URL scheme is kept verbatim, while "a.mp3" run from
    // /home/u becomes "/home/u/a.mp3".
    if (playlist_text::isWindowsAbsolute(path) || playlist_text::hasUrlScheme(path))
        return path;
    return absolute(path);
}

// args[0] is the playlist and the rest are item paths. The type is checked first even when the
// file is missing, so add can create a new playlist only under a known type.
int edit(const QStringList &args, bool add) {
    const QString file = absolute(args[0]);
    if (playListTypeOf(file) == ftDesconhecido) {
        printError(TPlayListSaveResult{TPlayListSaveOutcome::InvalidType, QString()}.message());
        return 2;
    }
    // Only del needs an existing file; for add a missing FILE passes and is created by save, per
    // the usage text.
    if (!add && !QFileInfo(file).isFile()) {
        printError(QStringLiteral("arquivo não encontrado: %1").arg(file));
        return 2;
    }
    TKPLUManager manager(file);
    if (readFailed(manager))
        return 1;
    // Both add and del pass each PATH through itemOf, so a relative PATH given to del takes the
    // same absolute form that add gave it.
    for (const QString &path : args.mid(1)) {
        if (add)
            manager.itemAdd(itemOf(path));
        else
            manager.itemDel(itemOf(path));
    }
    // The manager is saved once, after every PATH has been applied.
    const TPlayListSaveResult result = manager.save();
    if (!result.written()) {
        printError(result.message());
        return 1;
    }
    return 0;
}

int check(const QString &fileArg) {
    const QString file = absolute(fileArg);
    if (const auto code = refuse(file))
        return *code;
    const TKPLUManager manager(file);
    if (readFailed(manager))
        return 1;
    bool missing = false;
    for (const QString &item : manager.temp()) {
        // Items with a URL scheme are never checked. A local item counts as present only if it is
        // a regular file, so a folder is reported as missing.
        if (playlist_text::hasUrlScheme(item) || QFileInfo(item).isFile())
            continue;
        printLine(item);
        missing = true;
    }
    return missing ? 1 : 0;
}

// args is taken by value because FILE and the options are consumed with takeFirst.
int shuffle(QStringList args) {
    const QString file = absolute(args.takeFirst());
    std::optional<qint64> count;
    std::optional<std::uint32_t> seed;
    int percent = 70;
    bool allowRepeat = false;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == u"--allow-repeat") {
            allowRepeat = true;
            continue;
        }
        // Every option other than --allow-repeat needs a value, so a trailing "--count" leads to
        // usage and exit 2.
        if (args.isEmpty())
            return usage();
        const QString value = args.takeFirst();
        bool ok = false;
        // An unrecognised option leaves ok false and is reported as a bad value: "--foo 3" prints
        // "valor inválido para --foo: 3" and exits 2.
        if (option == u"--count") {
            count = value.toLongLong(&ok);
            // A negative count is refused, while 0 is accepted and prints nothing.
            ok = ok && *count >= 0;
        } else if (option == u"--seed") {
            seed = value.toUInt(&ok);
        } else if (option == u"--percent") {
            percent = value.toInt(&ok);
            ok = ok && percent >= 0 && percent <= 100;
        }
        if (!ok) {
            printError(QStringLiteral("valor inválido para %1: %2").arg(option, value));
            return usage();
        }
    }
    // Options are parsed before the file is checked, so a bad option exits 2 even when FILE is
    // also missing.
    if (const auto code = refuse(file))
        return *code;
    const TKPLUManager manager(file);
    if (readFailed(manager))
        return 1;
    // An empty playlist prints nothing and exits 0 before TMySort is given any list.
    if (manager.temp().isEmpty())
        return 0;
    TMySort sort = seed ? TMySort(*seed) : TMySort();
    sort.setPercent(percent);
    sort.setAllowRepeat(allowRepeat);
    sort.setList(manager.temp());
    // Without --count the number of draws equals the item count: 5 items give 5 lines, and
    // "--count 12" gives 12.
    const qint64 n = count.value_or(manager.temp().size());
    for (qint64 i = 0; i < n; ++i)
        printLine(sort.sorteie());
    return 0;
}

QString hms(qint64 ms) {
    // Negative lengths clamp to 0 and milliseconds are truncated: 3725999 ms gives 3725 s, which
    // prints "01:02:05". Hours do not wrap, and 2 is only the minimum width.
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int play(const QStringList &args) {
    // Each line as it happens: a caller reads them while the files play.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TPlayerOptions options;
    // Both flags start false, so only --shuffle and --repeat turn them on.
    options.random = false;
    options.playAll = false;
    QString aout;
    QStringList items;
    for (const QString &arg : args) {
        if (arg == u"--repeat") {
            options.playAll = true;
        } else if (arg == u"--shuffle") {
            options.random = true;
        } else if (arg.startsWith(u"--aout=")) {
            // mid(7) strips the seven characters of "--aout="; an empty value leaves aout empty.
            aout = arg.mid(7);
        } else if (arg.startsWith(u"--")) {
            printError(QStringLiteral("opção desconhecida: %1").arg(arg));
            return usage();
        } else if (playListTypeOf(arg) != ftDesconhecido) {
            // A playlist gives its items; a missing or unreadable one is an error of its own.
            const QString file = absolute(arg);
            if (!QFileInfo(file).isFile()) {
                printError(QStringLiteral("arquivo não encontrado: %1").arg(file));
                return 2;
            }
            const TKPLUManager manager(file);
            if (readFailed(manager))
                return 1;
            for (const QString &item : manager.temp())
                items.append(itemOf(item));
        } else {
            // A plain file is made absolute without an existence check; a missing one is reported
            // later through the failed signal.
            items.append(absolute(arg));
        }
    }
    // Only flags, or playlists with no items, leave nothing to play, which is a usage error (exit
    // 2).
    if (items.isEmpty())
        return usage();
    // Shuffle draws only while repeating; a shuffled pass without repeat plays each file once
    // in a random order.
    if (options.random && !options.playAll) {
        // setPercent(100) is set before drawing. Row indices are then drawn with sorteie(false),
        // repeats are skipped through taken, and the loop stops once every row is taken or a
        // negative row comes back.
        TMySort sort;
        sort.setPercent(100);
        sort.setList(items);
        QStringList order;
        QSet<int> taken;
        while (order.size() < items.size()) {
            const int row = sort.sorteie(false);
            if (row < 0)
                break;
            if (!taken.contains(row)) {
                taken.insert(row);
                order.append(items[row]);
            }
            if (taken.size() == items.size())
                break;
        }
        // Any row never drawn is appended in its original order, so each item appears exactly once
        // even when drawing stopped early.
        for (int row = 0; row < items.size(); ++row)
            if (!taken.contains(row))
                order.append(items[row]);
        items = order;
        // random is cleared so the core plays the already shuffled list in order.
        options.random = false;
    }

    TVlcPlayer engine;
    // The core receives a factory that returns the local engine. The engine is declared first, so
    // it is destroyed after the core.
    TPlayerCore core([&engine] { return &engine; });
    core.setOptions(options);
    // The current engine options are read back and only the output module and the no-video setting
    // are changed, so the other fields keep their values.
    TEngineOptions engineOptions = core.engineOptions();
    engineOptions.audioOutput = aout;
    engineOptions.video = false;
    core.setEngineOptions(engineOptions);
    // Every item, whatever its kind, is loaded into the Audio list, and that list is made active.
    core.fillList(TMediaKind::Audio, items);
    core.setActiveKind(TMediaKind::Audio);
    bool failedAny = false;
    QObject::connect(&core, &TPlayerCore::started,
                     [](const QString &path) { printLine(QStringLiteral("tocando: ") + path); });
    QObject::connect(&core, &TPlayerCore::ended, [](const QString &path, qint64 length) {
        printLine(QStringLiteral("fim: ") + path + u' ' + hms(length));
    });
    // failedAny is captured by reference and outlives the connection, because exec returns before
    // play does.
    QObject::connect(&core, &TPlayerCore::failed,
                     [&failedAny](const QString &path, const QString &error) {
                         failedAny = true;
                         printLine(QStringLiteral("erro: ") + path);
                         if (!error.isEmpty())
                             printError(error);
                     });
    // With a queued connection, quit is posted to the event loop. An end signalled before exec
    // starts is still acted on once the loop runs.
    QObject::connect(&core, &TPlayerCore::playbackEnded, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    // All signal handlers are connected before the first row starts, so the first "tocando:" line
    // is not missed.
    core.playRow(TMediaKind::Audio, 0);
    QCoreApplication::exec();
    return failedAny ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    // "-h" is accepted as well as "--help", and help goes to stdout with exit 0, unlike usage
    // errors.
    if (command == u"--help" || command == u"-h") {
        writeOut(kUsage);
        return 0;
    }
    if (command == u"--version") {
        printLine(QStringLiteral("norva-playlist " NORVA_VERSION));
        return 0;
    }
    // Each subcommand needs an exact number of operands: "list a b" falls through to usage and
    // exits 2.
    if (command == u"list" && args.size() == 1)
        return list(args[0]);
    if (command == u"info" && args.size() == 1)
        return info(args[0]);
    if (command == u"convert" && args.size() == 2)
        return convert(args[0], args[1]);
    if ((command == u"add" || command == u"del") && args.size() >= 2)
        return edit(args, command == u"add");
    if (command == u"check" && args.size() == 1)
        return check(args[0]);
    if (command == u"play" && !args.isEmpty())
        return play(args);
    if (command == u"shuffle" && !args.isEmpty())
        return shuffle(args);
    return usage();
}
