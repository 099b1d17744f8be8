#include "process/kill_names.h"

#include "process/kill_man.h" // WithTrailingSeparator

#include <QCoreApplication>

using norva::platform::TDesktopWindow;
using norva::platform::TWindowHandle;

QString ProcessFileKey(const std::string &aName) {
    return FileNamePart(QString::fromStdString(aName)).toUpper();
}

bool SameUser(const norva::platform::TProcessEntry &aProcess, long aOwnUid) {
    return aProcess.uid != norva::platform::kUnknownUser && aProcess.uid == aOwnUid;
}

bool InProgramFolder(const norva::platform::TProcessEntry &aProcess, const QString &aFolder) {
    if (aFolder.isEmpty() || aProcess.path.empty())
        return true;
    return FolderPart(QString::fromStdString(aProcess.path)) == WithTrailingSeparator(aFolder);
}

TWindowHandle WindowTitled(const std::vector<TDesktopWindow> &aWindows, const QString &aTitle,
                           TWindowHandle aSkip) {
    const QByteArray title = aTitle.toUtf8();
    return norva::platform::FindWindowTitled(aWindows, std::string_view(title.data(), title.size()),
                                             aSkip);
}

TWindowHandle WindowContaining(const std::vector<TDesktopWindow> &aWindows, const QString &aText) {
    const QByteArray text = aText.toUtf8();
    return norva::platform::FindWindowWithText(aWindows,
                                               std::string_view(text.data(), text.size()));
}

TWindowHandle OwnMainWindow(const std::vector<TDesktopWindow> &aWindows) {
    const QString title = QCoreApplication::applicationName();
    return title.isEmpty() ? norva::platform::kNoWindow : WindowTitled(aWindows, title);
}
