/*
 * Wraps Qt's event delivery so that an exception thrown by any receiver reaches the error reporter
 * instead of escaping into the event loop.
 */
#include "app/norva_application.h"

#include "core/exception.h"

#include <exception>

TNorvaApplication::TNorvaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TNorvaApplication::notify(QObject *receiver, QEvent *event) {
    return deliverReporting(this, receiver, event);
}

bool TNorvaApplication::deliverReporting(QApplication *app, QObject *receiver, QEvent *event) {
    try {
        // The qualified call skips TNorvaApplication::notify, so the delivery does not recurse
        // back into itself.
        return app->QApplication::notify(receiver, event);
    } catch (...) {
        TMyException::instance().appException(std::current_exception());
        return false;
    }
}
