#include "process/kill_names.h"

#include <QCoreApplication>

using norva::platform::TDesktopWindow;
using norva::platform::TWindowHandle;

QString ProcessFileKey(const std::string &aName) {
    return FileNamePart(QString::fromStdString(aName)).toUpper();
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
