#pragma once

#include <QIcon>
#include <QString>

// The program's icons. A file of the same name beside the executable ("NorvaTools_Icon.ico",
// "Killer.ico") takes precedence; without one the built-in drawing is used.
QIcon AppIcon(const QString &programFolder);
QIcon KillerIcon(const QString &programFolder);
QIcon LassoIcon();
