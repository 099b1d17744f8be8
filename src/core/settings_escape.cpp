#include "core/settings_escape.h"

#include "core/settings_scan.h"

#include "core/settings_document.h"
#include "core/text_codec.h"

namespace {

bool matchesAt(QStringView aText, qsizetype aPos, QStringView aWord) {
    return aText.size() - aPos >= aWord.size() && aText.sliced(aPos, aWord.size()) == aWord;
}

// An attribute the reader looks up, written inside a name as " Tipo=" and the like: the run
// before "=" back to the last blank (at aLastBlank, -1 for none) is one of them.
bool isAttributeLookalike(QStringView aText, qsizetype aEq, qsizetype aLastBlank) {
    if (aLastBlank < 0)
        return false; // the run reaches back into the attribute's own name
    const QStringView word = aText.sliced(aLastBlank + 1, aEq - aLastBlank - 1);
    for (QStringView attr : {u"Nome", u"Tipo", u"Desc", u"Esc"})
        if (SameName(word, attr))
            return true;
    return false;
}

enum class TPlace { Name, Value, Item };

// One pass over the text: only blanks, '"', CR, LF, '<' and '=' can matter, and all of them sort at
// or below '='.
bool needsEscape(QStringView aText, TPlace aPlace) {
    const char16_t *p = aText.utf16();
    const qsizetype n = aText.size();
    qsizetype lastBlank = -1; // kept as we go: looking back from every "=" would be quadratic
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c > u'=')
            continue;
        switch (c) {
        case u' ': lastBlank = i; break;
        case u'\r':
        case u'\n': return true;
        case u'"':
            if (aPlace == TPlace::Name)
                return true;
            break;
        case u'=':
            if (aPlace == TPlace::Name && isAttributeLookalike(aText, i, lastBlank))
                return true;
            break;
        case u'<': {
            const unsigned tags = settings_scan::tagFlags(aText.sliced(i, std::min<qsizetype>(n - i, 9)));
            const unsigned ignored = aPlace == TPlace::Item ? 0u : unsigned(tfCloseKeyLower);
            if (tags & ~ignored)
                return true;
            break;
        }
        default: break;
        }
    }
    return false;
}

} // namespace

unsigned TagFlags(QStringView aLine) { return settings_scan::tagFlags(aLine); }

bool NameNeedsEscape(QStringView aText) { return needsEscape(aText, TPlace::Name); }

bool ValueNeedsEscape(QStringView aText) { return needsEscape(aText, TPlace::Value); }

bool ItemNeedsEscape(QStringView aText) { return needsEscape(aText, TPlace::Item); }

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
