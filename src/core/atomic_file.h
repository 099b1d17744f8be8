#pragma once

#include <QByteArray>
#include <QString>

// Replaces aFileName with aBytes atomically: the old file stays intact when anything fails.
// On failure aError (when given) receives the reason.
bool WriteFileAtomically(const QString &aFileName, const QByteArray &aBytes,
                         QString *aError = nullptr);
