/*
 * Derives the program's folder paths from base roots and a title, creates them, and finds which of
 * them refuse writes. buildAppFolders works only on the roots it is given, so it needs no real
 * system, and setAppFolders stores the result for appFolders to hand out.
 */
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
QString join(const QString &base, const QString &rest) {
    // Joins without a trailing separator, as "/home/u/Documents" and "Norva/X" give
    // "/home/u/Documents/Norva/X".
    return QDir::toNativeSeparators(QDir(base).filePath(rest));
}

QString withSeparator(const QString &path) {
    // cleanPath first drops a trailing slash and doubled separators, then a single separator is
    // added back.
    return includeTrailing(QDir::toNativeSeparators(QDir::cleanPath(path)));
}

TAppFolders &current() {
    static TAppFolders folders;
    return folders;
}
} // namespace

TFolderRoots systemFolderRoots() {
    TFolderRoots roots;
    roots.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    roots.music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    roots.userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    roots.executable = QCoreApplication::applicationFilePath();
    return roots;
}

TAppFolders buildAppFolders(const TFolderRoots &roots, const QString &title) {
    TAppFolders f;
    const QFileInfo exe(roots.executable);
    f.ProgramFolder = withSeparator(exe.absolutePath());
    f.SettingsFolder = withSeparator(join(roots.documents, QStringLiteral("Norva/Apps/") + title));
    f.DataFolder = join(roots.documents, QStringLiteral("Norva/") + title);
    f.MusicFolder = withSeparator(roots.music);
    // MusicFolder already ends with a separator, so plain concatenation is enough.
    f.PlaylistsFolder = f.MusicFolder + QStringLiteral("Playlists");
    f.DataManagerFolder = join(roots.userData, QStringLiteral("Rovu Radidid"));
    // completeBaseName drops only the last suffix, so "app.tool.exe" gives "app.tool".
    f.DataManagerAppFolder = join(f.DataManagerFolder, exe.completeBaseName());
    f.AppDataFolder = join(roots.userData, QStringLiteral("Norva/") + title);
    return f;
}

QStringList createAppFolders(const TAppFolders &folders) {
    QStringList failed;
    // ProgramFolder is not among the created folders.
    for (const QString &folder :
         {folders.SettingsFolder, folders.DataFolder, folders.MusicFolder, folders.PlaylistsFolder,
          folders.DataManagerFolder, folders.DataManagerAppFolder, folders.AppDataFolder}) {
        if (!forceFolders(folder))
            failed << folder;
    }
    return failed;
}

bool canWriteFolder(const QString &folder) {
    if (folder.isEmpty())
        return false;
    // The way every save starts: a new file beside the target. Root passes permission checks,
    // so only a real file tells a read-only file system apart.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".norva-gravacao-XXXXXX")));
    // The probe file is removed when it goes out of scope; a missing folder also makes open fail.
    return probe.open();
}

QStringList unwritableSettingsFolders(const TAppFolders &folders) {
    QStringList unwritable;
    // MusicFolder and PlaylistsFolder are not checked.
    for (const QString &folder :
         {folders.SettingsFolder, folders.DataFolder, folders.DataManagerFolder,
          folders.DataManagerAppFolder, folders.AppDataFolder}) {
        const QString clean = QDir::toNativeSeparators(QDir::cleanPath(folder));
        // The prefix test includes a trailing separator, so a listed "/a/b" hides "/a/b/c" but not
        // "/a/bc"; for example, an unwritable DataManagerFolder hides DataManagerAppFolder.
        const bool inListed =
            std::any_of(unwritable.cbegin(), unwritable.cend(),
                        [&](const QString &u) { return clean.startsWith(includeTrailing(u)); });
        if (!inListed && !canWriteFolder(folder))
            unwritable << clean;
    }
    return unwritable;
}

const TAppFolders &appFolders() {
    return current();
}
void setAppFolders(const TAppFolders &folders) {
    current() = folders;
}
