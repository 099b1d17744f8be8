#pragma once

#include "core/settings_document.h"

#include <QStringList>

#include <memory>

namespace norva::test {

// Lines joined with CR LF after each, as the writer ends every line.
inline QString CrLf(const QStringList &aLines) { return JoinLinesCrLf(aLines); }

inline std::unique_ptr<TIniManager> ParseText(const QString &aText) {
    return TIniManager::FromBytes(aText.toUtf8());
}

inline QString Render(TIniManager &aDoc, const QString &aDesc = QStringLiteral("Teste")) {
    aDoc.GetBody(aDesc, toNone, toNone);
    return aDoc.p_Text();
}

} // namespace norva::test
