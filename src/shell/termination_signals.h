#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the UI thread, so they end the program through its
// orderly shutdown instead of killing it mid-work.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject *aParent = nullptr);
    ~TTerminationSignals() override;

signals:
    void terminateRequested(int aSignal);

private:
    QSocketNotifier *FNotifier = nullptr;
};
