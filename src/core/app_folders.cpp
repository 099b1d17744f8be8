#include "core/app_folders.h"

#include "core/util_paths.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

namespace {
QString Join(const QString &base, const QString &rest) {
    return QDir::toNativeSeparators(QDir(base).filePath(rest));
}

QString WithSeparator(const QString &path) {
    return IncludeTrailing(QDir::toNativeSeparators(QDir::cleanPath(path)));
}

TAppFolders &Current() {
    static TAppFolders folders;
    return folders;
}
} // namespace

TFolderRoots SystemFolderRoots() {
    TFolderRoots roots;
    roots.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    roots.music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    roots.userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    roots.executable = QCoreApplication::applicationFilePath();
    return roots;
}

TAppFolders BuildAppFolders(const TFolderRoots &roots, const QString &title) {
    TAppFolders f;
    const QFileInfo exe(roots.executable);
    f.ProgramFolder = WithSeparator(exe.absolutePath());
    f.SettingsFolder = WithSeparator(Join(roots.documents, QStringLiteral("Norva/Apps/") + title));
    f.DataFolder = Join(roots.documents, QStringLiteral("Norva/") + title);
    f.MusicFolder = WithSeparator(roots.music);
    f.PlaylistsFolder = f.MusicFolder + QStringLiteral("Playlists");
    f.DataManagerFolder = Join(roots.userData, QStringLiteral("Rovu Radidid"));
    f.DataManagerAppFolder = Join(f.DataManagerFolder, exe.completeBaseName());
    f.AppDataFolder = Join(roots.userData, QStringLiteral("Norva/") + title);
    return f;
}

QStringList CreateAppFolders(const TAppFolders &folders) {
    QStringList failed;
    for (const QString &folder :
         {folders.SettingsFolder, folders.DataFolder, folders.MusicFolder,
          folders.PlaylistsFolder, folders.DataManagerFolder, folders.DataManagerAppFolder,
          folders.AppDataFolder}) {
        if (!ForceFolders(folder))
            failed << folder;
    }
    return failed;
}

bool CanWriteFolder(const QString &folder) {
    if (folder.isEmpty())
        return false;
    // The way every save starts: a new file beside the target. Root passes permission checks,
    // so only a real file tells a read-only file system apart.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".norva-gravacao-XXXXXX")));
    return probe.open();
}

QStringList UnwritableSettingsFolders(const TAppFolders &folders) {
    QStringList unwritable;
    for (const QString &folder :
         {folders.SettingsFolder, folders.DataFolder, folders.DataManagerFolder,
          folders.DataManagerAppFolder, folders.AppDataFolder}) {
        const QString clean = QDir::toNativeSeparators(QDir::cleanPath(folder));
        const bool inListed =
            std::any_of(unwritable.cbegin(), unwritable.cend(),
                        [&](const QString &u) { return clean.startsWith(IncludeTrailing(u)); });
        if (!inListed && !CanWriteFolder(folder))
            unwritable << clean;
    }
    return unwritable;
}

const TAppFolders &AppFolders() { return Current(); }
void SetAppFolders(const TAppFolders &folders) { Current() = folders; }
