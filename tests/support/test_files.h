#pragma once

#include <QByteArray>
#include <QString>

namespace norva::test {

// The whole file; ifUnreadable when it cannot be opened (a test where a missing file must not
// pass for an empty one gives a mark here).
QByteArray readFile(const QString &file, const QByteArray &ifUnreadable = QByteArray());
// bytes as the whole file, its folder made first; false when any of it fails.
bool writeFile(const QString &file, const QByteArray &bytes);

} // namespace norva::test
