/*
 * Name and window helpers for the kill engine. Process names become upper-cased file keys, the
 * user and folder tests narrow the processes a program entry may end, and the window searches pass
 * titles as UTF-8 to the platform's finders.
 */
#include "process/kill_names.h"

#include "process/kill_man.h" // withTrailingSeparator

#include <QCoreApplication>

using norva::platform::TDesktopWindow;
using norva::platform::TWindowHandle;

QString processFileKey(const std::string &name) {
    return fileNamePart(QString::fromStdString(name)).toUpper();
}

bool sameUser(const norva::platform::TProcessEntry &process, long ownUid) {
    // A process of unknown user never matches, even if our own id is also unknown.
    return process.uid != norva::platform::kUnknownUser && process.uid == ownUid;
}

bool inProgramFolder(const norva::platform::TProcessEntry &process, const QString &folder) {
    // With no stored folder, or no known executable path, the name alone decides.
    if (folder.isEmpty() || process.path.empty())
        return true;
    // The stored folder gets a trailing separator before the exact comparison with the process's
    // folder part.
    return folderPart(QString::fromStdString(process.path)) == withTrailingSeparator(folder);
}

TWindowHandle windowTitled(const std::vector<TDesktopWindow> &windows, const QString &titleArg,
                           TWindowHandle skip) {
    const QByteArray title = titleArg.toUtf8();
    return norva::platform::findWindowTitled(windows, std::string_view(title.data(), title.size()),
                                             skip);
}

TWindowHandle windowContaining(const std::vector<TDesktopWindow> &windows, const QString &textArg) {
    const QByteArray text = textArg.toUtf8();
    return norva::platform::findWindowWithText(windows, std::string_view(text.data(), text.size()));
}

TWindowHandle ownMainWindow(const std::vector<TDesktopWindow> &windows) {
    const QString title = QCoreApplication::applicationName();
    // Without an application name there is no own window to find or skip.
    return title.isEmpty() ? norva::platform::kNoWindow : windowTitled(windows, title);
}
