#pragma once

// The web browser the favorites manager opens links with: the one named in "DefBrowser.list",
// else the desktop's own for https, else none (links then go to the desktop's handler), and the
// switch that opens it in a private window.

#include "launcher/opening_rules.h"

#include <QString>

#include <functional>
#include <optional>

inline const QString kNoBrowser = QStringLiteral("Nenhum");
// The browser program (an executable or a ".desktop" launcher) "DefBrowser.list" names when it is
// there; else the desktop's, as desktopDefault returns the name of its ".desktop" file (by
// default `xdg-mime query default x-scheme-handler/https`); else kNoBrowser.
QString findDefaultBrowser(const QString &listFile,
                           const std::function<QString()> &desktopDefault = {});
// The ".desktop" file of that name in the XDG application folders, or empty.
QString findDesktopFile(const QString &desktopName);
// What xdg-mime answers for the https handler (empty when it cannot run).
QString queryDesktopBrowser();

// The program a browser entry starts: itself, or the program of a ".desktop" launcher.
QString browserProgram(const QString &browser);
// The label shown for a browser: its program's file name without extension (the whole name when
// it has none), in capitals; kNoBrowser for none.
QString browserLabel(const QString &browser);
// The private-window switch for a label, or nullopt when none is known.
std::optional<QString> privateSwitch(const QString &label);

// How a web favorite is opened: refused by the web rule; without a browser, the desktop's
// handler; else the browser with the URL (and the private switch before it) as separate
// arguments. A private window of an unknown browser is okRefused with an empty scheme.
TOpenPlan planBrowserOpening(const QString &browser, const QString &url, bool privateWindow);
// "Não sei abrir janela anônima em {label}."
QString noPrivateWindowText(const QString &label);
