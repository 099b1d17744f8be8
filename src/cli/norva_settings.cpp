// norva-settings: reads and writes the program's settings documents from the command line.

#include "core/settings_document.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Exit codes: 0 success, 1 a command that failed on FILE, 2 a malformed command line; --help
// prints this to stdout, usage() to stderr.
const char kUsage[] =
    "usage:\n"
    "  norva-settings render FILE                                 print the document as saved\n"
    "  norva-settings get FILE SECTION HEADER KEY                 print a value (exit 1: absent)\n"
    "  norva-settings set FILE SECTION HEADER KEY TYPE VALUE      write a key and save\n"
    "                 TYPE: Integer, String, Boolean, Float\n"
    "                 (exit 1: not saved, FILE left unchanged)\n"
    "  norva-settings check FILE                                  list keys the reader skipped\n"
    "                                                             (exit 1 when there were any)\n"
    "  norva-settings --help | --version\n"
    "HEADER \"None\" addresses keys that stand directly in the section.\n"
    "A FILE that cannot be read, or holds no document, is never changed: exit 1.\n";

// Callers return this result directly, so every malformed command line ends with exit 2.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

void writeOut(const QByteArray &bytes) {
    // Bytes go out unconverted, so render's output keeps the document's own encoding.
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
}

void printLine(const QString &text) {
    writeOut((text + u'\n').toUtf8());
}

void printError(const QString &text) {
    // qPrintable converts to the local 8-bit encoding, unlike printLine, which writes UTF-8.
    std::fputs(qPrintable(text + u'\n'), stderr);
}

// A damaged file is left where it is: a tool run from a script does not move the user's files.
std::unique_ptr<TIniManager> open(const QString &file) {
    // completeBaseName keeps all but the last suffix: "a.b.ini" gives base "a.b" and extension
    // ".ini"; a FILE without a suffix passes an empty extension, not ".".
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    auto doc = std::make_unique<TIniManager>(info.absolutePath(), info.completeBaseName(),
                                             suffix.isEmpty() ? QString() : u'.' + suffix,
                                             TDamagedFile::Leave);
    // The document is returned even when loading failed; each command checks mayWrite() and exits
    // 1.
    if (doc->loadState() == lsUnreadable)
        printError(QStringLiteral("cannot read %1 (%2)").arg(file, doc->loadError()));
    else if (doc->loadState() == lsDamaged)
        printError(QStringLiteral("%1 holds no settings document").arg(file));
    return doc;
}

int render(const QString &file) {
    auto doc = open(file);
    if (!doc->mayWrite())
        return 1;
    doc->getBody(doc->desc(), toNone, toNone);
    TTextEncoding encoding = doc->encoding();
    // Encoded in the document's own encoding, not UTF-8, to match "print the document as saved".
    writeOut(encodeText(doc->text(), encoding));
    return 0;
}

int get(const QStringList &a) {
    auto doc = open(a[0]);
    // The arguments are FILE SECTION HEADER KEY, while readKey takes key before header; presence
    // is tested first so that an absent key exits 1 instead of printing the default.
    if (!doc->mayWrite() || !doc->getSection(a[1]) || !doc->section()->readKey(a[3], a[2]))
        return 1;
    const TIniKey key = doc->readKey(a[1], a[3], a[2], QString(), ktString);
    // A multi-valued key prints one item per line.
    if (key.type() == ktMult) {
        for (const QString &item : key.valueMult())
            printLine(item);
    } else {
        printLine(key.asString());
    }
    return 0;
}

int set(const QStringList &a) {
    // TYPE and VALUE are checked before FILE is opened, so a bad one exits 2 without reading or
    // touching the file.
    const TKeyType type = typeOfWord(a[4]);
    if (type == ktUnknow || type == ktMult) {
        printError(QStringLiteral("unknown TYPE '%1'").arg(a[4]));
        return usage();
    }
    TKeyValue value;
    try {
        // A VALUE that does not convert to TYPE throws, and the exception text is shown.
        value = convertValueText(a[5], type);
    } catch (const std::exception &e) {
        printError(QStringLiteral("VALUE does not convert to %1: %2")
                       .arg(typeWord(type), QString::fromUtf8(e.what())));
        return 2;
    }
    auto doc = open(a[0]);
    if (!doc->mayWrite())
        return 1;
    // Arguments go in the order section, key, value, type, header.
    doc->writeKey(a[1], a[3], value, type, a[2]);
    if (!doc->save(doc->desc())) {
        printError(
            QStringLiteral("could not save %1; it was left unchanged").arg(doc->fullFileName()));
        return 1;
    }
    return 0;
}

int check(const QString &file) {
    auto doc = open(file);
    if (!doc->mayWrite())
        return 1;
    for (const TSkippedKey &s : doc->skipped())
        printLine(QStringLiteral("line %1: section \"%2\" header \"%3\" key \"%4\": %5")
                      .arg(s.line)
                      .arg(s.section, s.header, s.key, s.reason));
    // Exit 1 when the reader skipped anything, 0 otherwise.
    return doc->skipped().isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Help and version count only when alone; "--help x" falls through to usage and exit 2.
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) {
        writeOut(kUsage);
        return 0;
    }
    if (args.size() == 1 && args[0] == u"--version") {
        printLine(QStringLiteral("norva-settings " NORVA_VERSION));
        return 0;
    }
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    // Each command needs its exact argument count; any other count gives usage and exit 2.
    if (command == u"render" && args.size() == 1)
        return render(args[0]);
    if (command == u"get" && args.size() == 4)
        return get(args);
    if (command == u"set" && args.size() == 6)
        return set(args);
    if (command == u"check" && args.size() == 1)
        return check(args[0]);
    return usage();
}
