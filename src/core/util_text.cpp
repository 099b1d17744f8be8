#include "core/util_text.h"

#include "core/settings_document.h"
#include "core/settings_scan.h"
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

QString AsciiUpperCase(QStringView aText) {
    QString out(aText.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const char16_t c = aText[i].unicode();
        d[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    }
    return out;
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
    bool found = false;
    const QStringView value = settings_scan::attrOf(QStringView(aLine), QStringView(aName), found);
    return found ? value.toString() : kNoneName;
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
