/*
 * Wraps Qt's QNetworkInformation as a network source. load() picks the process-wide backend once
 * and connects its signals; after that, state() maps reachability to up, down or unknown, and
 * internetReported() also checks for a captive portal. Until load() has succeeded, both queries
 * give unknown or false. Reachability changes and captive-portal changes both reach listeners as
 * the single changed() signal.
 */
#include "connectivity/network_source.h"

#include <QNetworkInformation>

bool TSystemNetworkSource::load() {
    // A second call returns early without connecting again, so each change still gives only one
    // changed().
    if (m_loaded)
        return true;
    // A backend loads once per process; the first that loads is the one everybody gets.
    m_loaded = QNetworkInformation::instance() ||
               QNetworkInformation::loadBackendByName(QStringLiteral("networkmanager")) ||
               QNetworkInformation::loadBackendByName(QStringLiteral("glib"));
    if (!m_loaded)
        return false;
    QNetworkInformation *info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this, &INetworkSource::changed);
    connect(info, &QNetworkInformation::isBehindCaptivePortalChanged, this,
            &INetworkSource::changed);
    return true;
}

TNetworkState TSystemNetworkSource::state() const {
    const QNetworkInformation *info = m_loaded ? QNetworkInformation::instance() : nullptr;
    if (!info)
        return TNetworkState::Desconhecido;
    // Local and Site count as Up: a network is there even when the internet may not be.
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return TNetworkState::Up;
    case QNetworkInformation::Reachability::Disconnected:
        return TNetworkState::Down;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return TNetworkState::Desconhecido;
}

bool TSystemNetworkSource::internetReported() const {
    const QNetworkInformation *info = m_loaded ? QNetworkInformation::instance() : nullptr;
    // Only Online counts, so Site or Local reachability gives false here while state() says Up.
    return info && info->reachability() == QNetworkInformation::Reachability::Online &&
           !info->isBehindCaptivePortal();
}
