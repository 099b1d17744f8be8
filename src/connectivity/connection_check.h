#pragma once

#include "connectivity/check_lan_settings.h"
#include "connectivity/internet_state.h"

#include <QObject>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class IInternetProbe;
class INetworkSource;

// A time in the user's long time format, without the time zone: the clock and the log lines.
QString clockText(const QTime &time);

// One internet check: its number (only the latest started one is applied), the address it tests
// and its answer.
struct TThreadInternet {
    int number = 0;
    QString m_url;
    bool m_result = false;
};

// The connection check: the network state on one timer, the internet on another, a log of the
// changes (newest first) and the program-wide states. The window shows it; it runs without one.
class TConnectionCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kNetworkDesignMs = 15000;
    static constexpr int kInternetDesignMs = 60000;

    TConnectionCheck(std::unique_ptr<INetworkSource> network, std::unique_ptr<IInternetProbe> probe,
                     QObject *parent = nullptr);
    ~TConnectionCheck() override;

    // Reads "CheckLan.ini" from settingsFolder and applies its intervals at once.
    void inicializar(const QString &settingsFolder);
    bool initiated() const { return m_initiated; }
    const TCheckLanSettings &settings() const { return m_settings; }

    // After the start-up (access granted, window on screen): reads the network and, when checking
    // is automatic, checks the internet and starts its timer.
    void start();
    // The shutdown: timers stop and the check in flight is dropped.
    void stop();
    bool started() const { return m_started; }

    // The timers' ticks.
    void onNetworkTick();
    void onInternetTick();
    // "Checar agora": a check now, whatever "automatic" says (the one in flight is dropped);
    // answered, when given, hears its answer once.
    void checarAgora(std::function<void(bool reachable)> answered = {});
    // "Internet checagem automática".
    void setAutoCheck(bool on);
    // "Aceitar": the window's fields. The text for the label under the button.
    QString aceitar(const TCheckLanSettings &fields);
    // Internet timer := minutes x 30 s; returns the interval.
    int setTimerInternet(int minutes);

    bool checking() const { return m_running; }
    const TThreadInternet &lastCheck() const { return m_current; }
    const QStringList &log() const { return m_log; }
    bool canThread() const { return m_canThread; }

    QTimer m_tmrNetwork;
    QTimer m_tmrInternet;
    // The clock the log lines are stamped with.
    std::function<QTime()> clockHook = [] { return QTime::currentTime(); };

signals:
    // A line was put on top of the log.
    void logAdded(const QString &line);
    // A check started (the lamp goes off) or ended (it goes on).
    void checkStarted();
    void checkEnded(bool reachable);
    void networkChanged(TNetworkState state);
    void internetChanged(TInternetState state);
    void settingsChanged();

private:
    void insLog(const QString &text);
    void startCheck();
    void checkAnswered(int number, bool reachable, bool bySystem);
    void readNetwork();
    void applyIntervals();

    std::unique_ptr<INetworkSource> m_network;
    std::unique_ptr<IInternetProbe> m_probe;
    QString m_settingsFolder;
    TCheckLanSettings m_settings;
    TThreadInternet m_current;
    QStringList m_log;
    std::vector<std::function<void(bool)>> m_waiting;
    bool m_initiated = false;
    bool m_started = false;
    bool m_running = false;
    bool m_canThread = true;
    bool m_networkLoaded = false;
    bool m_unknownSaid = false;
};
