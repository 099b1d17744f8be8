#pragma once

#include "core/util_paths.h" // fileNamePart, folderPart

#include "platform/desktop_windows.h"
#include "platform/processes.h"

#include <QString>

#include <string>
#include <vector>

// Name helpers shared by the kill engine's files.

// Upper-cased file name of a process entry's executable, as program entries match it.
QString processFileKey(const std::string &name);

// A program end touches only processes of the user the program runs as: as root it would end
// every user's copies, as a user the system refuses the others at every pass.
bool sameUser(const norva::platform::TProcessEntry &process, long ownUid);
// A process whose executable is known must lie in folder (trailing separator ensured) when the
// entry stores one: a program of the same name elsewhere is another program.
bool inProgramFolder(const norva::platform::TProcessEntry &process, const QString &folder);

// Window searches over one window table (topmost first), ASCII case ignored.
norva::platform::TWindowHandle
windowTitled(const std::vector<norva::platform::TDesktopWindow> &windows, const QString &title,
             norva::platform::TWindowHandle skip = norva::platform::kNoWindow);
norva::platform::TWindowHandle
windowContaining(const std::vector<norva::platform::TDesktopWindow> &windows, const QString &text);
// Our own main window, found by the application's title.
norva::platform::TWindowHandle
ownMainWindow(const std::vector<norva::platform::TDesktopWindow> &windows);
