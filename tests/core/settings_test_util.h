#pragma once

#include "core/settings_document.h"

#include <QStringList>

#include <memory>

namespace norva::test {

// Lines joined with CR LF after each, as the writer ends every line.
inline QString CrLf(const QStringList &lines) { return JoinLinesCrLf(lines); }

inline std::unique_ptr<TIniManager> ParseText(const QString &text) {
    return TIniManager::FromBytes(text.toUtf8());
}

inline QString Render(TIniManager &doc, const QString &desc = QStringLiteral("Teste")) {
    doc.GetBody(desc, toNone, toNone);
    return doc.text();
}

} // namespace norva::test
