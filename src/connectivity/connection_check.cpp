/*
 * Drives the connection check on two QTimers: the network timer reads the INetworkSource state,
 * and the internet timer starts a check through IInternetProbe against the settings' address.
 * Every check gets a new number, and checkAnswered applies only the answer of the latest one while
 * it still runs. That answer updates the program-wide internet state, the log, the alerts, the
 * internet timer's interval and any waiting callers. The calls go inicializar for the settings,
 * then start and stop (also called by the destructor). With an empty address or no probe, the
 * network source's own internet report answers.
 */
#include "connectivity/connection_check.h"

#include "connectivity/check_address.h"
#include "connectivity/internet_probe.h"
#include "connectivity/network_source.h"
#include "core/alert.h"

#include <QLocale>

namespace {

constexpr int kMinuteMs = 60000;
const QString kLost = QStringLiteral("Conexão com internet perdida.");
const QString kOk = QStringLiteral("Conexão com internet OK.");
// Appended to a log line when the answer came from the system instead of a probe.
const QString kBySystem = QStringLiteral(" (estado informado pelo sistema)");

} // namespace

QString clockText(const QTime &time) {
    const QLocale locale;
    // The long format may carry 't', the time-zone field; removing it and trimming leaves e.g.
    // "HH:mm:ss t" as "HH:mm:ss".
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

TConnectionCheck::TConnectionCheck(std::unique_ptr<INetworkSource> network,
                                   std::unique_ptr<IInternetProbe> probe, QObject *parent)
    : QObject(parent), m_network(std::move(network)), m_probe(std::move(probe)) {
    m_tmrNetwork.setInterval(kNetworkDesignMs);
    m_tmrInternet.setInterval(kInternetDesignMs);
    // The settings' minutes replace the design intervals; before inicializar these are the struct
    // defaults, 1 minute each.
    applyIntervals();
    connect(&m_tmrNetwork, &QTimer::timeout, this, &TConnectionCheck::onNetworkTick);
    connect(&m_tmrInternet, &QTimer::timeout, this, &TConnectionCheck::onInternetTick);
    // A change reported before start or after stop is ignored, so the shared network state is set
    // only while the check runs.
    if (m_network)
        connect(m_network.get(), &INetworkSource::changed, this, [this] {
            if (m_started)
                readNetwork();
        });
}

TConnectionCheck::~TConnectionCheck() {
    stop();
}

void TConnectionCheck::inicializar(const QString &settingsFolder) {
    m_initiated = true;
    m_settingsFolder = settingsFolder;
    m_settings = TCheckLanSettings::load(settingsFolder);
    applyIntervals();
    emit settingsChanged();
}

// The stored minutes count at once, as "Aceitar" applies them.
void TConnectionCheck::applyIntervals() {
    m_tmrNetwork.setInterval(m_settings.lanMinutes * kMinuteMs);
    m_tmrInternet.setInterval(m_settings.internetMinutes * kMinuteMs);
}

void TConnectionCheck::start() {
    if (m_started)
        return;
    m_started = true;
    // When loading fails, or there is no source, readNetwork reports Desconhecido and a system
    // answer counts as unreachable.
    m_networkLoaded = m_network && m_network->load();
    readNetwork();
    m_tmrNetwork.start();
    // Called after m_started is set, so that an automatic check starts the internet timer here.
    setAutoCheck(m_settings.autoCheck);
    if (m_settings.autoCheck)
        startCheck();
}

void TConnectionCheck::stop() {
    m_tmrNetwork.stop();
    m_tmrInternet.stop();
    // Aborting keeps the probe's callback from arriving; waiting callers are dropped unanswered.
    if (m_running && m_probe)
        m_probe->abort();
    m_running = false;
    m_started = false;
    m_waiting.clear();
}

void TConnectionCheck::onNetworkTick() {
    if (m_canThread)
        readNetwork();
}

// A tick while a check runs starts none.
void TConnectionCheck::onInternetTick() {
    if (m_canThread && !m_running && m_settings.autoCheck)
        startCheck();
}

void TConnectionCheck::checarAgora(std::function<void(bool reachable)> answered) {
    // A check in flight is aborted and restarted by startCheck, and every waiting caller hears the
    // new answer.
    if (answered)
        m_waiting.push_back(std::move(answered));
    startCheck();
}

void TConnectionCheck::setAutoCheck(bool on) {
    m_settings.autoCheck = on;
    if (on && m_started)
        m_tmrInternet.start();
    else
        m_tmrInternet.stop();
}

QString TConnectionCheck::aceitar(const TCheckLanSettings &fields) {
    TCheckLanSettings taken = fields;
    taken.url = taken.url.trimmed();
    // An invalid address rejects all the fields and leaves the settings as they were; an empty
    // address is valid.
    if (!parseCheckAddress(taken.url).valid)
        return QStringLiteral("Endereço de checagem inválido.");
    const bool newAddress = taken.url != m_settings.url;
    m_settings = taken;
    m_tmrNetwork.setInterval(m_settings.lanMinutes * kMinuteMs);
    m_tmrInternet.setInterval(m_settings.internetMinutes * kMinuteMs);
    QString said;
    // Before inicializar there is no folder: nothing is saved and the text is empty.
    if (m_initiated)
        said = m_settings.save(m_settingsFolder)
                   ? QStringLiteral("Gravado com sucesso.")
                   : QStringLiteral("Não foi possível gravar as informações.");
    // The answer in flight is for the old address.
    if (newAddress && m_started && (m_running || m_settings.autoCheck))
        startCheck();
    emit settingsChanged();
    return said;
}

int TConnectionCheck::setTimerInternet(int minutes) {
    // The interval is minutes x 30 s: with internetMinutes 5 checkAnswered sets 150 s after a
    // reachable answer and 300 s (10 x 30 s) after an unreachable one.
    m_tmrInternet.setInterval(minutes * 30000);
    return m_tmrInternet.interval();
}

void TConnectionCheck::insLog(const QString &text) {
    const QString line = clockText(clockHook()) + QStringLiteral(" - ") + text;
    // Prepended, so the log keeps its newest line first.
    m_log.prepend(line);
    emit logAdded(line);
}

void TConnectionCheck::startCheck() {
    if (m_running && m_probe)
        m_probe->abort();
    // The new number makes checkAnswered ignore every earlier check; the address is taken now, so
    // a later change of settings does not alter this check.
    m_current = TThreadInternet{m_current.number + 1, m_settings.url, false};
    m_running = true;
    emit checkStarted();
    const int number = m_current.number;
    const TCheckAddress address = parseCheckAddress(m_current.m_url);
    // A zero-time single shot answers after startCheck returns, as the probe does; m_networkLoaded
    // is false when m_network is null, so the null pointer is never read.
    if (address.empty || !m_probe) {
        // Nothing to connect to: the system's own state answers, from the event loop.
        QTimer::singleShot(0, this, [this, number] {
            checkAnswered(number, m_networkLoaded && m_network->internetReported(), true);
        });
        return;
    }
    m_probe->start(address,
                   [this, number](bool reachable) { checkAnswered(number, reachable, false); });
}

void TConnectionCheck::checkAnswered(int number, bool reachable, bool bySystem) {
    // An older check answering late, or one dropped by the shutdown, changes nothing.
    if (number != m_current.number || !m_running)
        return;
    m_running = false;
    m_current.m_result = reachable;
    emit checkEnded(reachable);
    // Read before setInternetState so that the transition can be judged.
    const TInternetState before = internetState();
    const QString suffix = bySystem ? kBySystem : QString();
    // OK to unreachable logs and warns; any other state to reachable logs, but alerts only from
    // SemConexao, so the first answer (Desconhecido to OK) is only logged; unreachable from a
    // non-OK state logs nothing.
    if (!reachable && before == TInternetState::OK) {
        insLog(kLost + suffix);
        showAlert(kLost, talWarning);
    } else if (reachable && before != TInternetState::OK) {
        insLog(kOk + suffix);
        // The first answer is not a change the user needs to hear about.
        if (before == TInternetState::SemConexao)
            showAlert(kOk, talInformation);
    }
    const TInternetState after = reachable ? TInternetState::OK : TInternetState::SemConexao;
    setInternetState(after);
    setTimerInternet(reachable ? m_settings.internetMinutes : m_settings.internetMinutes * 2);
    if (before != after)
        emit internetChanged(after);
    // The list is emptied before the calls, so a callback that calls checarAgora waits for the
    // next answer instead of joining this loop.
    for (const auto &answered : std::exchange(m_waiting, {}))
        answered(reachable);
}

void TConnectionCheck::readNetwork() {
    const TNetworkState state = m_networkLoaded ? m_network->state() : TNetworkState::Desconhecido;
    // m_unknownSaid is only ever set, so the unknown state is logged once per object.
    if (state == TNetworkState::Desconhecido && !m_unknownSaid) {
        m_unknownSaid = true;
        insLog(QStringLiteral("Estado da rede desconhecido neste sistema"));
    }
    // networkChanged fires only on a real change, while the shared state is set on every read.
    const bool changed = state != networkState();
    setNetworkState(state);
    if (changed)
        emit networkChanged(state);
}
