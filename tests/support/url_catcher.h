#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace norva::test {

// Stands in for the desktop's URL handler (QDesktopServices::setUrlHandler) and keeps what it
// was asked to open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace norva::test
