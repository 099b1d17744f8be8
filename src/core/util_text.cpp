#include "core/util_text.h"

#include "core/settings_document.h"
#include "core/text_codec.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

QString ShortenMiddle(const QString &aText, int aMax) {
    if (aMax >= aText.size())
        return aText;
    const int half = aMax / 2;
    const qsizetype head = std::max(half - 4, 0);
    // Tail from the 1-based position length - half + 3 to the end.
    const qsizetype tailFrom = std::max<qsizetype>(aText.size() - half + 2, 0);
    return aText.left(head) + QStringLiteral("... ...") + aText.mid(tailFrom);
}

QString ReplaceAll(const QString &aOld, const QString &aNew, const QString &aText) {
    QString text = aText;
    if (aOld.isEmpty())
        return text;
    if (aNew.contains(aOld))
        return text.replace(aOld, aNew);
    while (text.contains(aOld))
        text.replace(aOld, aNew);
    return text;
}

QString UpperCaseLatin(const QString &aText) {
    QString text = aText;
    for (QChar &c : text) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 224 && u <= 252))
            c = QChar(ushort(u - 32));
    }
    return text;
}

QString AttrValue(const QString &aLine, const QString &aName) {
    const QStringView line = TrimText(aLine);
    for (qsizetype eq = line.indexOf(QLatin1Char('=')); eq >= 0;
         eq = line.indexOf(QLatin1Char('='), eq + 1)) {
        qsizetype start = eq;
        while (start > 0 && line.at(start - 1) != QLatin1Char(' '))
            --start;
        if (!SameName(line.sliced(start, eq - start), aName))
            continue;
        const qsizetype from = eq + 2; // the opening quote is skipped unseen
        if (from >= line.size())
            return QString();
        qsizetype to = line.indexOf(QLatin1Char('"'), from);
        if (to < 0)
            to = line.size();
        return line.sliced(from, to - from).toString();
    }
    return QStringLiteral("None");
}

int FindLineContaining(const QStringList &aList, const QString &aText, int aStart, bool aForward) {
    const int count = int(aList.size());
    if (aStart >= count)
        return -1;
    if (aForward) {
        for (int i = std::max(aStart, 0); i < count; ++i)
            if (aList.at(i).contains(aText))
                return i;
    } else {
        for (int i = std::min(aStart, count - 1); i >= 0; --i)
            if (aList.at(i).contains(aText))
                return i;
    }
    return -1;
}

bool IsValidNameChars(const QString &aText) {
    return std::all_of(aText.begin(), aText.end(), [](QChar c) {
        return c.isLetter() || c.isDigit() || c == QLatin1Char('_') || c == QLatin1Char('-') ||
               c == QLatin1Char('.');
    });
}

bool IsValidEmail(const QString &aText) {
    const qsizetype at = aText.indexOf(QLatin1Char('@'));
    if (at <= 0)
        return false;
    const QString name = aText.left(at);
    const QString domain = aText.mid(at + 1);
    if (domain.size() < 5)
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    if (dot < 0 || dot >= domain.size() - 2)
        return false;
    return IsValidNameChars(name) && IsValidNameChars(domain);
}

QString NewGuidText() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool IsMultiple(double aValue, double aDivisor) {
    if (aDivisor == 0)
        return false;
    const double quotient = aValue / aDivisor;
    return std::isfinite(quotient) && quotient == std::trunc(quotient);
}
