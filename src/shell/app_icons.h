#pragma once

#include <QIcon>
#include <QString>

// The program's icons. A file of the same name beside the executable ("NorvaTools_Icon.ico",
// "Killer.ico") takes precedence; without one the built-in drawing is used.
QIcon appIcon(const QString &programFolder);
QIcon killerIcon(const QString &programFolder);
QIcon lassoIcon();
