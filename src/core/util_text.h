#pragma once

// Text helpers shared by the tools. Pure functions, safe from any thread.

#include <QString>
#include <QStringList>

// aText when it fits in aMax characters; otherwise its start and end around "... ...", aMax
// characters in all (lists use 55).
QString ShortenMiddle(const QString &aText, int aMax);

// Every aOld replaced by aNew, again until none is left. An empty aOld changes nothing, and when
// aNew itself holds aOld one pass is made (repeating would never end).
QString ReplaceAll(const QString &aOld, const QString &aNew, const QString &aText);

// ASCII letters only, as every case-blind comparison of the program folds.
QString AsciiUpperCase(QStringView aText);

// "a"-"z" and the codes 224-252 ("à".."ü") to upper case; everything else as it is.
QString UpperCaseLatin(const QString &aText);

// The value of attribute aName in a tag line (name="value"), as the settings reader reads it;
// "None" when the line has no such attribute.
QString AttrValue(const QString &aLine, const QString &aName);

// Index of the first line holding aText, from aStart forwards or backwards; -1 when none.
int FindLineContaining(const QStringList &aList, const QString &aText, int aStart, bool aForward);

// Every character is a letter, a digit, "_", "-" or ".".
bool IsValidNameChars(const QString &aText);

// name@domain.xx with valid name characters on both sides.
bool IsValidEmail(const QString &aText);

// A new random GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
QString NewGuidText();

// aValue / aDivisor is whole; false for a zero divisor.
bool IsMultiple(double aValue, double aDivisor);
