#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the UI thread, so they end the program through its
// orderly shutdown instead of killing it mid-work.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject *parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void terminateRequested(int signal);

private:
    QSocketNotifier *m_notifier = nullptr;
};
