/*
 * Decides what an entry's address may be opened as and returns that decision as a TOpenPlan. The
 * text is first cleaned as a browser would read it. An absolute or Windows path, or a file: URL
 * with an absolute path, becomes an okPath plan, or a launcher plan when it names an existing
 * ".desktop" file. An http, https, ftp or mailto address, or a bare host, becomes okWeb, and
 * anything else is refused with its scheme. Planning only reads the file system; reportRefusal
 * alone logs and shows an alert.
 */
#include "launcher/opening_rules.h"

#include "core/alert.h"
#include "core/log.h"
#include "launcher/link_objects.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// What a browser would read: tabs and line breaks anywhere dropped, controls and blanks around
// trimmed (so "java\tscript:" is still javascript).
QString cleanAddress(const QString &address) {
    // Tabs, CR and LF are dropped wherever they occur, then code units up to 32 are trimmed from
    // both ends: " java\tscript:x " becomes "javascript:x".
    QString out;
    out.reserve(address.size());
    for (const QChar c : address)
        if (c != u'\t' && c != u'\n' && c != u'\r')
            out += c;
    // The two ends close in on each other, so text made only of blanks and controls comes out
    // empty.
    qsizetype from = 0, to = out.size();
    while (from < to && out[from].unicode() <= 32)
        ++from;
    while (to > from && out[to - 1].unicode() <= 32)
        --to;
    return out.mid(from, to - from);
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The scheme before the first ":", lower case; empty when the text has none.
QString schemeOf(const QString &text) {
    if (text.isEmpty() || !isAsciiLetter(text[0]))
        return {};
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u':')
            return text.left(i).toLower();
        if (!isAsciiLetter(c) && !c.isDigit() && c != u'+' && c != u'-' && c != u'.')
            return {};
    }
    return {};
}

TOpenPlan refused(const QString &scheme) {
    TOpenPlan plan;
    plan.kind = okRefused;
    plan.scheme = scheme;
    return plan;
}

TOpenPlan missing(const QString &file) {
    TOpenPlan plan;
    plan.kind = okMissing;
    plan.target = file;
    return plan;
}

TOpenPlan web(const QUrl &url) {
    TOpenPlan plan;
    plan.kind = okWeb;
    // The target is stored in its fully percent-encoded form.
    plan.target = url.toString(QUrl::FullyEncoded);
    return plan;
}

bool isWebScheme(const QString &scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp") || scheme == QLatin1String("mailto");
}

// With a scheme, only the four web schemes pass. mailto must have a path and the others a host, so
// "http:foo", which has no host, is refused as "http".
TOpenPlan planWeb(const QString &text) {
    const QString scheme = schemeOf(text);
    if (!scheme.isEmpty()) {
        if (!isWebScheme(scheme))
            return refused(scheme);
        const QUrl url(text);
        const bool needsHost = scheme != QLatin1String("mailto");
        if (!url.isValid() || (needsHost ? url.host().isEmpty() : url.path().isEmpty()))
            return refused(scheme);
        return web(url);
    }
    // A bare host such as "www.exemplo.com.br"; a path is never taken for one.
    if (text.isEmpty())
        return refused(QString());
    // Text that looks like a path is refused as "file" and is never guessed into a host.
    if (text.startsWith(u'/') || text.startsWith(u'\\') || text.startsWith(u'.') ||
        text.startsWith(u'~'))
        return refused(QStringLiteral("file"));
    const QUrl url = QUrl::fromUserInput(text);
    const QString guessed = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || !isWebScheme(guessed))
        return refused(guessed.isEmpty() ? QStringLiteral("file") : guessed);
    return web(url);
}

bool isWindowsPath(const QString &text) {
    // Only the "X:\" form counts: "C:\Temp" does, and "C:/Temp" and "C:" do not.
    return text.size() >= 3 && isAsciiLetter(text[0]) && text[1] == u':' && text[2] == u'\\';
}

TOpenPlan planPath(const QString &path) {
    // A ".desktop" name becomes a launcher only when it is an existing file; otherwise it is
    // planned as an ordinary path.
    if (path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive) && QFileInfo(path).isFile())
        return planDesktopEntry(path);
    TOpenPlan plan;
    plan.kind = okPath;
    plan.target = path;
    // Windows paths keep their own separators; they only ever fail to open.
    const qsizetype sep = isWindowsPath(path) ? path.lastIndexOf(u'\\') : path.lastIndexOf(u'/');
    // dir is the text before the last separator: "/etc/hosts" gives "/etc" and "C:\x.txt" gives
    // "C:". When the separator is the first character, or there is none, the first character is
    // used, so "/hosts" gives "/".
    plan.dir = sep <= 0 ? path.left(1) : path.left(sep);
    return plan;
}

} // namespace

// The web rule alone applies here, so paths are refused and not opened.
TOpenPlan planWebOpening(const QString &address) {
    return planWeb(cleanAddress(address));
}

TOpenPlan planShortcutOpening(const QString &address) {
    const QString text = cleanAddress(address);
    if (text.startsWith(u'/') || isWindowsPath(text))
        return planPath(text);
    if (schemeOf(text) == QLatin1String("file")) {
        const QUrl url(text);
        const QString local = url.isValid() ? url.toLocalFile() : QString();
        if (local.startsWith(u'/'))
            return planPath(local);
        return refused(QStringLiteral("file"));
    }
    return planWeb(text);
}

TOpenPlan planOpening(const TNewItem &item) {
    // Without file information, the item's URL text is judged by the web rule even when it is not
    // a URL link.
    if (item.isUrl() || !item.fileUtil())
        return planWebOpening(item.url());
    return planShortcutOpening(item.fileUtil()->fullPath());
}

TOpenPlan planDesktopEntry(const QString &file) {
    const auto entry = readDesktopEntry(file);
    // A Link entry's URL passes through the same web rule, so a Link entry can never open what a
    // typed address could not.
    if (entry && entry->type == QLatin1String("Link"))
        return planWebOpening(entry->url);
    if (!entry || entry->type != QLatin1String("Application"))
        return missing(file);
    // Entries that are unreadable, of any other Type, or have a bad Exec line all become okMissing
    // for the file.
    const auto args = desktopExecArguments(*entry, file);
    if (!args)
        return missing(file);
    const QString program = desktopProgram(*entry, *args);
    if (program.isEmpty())
        return missing(file);
    TOpenPlan plan;
    plan.kind = okLauncher;
    // The first split argument is the program as written; the resolved program from desktopProgram
    // replaces it, and the rest are kept.
    plan.arguments = args->mid(1);
    // With Terminal set, the terminal emulator is run with "-e", the resolved program and then the
    // arguments, e.g. target "x-terminal-emulator", arguments ["-e", program, …].
    if (entry->terminal) {
        plan.arguments.prepend(program);
        plan.arguments.prepend(QStringLiteral("-e"));
        plan.target = QStringLiteral("x-terminal-emulator");
    } else {
        plan.target = program;
    }
    // Path is used only when it is an existing folder; otherwise the program starts in the home
    // folder.
    plan.dir =
        !entry->path.isEmpty() && QFileInfo(entry->path).isDir() ? entry->path : QDir::homePath();
    return plan;
}

QString refusalText(const TOpenPlan &plan) {
    // Any kind other than okMissing is reported by its scheme, which is empty for a plan that
    // carries none.
    if (plan.kind == okMissing)
        return QStringLiteral("Programa não encontrado: ") + plan.target;
    return QStringLiteral("Endereço não permitido: ") + plan.scheme;
}

void reportRefusal(const TOpenPlan &plan) {
    // The log and the alert carry the same text, which holds the scheme or the launcher file but
    // not a refused address.
    addLog(QStringLiteral("Launcher - ") + refusalText(plan));
    showAlert(refusalText(plan), talWarning);
}
