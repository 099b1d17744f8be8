#pragma once

#include "core/util_paths.h" // FileNamePart, FolderPart

#include "platform/desktop_windows.h"
#include "platform/processes.h"

#include <QString>

#include <string>
#include <vector>

// Name helpers shared by the kill engine's files.

// Upper-cased file name of a process entry's executable, as program entries match it.
QString ProcessFileKey(const std::string &aName);

// A program end touches only processes of the user the program runs as: as root it would end
// every user's copies, as a user the system refuses the others at every pass.
bool SameUser(const norva::platform::TProcessEntry &aProcess, long aOwnUid);
// A process whose executable is known must lie in aFolder (trailing separator ensured) when the
// entry stores one: a program of the same name elsewhere is another program.
bool InProgramFolder(const norva::platform::TProcessEntry &aProcess, const QString &aFolder);

// Window searches over one window table (topmost first), ASCII case ignored.
norva::platform::TWindowHandle WindowTitled(const std::vector<norva::platform::TDesktopWindow> &aWindows,
                                            const QString &aTitle,
                                            norva::platform::TWindowHandle aSkip =
                                                norva::platform::kNoWindow);
norva::platform::TWindowHandle WindowContaining(
    const std::vector<norva::platform::TDesktopWindow> &aWindows, const QString &aText);
// Our own main window, found by the application's title.
norva::platform::TWindowHandle OwnMainWindow(
    const std::vector<norva::platform::TDesktopWindow> &aWindows);
