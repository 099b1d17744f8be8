/*
 * Whole-file helpers on QFile; writeFile makes the parent folder first and counts a short write as
 * failure.
 */
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace norva::test {

QByteArray readFile(const QString &file, const QByteArray &ifUnreadable) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : ifUnreadable;
}

bool writeFile(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace norva::test
