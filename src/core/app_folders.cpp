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
QString Join(const QString &aBase, const QString &aRest) {
    return QDir::toNativeSeparators(QDir(aBase).filePath(aRest));
}

QString WithSeparator(const QString &aPath) {
    return IncludeTrailing(QDir::toNativeSeparators(QDir::cleanPath(aPath)));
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

TAppFolders BuildAppFolders(const TFolderRoots &aRoots, const QString &aTitle) {
    TAppFolders f;
    const QFileInfo exe(aRoots.executable);
    f.ProgramFolder = WithSeparator(exe.absolutePath());
    f.SettingsFolder = WithSeparator(Join(aRoots.documents, QStringLiteral("Norva/Apps/") + aTitle));
    f.DataFolder = Join(aRoots.documents, QStringLiteral("Norva/") + aTitle);
    f.MusicFolder = WithSeparator(aRoots.music);
    f.PlaylistsFolder = f.MusicFolder + QStringLiteral("Playlists");
    f.DataManagerFolder = Join(aRoots.userData, QStringLiteral("Rovu Radidid"));
    f.DataManagerAppFolder = Join(f.DataManagerFolder, exe.completeBaseName());
    f.AppDataFolder = Join(aRoots.userData, QStringLiteral("Norva/") + aTitle);
    return f;
}

QStringList CreateAppFolders(const TAppFolders &aFolders) {
    QStringList failed;
    for (const QString &folder :
         {aFolders.SettingsFolder, aFolders.DataFolder, aFolders.MusicFolder,
          aFolders.PlaylistsFolder, aFolders.DataManagerFolder, aFolders.DataManagerAppFolder,
          aFolders.AppDataFolder}) {
        if (!ForceFolders(folder))
            failed << folder;
    }
    return failed;
}

bool CanWriteFolder(const QString &aFolder) {
    if (aFolder.isEmpty())
        return false;
    // The way every save starts: a new file beside the target. Root passes permission checks,
    // so only a real file tells a read-only file system apart.
    QTemporaryFile probe(QDir(aFolder).filePath(QStringLiteral(".norva-gravacao-XXXXXX")));
    return probe.open();
}

QStringList UnwritableSettingsFolders(const TAppFolders &aFolders) {
    QStringList unwritable;
    for (const QString &folder :
         {aFolders.SettingsFolder, aFolders.DataFolder, aFolders.DataManagerFolder,
          aFolders.DataManagerAppFolder, aFolders.AppDataFolder}) {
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
void SetAppFolders(const TAppFolders &aFolders) { Current() = aFolders; }
