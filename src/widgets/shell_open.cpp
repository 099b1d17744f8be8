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
bool HasScheme(const QString &aText) {
    const QUrl url(aText, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

bool OpenUrl(const QUrl &aUrl) {
    if (!aUrl.isValid() || !QDesktopServices::openUrl(aUrl)) {
        ReportError(QStringLiteral("Não foi possível abrir %1").arg(aUrl.toDisplayString()));
        return false;
    }
    return true;
}

} // namespace

bool ShellRun(QWidget *aOwner, const QString &aFile, const QStringList &aArgs,
              const QString &aVerb, const QString &aDir) {
    Q_UNUSED(aOwner);
    if (!aVerb.isEmpty() && aVerb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
        ReportError(QStringLiteral("Verbo não suportado: %1").arg(aVerb));
        return false;
    }
    if (aFile.isEmpty())
        return false;
    if (HasScheme(aFile))
        return OpenUrl(QUrl(aFile, QUrl::StrictMode));
    const QFileInfo info(QDir::fromNativeSeparators(aFile));
    if (info.isFile() && info.isExecutable()) {
        if (!QProcess::startDetached(info.absoluteFilePath(), aArgs,
                                     aDir.isEmpty() ? QString() : QDir::fromNativeSeparators(aDir))) {
            ReportError(QStringLiteral("Não foi possível executar %1").arg(aFile));
            return false;
        }
        return true;
    }
    if (!info.exists()) {
        ReportError(QStringLiteral("Arquivo não encontrado: %1").arg(aFile));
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

bool ShellRun(QWidget *aOwner, const QString &aFile, const QString &aParams, const QString &aVerb,
              const QString &aDir) {
    return ShellRun(aOwner, aFile, QProcess::splitCommand(aParams), aVerb, aDir);
}

bool ShellOpenItem(QWidget *aOwner, const QString &aFile, const QString &aParams,
                   const QString &aDir) {
    const QString open = QStringLiteral("open");
    if (aParams.isEmpty())
        return ShellRun(aOwner, aFile, QStringList(), open, QString());
    if (!aDir.isEmpty()) {
        if (aParams == QLatin1String("Folder"))
            return ShellRun(aOwner, aFile, QStringList(), open, QString());
        return ShellRun(aOwner, aFile, QStringList{aParams}, open, aDir);
    }
    const QString kind = aParams.toUpper();
    if (kind == QLatin1String("WWW") || kind == QLatin1String("URL")) {
        // A bare address such as "www.example.com" is a web address, not a file.
        if (!HasScheme(aFile) && !QFileInfo::exists(aFile))
            return OpenUrl(QUrl::fromUserInput(aFile));
        return ShellRun(aOwner, aFile, QStringList(), open, QString());
    }
    if (kind == QLatin1String("EMAIL")) {
        if (!HasScheme(aFile))
            return OpenUrl(QUrl(QStringLiteral("mailto:") + aFile));
        return ShellRun(aOwner, aFile, QStringList(), open, QString());
    }
    return ShellRun(aOwner, aFile, QStringList{aParams}, open, QString());
}
