#pragma once

#include <QString>

// The address the internet check connects to: "http(s)://host[:port]/...", "host:port" or
// "host" (IPv6 in brackets). An empty text checks nothing: the system's own state answers.
struct TCheckAddress {
    bool valid = false;
    bool empty = false;
    QString host;
    quint16 port = 0;
};

TCheckAddress parseCheckAddress(const QString &text);
