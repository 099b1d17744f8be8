#pragma once

#include <QByteArray>
#include <QString>

// Replaces fileName with bytes atomically: every write is checked and the bytes reach the disk
// before the new file takes the old one's place, so the old file stays intact when anything fails
// (a full disk included). On failure error (when given) receives the reason, for the user.
bool writeFileAtomically(const QString &fileName, const QByteArray &bytes,
                         QString *error = nullptr);

// The same for a secret: the new file is the owner's only (mode 0600) from its first byte.
bool writeSecretFileAtomically(const QString &fileName, const QByteArray &bytes,
                               QString *error = nullptr);
