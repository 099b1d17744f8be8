#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace norva::test {

QByteArray ReadFile(const QString &aFile, const QByteArray &aIfUnreadable) {
    QFile f(aFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : aIfUnreadable;
}

bool WriteFile(const QString &aFile, const QByteArray &aBytes) {
    QDir().mkpath(QFileInfo(aFile).absolutePath());
    QFile f(aFile);
    return f.open(QIODevice::WriteOnly) && f.write(aBytes) == aBytes.size();
}

} // namespace norva::test
