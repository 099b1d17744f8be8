#pragma once

// Text helpers shared by the tools. Pure functions, safe from any thread.

#include <QString>
#include <QStringList>

// text when it fits in max characters; otherwise its start and end around "... ...", max
// characters in all (lists use 55).
QString shortenMiddle(const QString &text, int max);

// Every old replaced by newValue, again until none is left. An empty old changes nothing, and when
// newValue itself holds old one pass is made (repeating would never end).
QString replaceAll(const QString &old, const QString &newValue, const QString &text);

// ASCII letters only, as every case-blind comparison of the program folds.
QString asciiUpperCase(QStringView text);

// "a"-"z" and the codes 224-252 ("à".."ü") to upper case; everything else as it is.
QString upperCaseLatin(const QString &text);

// The value of attribute name in a tag line (name="value"), as the settings reader reads it;
// "None" when the line has no such attribute.
QString attrValue(const QString &line, const QString &name);

// Index of the first line holding text, from start forwards or backwards; -1 when none.
int findLineContaining(const QStringList &list, const QString &text, int start, bool forward);

// Every character is a letter, a digit, "_", "-" or ".".
bool isValidNameChars(const QString &text);

// name@domain.xx with valid name characters on both sides.
bool isValidEmail(const QString &text);

// A new random GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
QString newGuidText();

// value / divisor is whole; false for a zero divisor.
bool isMultiple(double value, double divisor);
