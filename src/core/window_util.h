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
TWindowHandle FindWindowByTitle(TDesktopWindows &desktop, const QString &title,
                                TWindowHandle skip = norva::platform::kNoWindow);
TWindowHandle FindWindowByTitle(const QString &title,
                                TWindowHandle skip = norva::platform::kNoWindow);

// The first top-level window whose title contains text, ignoring ASCII case.
TWindowHandle FindWindowContaining(TDesktopWindows &desktop, const QString &text);
TWindowHandle FindWindowContaining(const QString &text);

// The top-level window under the mouse pointer; kNoWindow when none.
TWindowHandle WindowUnderCursor(TDesktopWindows &desktop);
TWindowHandle WindowUnderCursor();

// Title of the window under the pointer; "noWindow" when there is none or it is gone.
QString WindowTextUnderCursor(TDesktopWindows &desktop);
QString WindowTextUnderCursor();

// Process id owning the window with that title; 0 on error.
qint64 PidOfWindowTitle(TDesktopWindows &desktop, const QString &title);
qint64 PidOfWindowTitle(const QString &title);

// Executable path of the process owning the window with that title; "Falha" on any error.
QString ProcessPathOfWindowTitle(TDesktopWindows &desktop, const QString &title);
QString ProcessPathOfWindowTitle(const QString &title);

// Sum of the virtual-key codes that are down, minus one; -1 when none is down. The scan repeats
// from one past the running sum while it finds keys not yet counted.
int KeyStateCodeOf(const TKeyStates &down);
int KeyStateCode(TDesktopWindows &desktop);
int KeyStateCode();

// Whole seconds since the last user input; negative when the system cannot say. The idle
// source of TIdleObj: TIdleObj idle(&DesktopIdleSeconds).
qint64 DesktopIdleSeconds(TDesktopWindows &desktop);
qint64 DesktopIdleSeconds();
