/*
 * Text helpers working on whole strings with no shared state. They cover shortening for display,
 * repeated replacement, two upper-case folds of different reach, attribute lookup through
 * settings_scan, line search, and simple validity checks. Each function takes its input by const
 * reference or view and returns a new value.
 */
#include "core/util_text.h"

#include "core/settings_document.h"
#include "core/settings_scan.h"
#include "core/text_codec.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

QString shortenMiddle(const QString &text, int max) {
    if (max >= text.size())
        return text;
    // For 100 characters and max 55: half is 27 and head is 23, and the tail starts at index 75
    // (25 characters), so 23 + 7 + 25 = 55.
    const int half = max / 2;
    const qsizetype head = std::max(half - 4, 0);
    // Tail from the 1-based position length - half + 3 to the end.
    const qsizetype tailFrom = std::max<qsizetype>(text.size() - half + 2, 0);
    return text.left(head) + QStringLiteral("... ...") + text.mid(tailFrom);
}

QString replaceAll(const QString &old, const QString &newValue, const QString &textArg) {
    QString text = textArg;
    if (old.isEmpty())
        return text;
    // A single replace here, because replacing "a" by "aa" again and again would grow without end.
    if (newValue.contains(old))
        return text.replace(old, newValue);
    // Repeats because one pass can leave new matches: old "  " and new " " turn "a    b" into "a
    // b" and then into "a b".
    while (text.contains(old))
        text.replace(old, newValue);
    return text;
}

QString asciiUpperCase(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only a-z move, by 32; accented letters and everything else are copied unchanged.
        d[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    }
    return out;
}

QString upperCaseLatin(const QString &textArg) {
    QString text = textArg;
    for (QChar &c : text) {
        const ushort u = c.unicode();
        // Codes 224-252 move down by 32, so "é" (233) becomes "É" (201); codes 253-255 are left
        // alone.
        if ((u >= 'a' && u <= 'z') || (u >= 224 && u <= 252))
            c = QChar(ushort(u - 32));
    }
    return text;
}

QString attrValue(const QString &line, const QString &name) {
    bool found = false;
    const QStringView value = settings_scan::attrOf(QStringView(line), QStringView(name), found);
    // found tells an empty value (name="") apart from a missing attribute, which gives kNoneName.
    return found ? value.toString() : kNoneName;
}

int findLineContaining(const QStringList &list, const QString &text, int start, bool forward) {
    const int count = int(list.size());
    // A start past the end finds nothing in either direction, and an empty list always gives -1.
    if (start >= count)
        return -1;
    if (forward) {
        // A negative start is raised to 0 when searching forwards. When searching backwards, it
        // makes the loop run zero times.
        for (int i = std::max(start, 0); i < count; ++i)
            if (list.at(i).contains(text))
                return i;
    } else {
        for (int i = std::min(start, count - 1); i >= 0; --i)
            if (list.at(i).contains(text))
                return i;
    }
    return -1;
}

bool isValidNameChars(const QString &text) {
    // all_of is true on an empty range, so the empty text passes.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetter() || c.isDigit() || c == QLatin1Char('_') || c == QLatin1Char('-') ||
               c == QLatin1Char('.');
    });
}

bool isValidEmail(const QString &text) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // No "@" (-1) or one in first place (0) rejects the text.
    if (at <= 0)
        return false;
    const QString name = text.left(at);
    const QString domain = text.mid(at + 1);
    if (domain.size() < 5)
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    // The first dot must leave at least two characters after it: "bb.cc" passes, but "abc.d"
    // fails.
    if (dot < 0 || dot >= domain.size() - 2)
        return false;
    // A second "@" lands in domain and fails the character check.
    return isValidNameChars(name) && isValidNameChars(domain);
}

QString newGuidText() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool isMultiple(double value, double divisor) {
    if (divisor == 0)
        return false;
    const double quotient = value / divisor;
    // isfinite rejects infinite and NaN quotients. For example, 7.5 and 2.5 give exactly 3, which
    // equals its truncation.
    return std::isfinite(quotient) && quotient == std::trunc(quotient);
}
