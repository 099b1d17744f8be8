#include "app/norva_application.h"

#include "core/exception.h"

#include <exception>

TNorvaApplication::TNorvaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TNorvaApplication::notify(QObject *receiver, QEvent *event) {
    return DeliverReporting(this, receiver, event);
}

bool TNorvaApplication::DeliverReporting(QApplication *app, QObject *receiver, QEvent *event) {
    try {
        return app->QApplication::notify(receiver, event);
    } catch (...) {
        TMyException::instance().AppException(std::current_exception());
        return false;
    }
}
