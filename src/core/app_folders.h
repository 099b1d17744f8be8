#pragma once

#include <QString>

// Where the program keeps its files. Computed once at start-up and used by name everywhere.
// Folder paths end with the native separator except DataFolder, PlaylistsFolder,
// DataManagerFolder, DataManagerAppFolder and AppDataFolder, which have none.
struct TAppFolders {
    QString ProgramFolder;        // the executable's folder; read-only assets beside it
    QString SettingsFolder;       // Documents/Norva/Apps/<title>/
    QString DataFolder;           // Documents/Norva/<title>
    QString MusicFolder;          // the user's Music folder/
    QString PlaylistsFolder;      // MusicFolder + "Playlists"
    QString DataManagerFolder;    // per-user data/Rovu Radidid
    QString DataManagerAppFolder; // DataManagerFolder/<executable name without extension>
    QString AppDataFolder;        // per-user data/Norva/<title>
};

// The base locations the folders are built from; tests give their own.
struct TFolderRoots {
    QString documents;
    QString music;
    QString userData; // the per-user data location (no all-users store on Linux)
    QString executable;
};

// The roots of this user and this executable.
TFolderRoots systemFolderRoots();

TAppFolders buildAppFolders(const TFolderRoots &roots, const QString &title);

// Creates every folder that is created at start-up. A folder that cannot be created keeps its
// path; later file operations there fail and are logged by their owners. Returns the paths that
// could not be created.
QStringList createAppFolders(const TAppFolders &folders);

// True when a file can be made in folder: it exists, is a folder and takes writes.
bool canWriteFolder(const QString &folder);

// The folders that keep settings (settings, data, launcher and per-user data) in which nothing
// can be written, without a final separator; one inside a folder already listed is left out.
QStringList unwritableSettingsFolders(const TAppFolders &folders);

// The folders of this run, set once by the start-up.
const TAppFolders &appFolders();
void setAppFolders(const TAppFolders &folders);
