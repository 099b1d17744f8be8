#include "core/window_util.h"

#include "core/trace_context.h"
#include "platform/processes.h"

using norva::platform::kNoWindow;
using norva::platform::SessionDesktop;

namespace {

const QString kUnit = QStringLiteral("Util");

} // namespace

TWindowHandle FindWindowByTitle(TDesktopWindows &aDesktop, const QString &aTitle,
                                TWindowHandle aSkip) {
    const QByteArray title = aTitle.toUtf8();
    return norva::platform::FindWindowTitled(aDesktop.TopLevelWindows(),
                                             std::string_view(title.data(), title.size()), aSkip);
}

TWindowHandle FindWindowByTitle(const QString &aTitle, TWindowHandle aSkip) {
    return FindWindowByTitle(SessionDesktop(), aTitle, aSkip);
}

TWindowHandle FindWindowContaining(TDesktopWindows &aDesktop, const QString &aText) {
    const QByteArray text = aText.toUtf8();
    return norva::platform::FindWindowWithText(aDesktop.TopLevelWindows(),
                                               std::string_view(text.data(), text.size()));
}

TWindowHandle FindWindowContaining(const QString &aText) {
    return FindWindowContaining(SessionDesktop(), aText);
}

TWindowHandle WindowUnderCursor(TDesktopWindows &aDesktop) {
    const auto point = aDesktop.PointerPosition();
    return point ? aDesktop.WindowAt(*point) : kNoWindow;
}

TWindowHandle WindowUnderCursor() { return WindowUnderCursor(SessionDesktop()); }

QString WindowTextUnderCursor(TDesktopWindows &aDesktop) {
    const TWindowHandle window = WindowUnderCursor(aDesktop);
    const auto title = window == kNoWindow ? std::nullopt : aDesktop.WindowTitle(window);
    if (!title)
        return QStringLiteral("noWindow");
    return QString::fromUtf8(title->data(), static_cast<qsizetype>(title->size()));
}

QString WindowTextUnderCursor() { return WindowTextUnderCursor(SessionDesktop()); }

qint64 PidOfWindowTitle(TDesktopWindows &aDesktop, const QString &aTitle) {
    SetTrace(kUnit, QStringLiteral("PidOfWindowTitle"), aTitle);
    const TWindowHandle window = FindWindowByTitle(aDesktop, aTitle);
    const long pid = window == kNoWindow ? 0 : aDesktop.WindowPid(window);
    if (pid <= 0) {
        ReportError(window == kNoWindow ? QStringLiteral("Janela não encontrada")
                                        : QStringLiteral("Janela sem processo"));
        return 0;
    }
    return pid;
}

qint64 PidOfWindowTitle(const QString &aTitle) { return PidOfWindowTitle(SessionDesktop(), aTitle); }

QString ProcessPathOfWindowTitle(TDesktopWindows &aDesktop, const QString &aTitle) {
    const qint64 pid = PidOfWindowTitle(aDesktop, aTitle);
    if (pid == 0)
        return QStringLiteral("Falha");
    SetTrace(kUnit, QStringLiteral("ProcessPathOfWindowTitle"), aTitle);
    const auto path =
        norva::platform::SystemProcesses().ExecutablePath(static_cast<long>(pid), nullptr);
    if (!path) {
        ReportError(QStringLiteral("Programa do processo %1 ilegível").arg(pid));
        return QStringLiteral("Falha");
    }
    return QString::fromUtf8(path->data(), static_cast<qsizetype>(path->size()));
}

QString ProcessPathOfWindowTitle(const QString &aTitle) {
    return ProcessPathOfWindowTitle(SessionDesktop(), aTitle);
}

int KeyStateCodeOf(const TKeyStates &aDown) {
    int sum = -1;
    TKeyStates counted{};
    int from = 0;
    for (;;) {
        bool found = false;
        for (int vk = from; vk < 256; ++vk) {
            if (aDown[vk] && !counted[vk]) {
                counted[vk] = true;
                sum += vk;
                found = true;
            }
        }
        from = sum + 1;
        if (!found || from > 255)
            return sum;
    }
}

int KeyStateCode(TDesktopWindows &aDesktop) {
    const auto down = aDesktop.KeysDown();
    return down ? KeyStateCodeOf(*down) : -1;
}

int KeyStateCode() { return KeyStateCode(SessionDesktop()); }

qint64 DesktopIdleSeconds(TDesktopWindows &aDesktop) {
    const auto ms = aDesktop.IdleMilliseconds();
    return ms ? static_cast<qint64>(*ms / 1000) : -1;
}

qint64 DesktopIdleSeconds() { return DesktopIdleSeconds(SessionDesktop()); }
