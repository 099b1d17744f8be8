#pragma once

// Rest types and the time texts of the rest settings.

#include <QString>

enum class TRestKind { None, Matrix, SlideShow, Other };

// "Nenhum", "Matrix", "Slide show"/"SLIDESHOW" (any case); anything else has no rest.
TRestKind restKindOf(const QString &type);

// Seconds of a stored time text: "HH:mm:ss" or "H:mm:ss", minutes and seconds below 60. Anything
// else gives fallback with a log line naming what (the key). Never depends on the locale.
int restTimeToSeconds(const QString &text, int fallback, const QString &what = {});
// True when text is a time text restTimeToSeconds reads.
bool isRestTimeText(const QString &text);
// The stored form: "HH:mm:ss", hours of at least two digits.
QString restTimeText(qint64 seconds);
// text in the stored form; fallback's form when it is not a time text (with a log line).
QString normalRestTime(const QString &text, const QString &fallback, const QString &what = {});

// Milliseconds of a timer interval given as a time text; 0 means the timer stays off.
int restIntervalMs(const QString &text);
