#include "process/kill_names.h"

#include "process/kill_man.h" // WithTrailingSeparator

#include <QCoreApplication>

using norva::platform::TDesktopWindow;
using norva::platform::TWindowHandle;

QString ProcessFileKey(const std::string &name) {
    return FileNamePart(QString::fromStdString(name)).toUpper();
}

bool SameUser(const norva::platform::TProcessEntry &process, long ownUid) {
    return process.uid != norva::platform::kUnknownUser && process.uid == ownUid;
}

bool InProgramFolder(const norva::platform::TProcessEntry &process, const QString &folder) {
    if (folder.isEmpty() || process.path.empty())
        return true;
    return FolderPart(QString::fromStdString(process.path)) == WithTrailingSeparator(folder);
}

TWindowHandle WindowTitled(const std::vector<TDesktopWindow> &windows, const QString &titleArg,
                           TWindowHandle skip) {
    const QByteArray title = titleArg.toUtf8();
    return norva::platform::FindWindowTitled(windows, std::string_view(title.data(), title.size()),
                                             skip);
}

TWindowHandle WindowContaining(const std::vector<TDesktopWindow> &windows, const QString &textArg) {
    const QByteArray text = textArg.toUtf8();
    return norva::platform::FindWindowWithText(windows,
                                               std::string_view(text.data(), text.size()));
}

TWindowHandle OwnMainWindow(const std::vector<TDesktopWindow> &windows) {
    const QString title = QCoreApplication::applicationName();
    return title.isEmpty() ? norva::platform::kNoWindow : WindowTitled(windows, title);
}
