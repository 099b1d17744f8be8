#pragma once

#include <QApplication>

#include "core/exception.h" // installTerminateHandler, for the program entry

// The application object: no exception leaves an event handler into Qt's event loop; each one is
// handed to the error reporter instead.
class TNorvaApplication : public QApplication {
public:
    TNorvaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // QApplication's own delivery of event on app, with any exception from the receiver
    // reported through TMyException::appException; false then (the event was not handled).
    static bool deliverReporting(QApplication *app, QObject *receiver, QEvent *event);
};
