#pragma once

#include "platform/desktop_windows.h"

#include <QString>

// Window helpers of the utilities over the session's desktop; each also takes the desktop as a
// first argument so that tests can hand in a fake.
using norva::platform::TDesktopWindows;
using norva::platform::TKeyStates;
using norva::platform::TWindowHandle;

// The first top-level window (topmost first) whose title equals aTitle ignoring ASCII case,
// other than aSkip; kNoWindow when absent.
TWindowHandle FindWindowByTitle(TDesktopWindows &aDesktop, const QString &aTitle,
                                TWindowHandle aSkip = norva::platform::kNoWindow);
TWindowHandle FindWindowByTitle(const QString &aTitle,
                                TWindowHandle aSkip = norva::platform::kNoWindow);

// The first top-level window whose title contains aText, ignoring ASCII case.
TWindowHandle FindWindowContaining(TDesktopWindows &aDesktop, const QString &aText);
TWindowHandle FindWindowContaining(const QString &aText);

// The top-level window under the mouse pointer; kNoWindow when none.
TWindowHandle WindowUnderCursor(TDesktopWindows &aDesktop);
TWindowHandle WindowUnderCursor();

// Title of the window under the pointer; "noWindow" when there is none or it is gone.
QString WindowTextUnderCursor(TDesktopWindows &aDesktop);
QString WindowTextUnderCursor();

// Process id owning the window with that title; 0 on error.
qint64 PidOfWindowTitle(TDesktopWindows &aDesktop, const QString &aTitle);
qint64 PidOfWindowTitle(const QString &aTitle);

// Executable path of the process owning the window with that title; "Falha" on any error.
QString ProcessPathOfWindowTitle(TDesktopWindows &aDesktop, const QString &aTitle);
QString ProcessPathOfWindowTitle(const QString &aTitle);

// Sum of the virtual-key codes that are down, minus one; -1 when none is down. The scan repeats
// from one past the running sum while it finds keys not yet counted.
int KeyStateCodeOf(const TKeyStates &aDown);
int KeyStateCode(TDesktopWindows &aDesktop);
int KeyStateCode();

// Whole seconds since the last user input; negative when the system cannot say. The idle
// source of TIdleObj: TIdleObj idle(&DesktopIdleSeconds).
qint64 DesktopIdleSeconds(TDesktopWindows &aDesktop);
qint64 DesktopIdleSeconds();
