#pragma once

#include "core/settings_document.h"

#include <QStringList>

#include <memory>

namespace norva::test {

// Lines joined with CR LF after each, as the writer ends every line.
inline QString crLf(const QStringList &lines) {
    return joinLinesCrLf(lines);
}

inline std::unique_ptr<TIniManager> parseText(const QString &text) {
    return TIniManager::fromBytes(text.toUtf8());
}

inline QString render(TIniManager &doc, const QString &desc = QStringLiteral("Teste")) {
    doc.getBody(desc, toNone, toNone);
    return doc.text();
}

} // namespace norva::test
