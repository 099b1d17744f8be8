#pragma once

// The screen rest as the main window holds it: the configuration manager with the windows behind
// it, and the idle trigger's tick.

#include "rest/config_form.h"
#include "rest/rest_trigger.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QScreen;

class TScreenRest : public QObject {
    Q_OBJECT
public:
    explicit TScreenRest(const QString &settingsFolder, QObject *parent = nullptr);
    ~TScreenRest() override;

    // The configuration manager, made and read on first use.
    TConfigFormMan &man();
    TConfigFormMan *manIfMade() const { return m_man.get(); }
    // The idle limit; 180 while there is no manager.
    int idleLimit() const;
    // The screen of a configuration's monitor index (an absent monitor: the free primary).
    QScreen *screenFor(int monitorReal) const;

    // One idle tick: idleSeconds of the session; screens (by index) covered by another
    // program's full-screen window; whether our player shows a video.
    std::vector<TRestStep> tick(qint64 idleSeconds, const QList<bool> &fullScreens,
                                bool videoPlaying);
    // The same, the screens asked only at a tick where a rest would start (reading the window
    // table every second would cost the idle desktop a round trip to the X server).
    std::vector<TRestStep> tick(qint64 idleSeconds, const std::function<QList<bool>()> &fullScreens,
                                bool videoPlaying);
    // Closes every automatic rest that shows (the user is back).
    void closeAutoRests();

    // A key typed into an activation window.
    std::function<void()> activationKeyHook;

private:
    TRestFactory factory();

    QString m_folder;
    std::unique_ptr<TConfigFormMan> m_man;
    TRestTriggerState m_trigger;
};
