#include "core/settings_escape.h"

#include "core/settings_scan.h"

#include "core/settings_document.h"
#include "core/text_codec.h"

namespace {

bool matchesAt(QStringView aText, qsizetype aPos, QStringView aWord) {
    return aText.size() - aPos >= aWord.size() && aText.sliced(aPos, aWord.size()) == aWord;
}

bool hasLineBreak(QStringView aText) {
    for (QChar c : aText)
        if (c == u'\r' || c == u'\n')
            return true;
    return false;
}

// An attribute the reader looks up, written inside a name as " Tipo=" and the like.
bool hasAttributeLookalike(QStringView aText) {
    static const QStringView kAttrs[] = {u"Nome", u"Tipo", u"Desc", u"Esc"};
    for (qsizetype eq = aText.indexOf(u'='); eq >= 0; eq = aText.indexOf(u'=', eq + 1)) {
        qsizetype start = eq;
        while (start > 0 && aText[start - 1] != u' ' && aText[start - 1] != u'"')
            --start;
        if (start == 0 || aText[start - 1] != u' ')
            continue;
        const QStringView word = aText.sliced(start, eq - start);
        for (QStringView attr : kAttrs)
            if (SameName(word, attr))
                return true;
    }
    return false;
}

} // namespace

unsigned TagFlags(QStringView aLine) { return settings_scan::tagFlags(aLine); }

bool NameNeedsEscape(QStringView aText) {
    return aText.contains(u'"') || hasLineBreak(aText) ||
           (TagFlags(aText) & ~unsigned(tfCloseKeyLower)) != 0 || hasAttributeLookalike(aText);
}

bool ValueNeedsEscape(QStringView aText) {
    return hasLineBreak(aText) || (TagFlags(aText) & ~unsigned(tfCloseKeyLower)) != 0;
}

bool ItemNeedsEscape(QStringView aText) { return hasLineBreak(aText) || TagFlags(aText) != 0; }

void AppendEscaped(QString &aOut, QStringView aText) {
    for (QChar c : aText) {
        switch (c.unicode()) {
        case u'&': aOut += QLatin1String("&amp;"); break;
        case u'"': aOut += QLatin1String("&quot;"); break;
        case u'<': aOut += QLatin1String("&lt;"); break;
        case u'=': aOut += QLatin1String("&#61;"); break;
        case u'\r': aOut += QLatin1String("&#13;"); break;
        case u'\n': aOut += QLatin1String("&#10;"); break;
        default: aOut += c;
        }
    }
}

QString EscapedText(QStringView aText) {
    QString out;
    out.reserve(aText.size() + 16);
    AppendEscaped(out, aText);
    return out;
}

QString UnescapedText(QStringView aText) {
    static const struct {
        QStringView entity;
        QChar ch;
    } kEntities[] = {{u"&amp;", u'&'},  {u"&quot;", u'"'}, {u"&lt;", u'<'},
                     {u"&#61;", u'='}, {u"&#13;", u'\r'}, {u"&#10;", u'\n'}};
    QString out;
    out.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i) {
        bool replaced = false;
        if (aText[i] == u'&') {
            for (const auto &e : kEntities) {
                if (matchesAt(aText, i, e.entity)) {
                    out += e.ch;
                    i += e.entity.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += aText[i];
    }
    return out;
}

QStringView AttrOf(QStringView aLine, const char *aName) {
    bool found = false;
    const QStringView value = settings_scan::attrOf(aLine, aName, found);
    return found ? value : QStringView(kNoneName);
}
