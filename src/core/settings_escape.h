#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Outside text (window titles, file names, URLs) can hold what the reader takes for structure: a
// double quote ending a name, a line break, a tag such as "<Key" or "</key". Such text is written
// escaped ("&amp;", "&quot;", "&lt;", "&#61;", "&#13;", "&#10;") and its line (the key, section,
// header or manager line) carries Esc="1"; everything else is written exactly as it stands.

// Names and the description: inside a double-quoted attribute.
bool nameNeedsEscape(QStringView text);
// Scalar value lines.
bool valueNeedsEscape(QStringView text);
// List item lines (they also end at "</key").
bool itemNeedsEscape(QStringView text);

// The same on UTF-8 text.
bool nameNeedsEscape(QByteArrayView utf8);
bool valueNeedsEscape(QByteArrayView utf8);
bool itemNeedsEscape(QByteArrayView utf8);

void appendEscaped(QString &out, QStringView text);
void appendEscaped(QByteArray &out, QByteArrayView utf8);
QString escapedText(QStringView text);
QString unescapedText(QStringView text);

// The structure tags the reader looks for, in its order of tests.
enum TTagFlag : unsigned {
    tfCloseSection = 1u << 0, // "</Section"
    tfCloseHeader = 1u << 1,  // "</Header"
    tfCloseKey = 1u << 2,     // "</Key"
    tfManager = 1u << 3,      // "<Manager"
    tfSection = 1u << 4,      // "<Section"
    tfHeader = 1u << 5,       // "<Header"
    tfKey = 1u << 6,          // "<Key"
    tfCloseKeyLower = 1u << 7 // "</key", the end of a list
};

// Which tags occur in line (case-sensitive substrings).
unsigned tagFlags(QStringView line);

// The value of attribute name on line, or "None" when the line has none: for each "=", left to
// right, the name is the run before it back to a blank, and the value starts two characters after
// it (the opening quote is skipped whatever it is) up to the next double quote.
QStringView attrOf(QStringView line, const char *name);
