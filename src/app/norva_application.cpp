#include "app/norva_application.h"

#include "core/exception.h"

#include <exception>

TNorvaApplication::TNorvaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TNorvaApplication::notify(QObject *aReceiver, QEvent *aEvent) {
    return DeliverReporting(this, aReceiver, aEvent);
}

bool TNorvaApplication::DeliverReporting(QApplication *aApp, QObject *aReceiver, QEvent *aEvent) {
    try {
        return aApp->QApplication::notify(aReceiver, aEvent);
    } catch (...) {
        TMyException::instance().AppException(std::current_exception());
        return false;
    }
}
