#pragma once

#include "platform/desktop_windows.h"

#include <QString>

// Window helpers of the utilities over the session's desktop; each also takes the desktop as a
// first argument so that tests can hand in a fake.
using norva::platform::TDesktopWindows;
using norva::platform::TKeyStates;
using norva::platform::TWindowHandle;

// The first top-level window (topmost first) whose title equals title ignoring ASCII case,
// other than skip; kNoWindow when absent.
TWindowHandle findWindowByTitle(TDesktopWindows &desktop, const QString &title,
                                TWindowHandle skip = norva::platform::kNoWindow);
TWindowHandle findWindowByTitle(const QString &title,
                                TWindowHandle skip = norva::platform::kNoWindow);

// The first top-level window whose title contains text, ignoring ASCII case.
TWindowHandle findWindowContaining(TDesktopWindows &desktop, const QString &text);
TWindowHandle findWindowContaining(const QString &text);

// The top-level window under the mouse pointer; kNoWindow when none.
TWindowHandle windowUnderCursor(TDesktopWindows &desktop);
TWindowHandle windowUnderCursor();

// Title of the window under the pointer; "noWindow" when there is none or it is gone.
QString windowTextUnderCursor(TDesktopWindows &desktop);
QString windowTextUnderCursor();

// Process id owning the window with that title; 0 on error.
qint64 pidOfWindowTitle(TDesktopWindows &desktop, const QString &title);
qint64 pidOfWindowTitle(const QString &title);

// Executable path of the process owning the window with that title; "Falha" on any error.
QString processPathOfWindowTitle(TDesktopWindows &desktop, const QString &title);
QString processPathOfWindowTitle(const QString &title);

// Sum of the virtual-key codes that are down, minus one; -1 when none is down. The scan repeats
// from one past the running sum while it finds keys not yet counted.
int keyStateCodeOf(const TKeyStates &down);
int keyStateCode(TDesktopWindows &desktop);
int keyStateCode();

// Whole seconds since the last user input; negative when the system cannot say. The idle
// source of TIdleObj: TIdleObj idle(&desktopIdleSeconds).
qint64 desktopIdleSeconds(TDesktopWindows &desktop);
qint64 desktopIdleSeconds();
