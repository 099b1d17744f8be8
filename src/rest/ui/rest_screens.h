#pragma once

#include <QList>
#include <QPoint>

class QScreen;
class QWidget;

// The screen of monitor index monitorReal; a missing monitor goes to the primary only when the
// primary has no configuration of its own (configuredReals); nullptr when it shows nowhere.
QScreen *restScreen(int monitorReal, const QList<int> &configuredReals = {});
// The index of screen in the application's screen list; -1 when absent.
int screenIndex(const QScreen *screen);
// Puts window on screen before it is placed or shown: with separate X screens, coordinates alone
// would land on the first one.
void moveToScreen(QWidget *window, QScreen *screen);
// The screen nearest to point among screen's virtual siblings (GET of the identification window).
QScreen *nearestSibling(const QScreen *screen, const QPoint &point);
