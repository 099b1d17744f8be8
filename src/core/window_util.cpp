#include "core/window_util.h"

#include "core/trace_context.h"
#include "platform/processes.h"

using norva::platform::kNoWindow;
using norva::platform::SessionDesktop;

namespace {

const QString kUnit = QStringLiteral("Util");

} // namespace

TWindowHandle FindWindowByTitle(TDesktopWindows &desktop, const QString &titleArg,
                                TWindowHandle skip) {
    const QByteArray title = titleArg.toUtf8();
    return norva::platform::FindWindowTitled(desktop.TopLevelWindows(),
                                             std::string_view(title.data(), title.size()), skip);
}

TWindowHandle FindWindowByTitle(const QString &title, TWindowHandle skip) {
    return FindWindowByTitle(SessionDesktop(), title, skip);
}

TWindowHandle FindWindowContaining(TDesktopWindows &desktop, const QString &textArg) {
    const QByteArray text = textArg.toUtf8();
    return norva::platform::FindWindowWithText(desktop.TopLevelWindows(),
                                               std::string_view(text.data(), text.size()));
}

TWindowHandle FindWindowContaining(const QString &text) {
    return FindWindowContaining(SessionDesktop(), text);
}

TWindowHandle WindowUnderCursor(TDesktopWindows &desktop) {
    const auto point = desktop.PointerPosition();
    return point ? desktop.WindowAt(*point) : kNoWindow;
}

TWindowHandle WindowUnderCursor() { return WindowUnderCursor(SessionDesktop()); }

QString WindowTextUnderCursor(TDesktopWindows &desktop) {
    const TWindowHandle window = WindowUnderCursor(desktop);
    const auto title = window == kNoWindow ? std::nullopt : desktop.WindowTitle(window);
    if (!title)
        return QStringLiteral("noWindow");
    return QString::fromUtf8(title->data(), static_cast<qsizetype>(title->size()));
}

QString WindowTextUnderCursor() { return WindowTextUnderCursor(SessionDesktop()); }

qint64 PidOfWindowTitle(TDesktopWindows &desktop, const QString &title) {
    SetTrace(kUnit, QStringLiteral("PidOfWindowTitle"), title);
    const TWindowHandle window = FindWindowByTitle(desktop, title);
    const long pid = window == kNoWindow ? 0 : desktop.WindowPid(window);
    if (pid <= 0) {
        ReportError(window == kNoWindow ? QStringLiteral("Janela não encontrada")
                                        : QStringLiteral("Janela sem processo"));
        return 0;
    }
    return pid;
}

qint64 PidOfWindowTitle(const QString &title) { return PidOfWindowTitle(SessionDesktop(), title); }

QString ProcessPathOfWindowTitle(TDesktopWindows &desktop, const QString &title) {
    const qint64 pid = PidOfWindowTitle(desktop, title);
    if (pid == 0)
        return QStringLiteral("Falha");
    SetTrace(kUnit, QStringLiteral("ProcessPathOfWindowTitle"), title);
    const auto path =
        norva::platform::SystemProcesses().ExecutablePath(static_cast<long>(pid), nullptr);
    if (!path) {
        ReportError(QStringLiteral("Programa do processo %1 ilegível").arg(pid));
        return QStringLiteral("Falha");
    }
    return QString::fromUtf8(path->data(), static_cast<qsizetype>(path->size()));
}

QString ProcessPathOfWindowTitle(const QString &title) {
    return ProcessPathOfWindowTitle(SessionDesktop(), title);
}

int KeyStateCodeOf(const TKeyStates &down) {
    int sum = -1;
    TKeyStates counted{};
    int from = 0;
    for (;;) {
        bool found = false;
        for (int vk = from; vk < 256; ++vk) {
            if (down[vk] && !counted[vk]) {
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

int KeyStateCode(TDesktopWindows &desktop) {
    const auto down = desktop.KeysDown();
    return down ? KeyStateCodeOf(*down) : -1;
}

int KeyStateCode() { return KeyStateCode(SessionDesktop()); }

qint64 DesktopIdleSeconds(TDesktopWindows &desktop) {
    const auto ms = desktop.IdleMilliseconds();
    return ms ? static_cast<qint64>(*ms / 1000) : -1;
}

qint64 DesktopIdleSeconds() { return DesktopIdleSeconds(SessionDesktop()); }
