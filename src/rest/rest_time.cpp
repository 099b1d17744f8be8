/*
 * Turns the rest type text into its kind and handles the time texts of the rest settings. One
 * anchored pattern reads "H:mm:ss" into seconds, giving -1 for anything else, and every reader
 * uses it, so checking, converting with a logged fallback, normalising to the stored form and
 * timer intervals all accept the same texts.
 */
#include "rest/rest_time.h"

#include "core/log.h"

#include <QRegularExpression>

// Compared after trimming and upper-casing, so " matrix " gives Matrix, and the slide show is
// accepted with or without its space.
TRestKind restKindOf(const QString &type) {
    const QString upper = type.trimmed().toUpper();
    if (upper == QLatin1String("NENHUM"))
        return TRestKind::None;
    if (upper == QLatin1String("MATRIX"))
        return TRestKind::Matrix;
    if (upper == QLatin1String("SLIDESHOW") || upper == QLatin1String("SLIDE SHOW"))
        return TRestKind::SlideShow;
    return TRestKind::Other;
}

namespace {
// Hours take one to four digits, minutes and seconds exactly two from 00 to 59, with blanks
// allowed around the text: "1:05:30" gives 3600 + 300 + 30 = 3930, while "1:5:30" or "1:60:00"
// gives -1.
int parse(const QString &text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,4}):([0-5]\\d):([0-5]\\d)\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return -1;
    return m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
}
} // namespace

bool isRestTimeText(const QString &text) {
    return parse(text) >= 0;
}

int restTimeToSeconds(const QString &text, int fallback, const QString &what) {
    const int seconds = parse(text);
    if (seconds >= 0)
        return seconds;
    // The key is named only when what is given, and the fallback is shown in stored form.
    addLog(QStringLiteral("Descanso - tempo inválido%1: \"%2\"; usado %3")
               .arg(what.isEmpty() ? QString() : QStringLiteral(" em ") + what, text,
                    restTimeText(fallback)));
    return fallback;
}

QString restTimeText(qint64 seconds) {
    // Negative seconds show as 00:00:00; hours are padded to two digits but never cut, so 360000 s
    // gives "100:00:00".
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString normalRestTime(const QString &text, const QString &fallback, const QString &what) {
    // A fallback that is not a time text counts as zero seconds.
    return restTimeText(restTimeToSeconds(text, parse(fallback) < 0 ? 0 : parse(fallback), what));
}

int restIntervalMs(const QString &text) {
    const int seconds = parse(text);
    // Zero and unreadable texts both give 0: "00:00:15" gives 15000, "00:00:00" and "abc" give 0.
    return seconds > 0 ? seconds * 1000 : 0;
}
