/*
 * Window and input queries over a TDesktopWindows. Each is written once against a desktop passed
 * in, then repeated as an overload that uses sessionDesktop(). Titles and texts go to the platform
 * layer as UTF-8 bytes and come back as UTF-8. The process lookups chain: processPathOfWindowTitle
 * needs pidOfWindowTitle, and both set a trace under the unit name "Util" and report their errors.
 */
#include "core/window_util.h"

#include "core/trace_context.h"
#include "platform/processes.h"

using norva::platform::kNoWindow;
using norva::platform::sessionDesktop;

namespace {

const QString kUnit = QStringLiteral("Util");

} // namespace

TWindowHandle findWindowByTitle(TDesktopWindows &desktop, const QString &titleArg,
                                TWindowHandle skip) {
    // The QByteArray is kept in a local so that the string_view built over it stays valid for the
    // whole call.
    const QByteArray title = titleArg.toUtf8();
    return norva::platform::findWindowTitled(desktop.topLevelWindows(),
                                             std::string_view(title.data(), title.size()), skip);
}

TWindowHandle findWindowByTitle(const QString &title, TWindowHandle skip) {
    return findWindowByTitle(sessionDesktop(), title, skip);
}

TWindowHandle findWindowContaining(TDesktopWindows &desktop, const QString &textArg) {
    const QByteArray text = textArg.toUtf8();
    return norva::platform::findWindowWithText(desktop.topLevelWindows(),
                                               std::string_view(text.data(), text.size()));
}

TWindowHandle findWindowContaining(const QString &text) {
    return findWindowContaining(sessionDesktop(), text);
}

TWindowHandle windowUnderCursor(TDesktopWindows &desktop) {
    const auto point = desktop.pointerPosition();
    // When the desktop gives no pointer position, there is no window to find.
    return point ? desktop.windowAt(*point) : kNoWindow;
}

TWindowHandle windowUnderCursor() {
    return windowUnderCursor(sessionDesktop());
}

QString windowTextUnderCursor(TDesktopWindows &desktop) {
    const TWindowHandle window = windowUnderCursor(desktop);
    // A window that is gone by the time its title is asked for gives no title either; both cases
    // give "noWindow".
    const auto title = window == kNoWindow ? std::nullopt : desktop.windowTitle(window);
    if (!title)
        return QStringLiteral("noWindow");
    return QString::fromUtf8(title->data(), static_cast<qsizetype>(title->size()));
}

QString windowTextUnderCursor() {
    return windowTextUnderCursor(sessionDesktop());
}

qint64 pidOfWindowTitle(TDesktopWindows &desktop, const QString &title) {
    // The trace is set before the search so that a failure below is reported with this title.
    setTrace(kUnit, QStringLiteral("PidOfWindowTitle"), title);
    const TWindowHandle window = findWindowByTitle(desktop, title);
    // A pid of zero or below from the desktop counts as a window without a process.
    const long pid = window == kNoWindow ? 0 : desktop.windowPid(window);
    if (pid <= 0) {
        reportError(window == kNoWindow ? QStringLiteral("Janela não encontrada")
                                        : QStringLiteral("Janela sem processo"));
        return 0;
    }
    return pid;
}

qint64 pidOfWindowTitle(const QString &title) {
    return pidOfWindowTitle(sessionDesktop(), title);
}

QString processPathOfWindowTitle(TDesktopWindows &desktop, const QString &title) {
    const qint64 pid = pidOfWindowTitle(desktop, title);
    // pidOfWindowTitle has already reported the cause; only the result text is given here.
    if (pid == 0)
        return QStringLiteral("Falha");
    // Traced again under this name before the process path is read.
    setTrace(kUnit, QStringLiteral("ProcessPathOfWindowTitle"), title);
    const auto path =
        norva::platform::systemProcesses().executablePath(static_cast<long>(pid), nullptr);
    if (!path) {
        reportError(QStringLiteral("Programa do processo %1 ilegível").arg(pid));
        return QStringLiteral("Falha");
    }
    return QString::fromUtf8(path->data(), static_cast<qsizetype>(path->size()));
}

QString processPathOfWindowTitle(const QString &title) {
    return processPathOfWindowTitle(sessionDesktop(), title);
}

int keyStateCodeOf(const TKeyStates &down) {
    // Starts at -1 so that no key down gives -1. With keys 16 and 65 down, the first pass gives -1
    // + 16 + 65 = 80.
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
        // In the 16 and 65 case, the next pass starts at 81, finds no key not yet counted, and
        // returns 80.
        from = sum + 1;
        if (!found || from > 255)
            return sum;
    }
}

int keyStateCode(TDesktopWindows &desktop) {
    const auto down = desktop.keysDown();
    // Missing key states from the desktop give -1, the same as no key down.
    return down ? keyStateCodeOf(*down) : -1;
}

int keyStateCode() {
    return keyStateCode(sessionDesktop());
}

qint64 desktopIdleSeconds(TDesktopWindows &desktop) {
    const auto ms = desktop.idleMilliseconds();
    // Integer division drops the remainder, so 2999 ms is 2 seconds.
    return ms ? static_cast<qint64>(*ms / 1000) : -1;
}

qint64 desktopIdleSeconds() {
    return desktopIdleSeconds(sessionDesktop());
}
