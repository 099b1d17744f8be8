/*
 * Turns the text of the internet-check address into a host and a port, or marks it invalid. An
 * http or https URL takes its port from the URL, or 80 or 443 by scheme. A bracketed IPv6 address
 * may carry a ":port", a bare IPv6 address or a host alone gets 443, and "host:port" is split at
 * its one colon. Empty text is valid and flagged empty, and every rejected form returns a default
 * TCheckAddress whose valid is false. Host names, and the port range 1 to 65535, pass through
 * hostAndPort.
 */
#include "connectivity/check_address.h"

#include <QHostAddress>
#include <QUrl>

namespace {

constexpr quint16 kHttpPort = 80;
constexpr quint16 kDefaultPort = 443;

// A host name or address as a URL would take it: no blanks, no path, no user part.
bool validHost(const QString &host) {
    if (host.isEmpty())
        return false;
    for (const QChar c : host)
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('@') ||
            c == QLatin1Char('\\') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return false;
    // A host that is not a URL host, such as "a b" or "x:y:z", makes QUrl invalid or leaves its
    // host empty.
    const QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

TCheckAddress hostAndPort(const QString &host, int port) {
    TCheckAddress address;
    // port stays an int until checked, so "host:70000" or "host:0" is rejected here instead of
    // wrapping when cast to quint16.
    if (port < 1 || port > 65535 || !validHost(host))
        return address;
    address.valid = true;
    address.host = host;
    address.port = static_cast<quint16>(port);
    return address;
}

} // namespace

TCheckAddress parseCheckAddress(const QString &textArg) {
    const QString text = textArg.trimmed();
    if (text.isEmpty()) {
        TCheckAddress address;
        address.valid = true;
        address.empty = true;
        return address;
    }
    if (text.contains(QLatin1String("://"))) {
        const QUrl url(text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return {};
        const int port = url.port(scheme == QLatin1String("http") ? kHttpPort : kDefaultPort);
        QString host = url.host();
        if (QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol)
            host = QLatin1Char('[') + host + QLatin1Char(']');
        TCheckAddress address = hostAndPort(host, port);
        if (address.valid)
            address.host = url.host();
        return address;
    }
    bool ok = true;
    // "[::1]:8080" gives host "::1" and port 8080, "[::1]" gives 443; anything after "]" that does
    // not start with ':' is rejected.
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return {};
        const QString host = text.mid(1, close - 1);
        if (QHostAddress(host).protocol() != QAbstractSocket::IPv6Protocol)
            return {};
        const QString rest = text.mid(close + 1);
        int port = kDefaultPort;
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return {};
            // An empty port, as in "[::1]:", fails toInt and makes the address invalid.
            port = rest.mid(1).toInt(&ok);
        }
        if (!ok || port < 1 || port > 65535)
            return {};
        TCheckAddress address;
        address.valid = true;
        address.host = host;
        address.port = static_cast<quint16>(port);
        return address;
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return hostAndPort(text, kDefaultPort);
    // More than one colon without brackets: a bare IPv6 address.
    if (text.indexOf(QLatin1Char(':'), colon + 1) >= 0) {
        if (QHostAddress(text).protocol() != QAbstractSocket::IPv6Protocol)
            return {};
        TCheckAddress address;
        address.valid = true;
        address.host = text;
        address.port = kDefaultPort;
        return address;
    }
    // "example.com:8080" gives port 8080; "example.com:" or "example.com:x" fails toInt and
    // returns an invalid address.
    const int port = text.mid(colon + 1).toInt(&ok);
    return ok ? hostAndPort(text.left(colon), port) : TCheckAddress{};
}
