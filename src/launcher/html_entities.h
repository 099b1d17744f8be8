#pragma once

#include <QString>
#include <QStringView>

// Character references of HTML text: numeric ones, and the names of HTML 4. An unknown name is
// kept as written; 0, a surrogate or a number past U+10FFFF gives U+FFFD.

// Whether text needs decodeEntities at all (it holds a "&").
inline bool holdsEntity(QStringView text) {
    return text.contains(u'&');
}
// Appends text to out, references decoded.
void appendDecoded(QString &out, QStringView text);
QString decodeEntities(QStringView text);
// The code point of an HTML 4 entity name (case-sensitive), or 0.
char32_t entityCode(QStringView name);
