/*
 * Opens programs, documents, folders and URLs through the desktop, never through a shell command
 * line. shellRun sorts its target in order: text with a scheme goes to QDesktopServices, an
 * executable file is started detached with its argument list and working folder, and any other
 * existing path is handed to the desktop as a local-file URL. The text overload splits its
 * parameters and calls the list overload. shellOpenItem reads params either as a kind tag or as
 * one argument and picks among these paths. Each failure is reported through reportError, and a
 * folder nothing can open also raises an alert.
 */
#include "widgets/shell_open.h"

#include "core/alert.h"
#include "core/trace_context.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// "https://x", "mailto:a@b"; a Windows drive letter ("C:/x") is a path, not a scheme.
bool hasScheme(const QString &text) {
    // A scheme must be longer than one letter, so "C:/x", which parses with the scheme "c", counts
    // as a path.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

bool openUrl(const QUrl &url) {
    // An invalid URL is reported the same way as one the desktop refused to open.
    if (!url.isValid() || !QDesktopServices::openUrl(url)) {
        reportError(QStringLiteral("Não foi possível abrir %1").arg(url.toDisplayString()));
        return false;
    }
    return true;
}

} // namespace

bool shellRun(QWidget *owner, const QString &file, const QStringList &args, const QString &verb,
              const QString &dir) {
    // owner is accepted for the callers' sake but plays no part in how the target is opened.
    Q_UNUSED(owner);
    // An empty verb is taken as "open"; the comparison ignores case, so "Open" is accepted too.
    if (!verb.isEmpty() && verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
        reportError(QStringLiteral("Verbo não suportado: %1").arg(verb));
        return false;
    }
    if (file.isEmpty())
        return false;
    if (hasScheme(file))
        return openUrl(QUrl(file, QUrl::StrictMode));
    // Native separators are converted first, so "C:\x" and "C:/x" name the same file.
    const QFileInfo info(QDir::fromNativeSeparators(file));
    // Executables are checked before the desktop handler, so a program is started rather than
    // opened as a document. An empty dir passes a null working folder to startDetached, which then
    // uses the current one.
    if (info.isFile() && info.isExecutable()) {
        if (!QProcess::startDetached(info.absoluteFilePath(), args,
                                     dir.isEmpty() ? QString() : QDir::fromNativeSeparators(dir))) {
            reportError(QStringLiteral("Não foi possível executar %1").arg(file));
            return false;
        }
        return true;
    }
    if (!info.exists()) {
        reportError(QStringLiteral("Arquivo não encontrado: %1").arg(file));
        return false;
    }
    // Documents and folders open in the desktop's handler, which takes no arguments.
    if (openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        return true;
    // A folder is what a user expects to open always; with no file manager nothing happens
    // at all, so say so.
    if (info.isDir())
        showAlert(QStringLiteral("Nenhum programa abre pastas neste sistema."), talWarning);
    return false;
}

bool shellRun(QWidget *owner, const QString &file, const QString &params, const QString &verb,
              const QString &dir) {
    return shellRun(owner, file, QProcess::splitCommand(params), verb, dir);
}

bool shellOpenItem(QWidget *owner, const QString &file, const QString &params, const QString &dir) {
    const QString open = QStringLiteral("open");
    // No params: the file is opened alone, without a working folder, whatever dir says.
    if (params.isEmpty())
        return shellRun(owner, file, QStringList(), open, QString());
    // With a working folder only "Folder", in exactly that case, is read as a tag; any other
    // params are passed as one argument with dir as the working folder.
    if (!dir.isEmpty()) {
        if (params == QLatin1String("Folder"))
            return shellRun(owner, file, QStringList(), open, QString());
        return shellRun(owner, file, QStringList{params}, open, dir);
    }
    // Without a working folder tags are compared in upper case, so "www", "Url" and "email" all
    // match.
    const QString kind = params.toUpper();
    if (kind == QLatin1String("WWW") || kind == QLatin1String("URL")) {
        // A bare address such as "www.example.com" is a web address, not a file.
        if (!hasScheme(file) && !QFileInfo::exists(file))
            return openUrl(QUrl::fromUserInput(file));
        return shellRun(owner, file, QStringList(), open, QString());
    }
    if (kind == QLatin1String("EMAIL")) {
        // A bare address such as "a@b" gets the "mailto:" scheme; one that already has a scheme is
        // opened as it stands.
        if (!hasScheme(file))
            return openUrl(QUrl(QStringLiteral("mailto:") + file));
        return shellRun(owner, file, QStringList(), open, QString());
    }
    // An unknown tag is not split: the whole params text becomes a single argument, and no working
    // folder is used.
    return shellRun(owner, file, QStringList{params}, open, QString());
}
