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
bool HasScheme(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

bool OpenUrl(const QUrl &url) {
    if (!url.isValid() || !QDesktopServices::openUrl(url)) {
        ReportError(QStringLiteral("Não foi possível abrir %1").arg(url.toDisplayString()));
        return false;
    }
    return true;
}

} // namespace

bool ShellRun(QWidget *owner, const QString &file, const QStringList &args,
              const QString &verb, const QString &dir) {
    Q_UNUSED(owner);
    if (!verb.isEmpty() && verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
        ReportError(QStringLiteral("Verbo não suportado: %1").arg(verb));
        return false;
    }
    if (file.isEmpty())
        return false;
    if (HasScheme(file))
        return OpenUrl(QUrl(file, QUrl::StrictMode));
    const QFileInfo info(QDir::fromNativeSeparators(file));
    if (info.isFile() && info.isExecutable()) {
        if (!QProcess::startDetached(info.absoluteFilePath(), args,
                                     dir.isEmpty() ? QString() : QDir::fromNativeSeparators(dir))) {
            ReportError(QStringLiteral("Não foi possível executar %1").arg(file));
            return false;
        }
        return true;
    }
    if (!info.exists()) {
        ReportError(QStringLiteral("Arquivo não encontrado: %1").arg(file));
        return false;
    }
    // Documents and folders open in the desktop's handler, which takes no arguments.
    if (OpenUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) return true;
    // A folder is what a user expects to open always; with no file manager nothing happens
    // at all, so say so.
    if (info.isDir())
        ShowAlert(QStringLiteral("Nenhum programa abre pastas neste sistema."), talWarning);
    return false;
}

bool ShellRun(QWidget *owner, const QString &file, const QString &params, const QString &verb,
              const QString &dir) {
    return ShellRun(owner, file, QProcess::splitCommand(params), verb, dir);
}

bool ShellOpenItem(QWidget *owner, const QString &file, const QString &params,
                   const QString &dir) {
    const QString open = QStringLiteral("open");
    if (params.isEmpty())
        return ShellRun(owner, file, QStringList(), open, QString());
    if (!dir.isEmpty()) {
        if (params == QLatin1String("Folder"))
            return ShellRun(owner, file, QStringList(), open, QString());
        return ShellRun(owner, file, QStringList{params}, open, dir);
    }
    const QString kind = params.toUpper();
    if (kind == QLatin1String("WWW") || kind == QLatin1String("URL")) {
        // A bare address such as "www.example.com" is a web address, not a file.
        if (!HasScheme(file) && !QFileInfo::exists(file))
            return OpenUrl(QUrl::fromUserInput(file));
        return ShellRun(owner, file, QStringList(), open, QString());
    }
    if (kind == QLatin1String("EMAIL")) {
        if (!HasScheme(file))
            return OpenUrl(QUrl(QStringLiteral("mailto:") + file));
        return ShellRun(owner, file, QStringList(), open, QString());
    }
    return ShellRun(owner, file, QStringList{params}, open, QString());
}
