/*
 * Helpers that choose and use QScreen objects for the rest windows. They pick a screen by monitor
 * index, find a screen's place in the application's list, move a window onto a screen and find the
 * screen nearest a point.
 */
#include "rest/ui/rest_screens.h"

#include "rest/rest_trigger.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <limits>

QScreen *restScreen(int monitorReal, const QList<int> &configuredReals) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int index =
        restScreenIndex(monitorReal, static_cast<int>(screens.size()),
                        screenIndex(QGuiApplication::primaryScreen()), configuredReals);
    // A negative index from restScreenIndex means the rest shows nowhere, and it becomes nullptr.
    return index >= 0 ? screens.at(index) : nullptr;
}

int screenIndex(const QScreen *screen) {
    return static_cast<int>(QGuiApplication::screens().indexOf(const_cast<QScreen *>(screen)));
}

void moveToScreen(QWidget *window, QScreen *screen) {
    if (!screen)
        return;
    window->setScreen(screen);
    // The native window exists only once the widget has been created or shown; when it exists, it
    // is moved too.
    if (window->windowHandle())
        window->windowHandle()->setScreen(screen);
}

QScreen *nearestSibling(const QScreen *screen, const QPoint &point) {
    // A null screen searches all screens. An empty candidate list returns nullptr.
    QList<QScreen *> candidates = screen ? screen->virtualSiblings() : QGuiApplication::screens();
    QScreen *best = nullptr;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (QScreen *s : candidates) {
        const QRect r = s->geometry();
        // This is the distance from point to the rectangle, 0 inside it, squared in 64 bits. For
        // example, point (2000,100) against a screen spanning x 0–1919 gives dx 81. On a tie, the
        // earlier screen is kept.
        const qint64 dx = point.x() < r.left()    ? r.left() - point.x()
                          : point.x() > r.right() ? point.x() - r.right()
                                                  : 0;
        const qint64 dy = point.y() < r.top()      ? r.top() - point.y()
                          : point.y() > r.bottom() ? point.y() - r.bottom()
                                                   : 0;
        const qint64 distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = s;
        }
    }
    return best;
}
