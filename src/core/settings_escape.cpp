#include "core/settings_escape.h"

#include "core/settings_scan.h"

#include "core/settings_document.h"
#include "core/text_codec.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace {

bool matchesAt(QStringView text, qsizetype pos, QStringView word) {
    return text.size() - pos >= word.size() && text.sliced(pos, word.size()) == word;
}

// An attribute the reader looks up, written inside a name as " Tipo=" and the like: the run
// before "=" back to the last blank (at lastBlank, -1 for none) is one of them.
template <typename View> bool isAttributeLookalike(View text, qsizetype eq, qsizetype lastBlank) {
    if (lastBlank < 0)
        return false; // the run reaches back into the attribute's own name
    const View word = text.sliced(lastBlank + 1, eq - lastBlank - 1);
    for (const char *attr : {"Nome", "Tipo", "Desc", "Esc"})
        if (settings_scan::sameWord(word, attr))
            return true;
    return false;
}

enum class TPlace { Name, Value, Item };

// The characters up to '=' that can matter.
constexpr auto kMatters = [] {
    std::array<bool, '=' + 1> m{};
    for (char c : {' ', '\r', '\n', '"', '=', '<'})
        m[size_t(c)] = true;
    return m;
}();

// Whether any of eight bytes is one that can matter (never false when one is).
bool mayMatter(const char *p) {
    constexpr quint64 kOnes = 0x0101010101010101ull;
    quint64 w;
    std::memcpy(&w, p, 8);
    quint64 found = 0;
    for (char c : {' ', '\r', '\n', '"', '=', '<'}) {
        const quint64 v = w ^ (kOnes * static_cast<unsigned char>(c));
        found |= (v - kOnes) & ~v;
    }
    return (found & (kOnes << 7)) != 0;
}

// One pass over the text: only blanks, '"', CR, LF, '<' and '=' can matter, and all of them sort at
// or below '='. Text is UTF-16 or UTF-8: both hold these as themselves.
template <typename View> bool needsEscape(View text, TPlace place) {
    const qsizetype n = text.size();
    qsizetype lastBlank = -1; // kept as we go: looking back from every "=" would be quadratic
    for (qsizetype i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<View, QByteArrayView>) {
            // Eight bytes at once while none of them can matter.
            while (i + 8 <= n && !mayMatter(text.data() + i))
                i += 8;
            if (i == n)
                break;
        }
        const unsigned c = settings_scan::unitAt(text, i);
        if (c > '=' || !kMatters[c])
            continue;
        switch (c) {
        case ' ':
            lastBlank = i;
            break;
        case '\r':
        case '\n':
            return true;
        case '"':
            if (place == TPlace::Name)
                return true;
            break;
        case '=':
            if (place == TPlace::Name && isAttributeLookalike(text, i, lastBlank))
                return true;
            break;
        case '<': {
            const unsigned tags =
                settings_scan::tagFlags(text.sliced(i, std::min<qsizetype>(n - i, 9)));
            const unsigned ignored = place == TPlace::Item ? 0u : unsigned(tfCloseKeyLower);
            if (tags & ~ignored)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

} // namespace

unsigned tagFlags(QStringView line) {
    return settings_scan::tagFlags(line);
}

bool nameNeedsEscape(QStringView text) {
    return needsEscape(text, TPlace::Name);
}

bool valueNeedsEscape(QStringView text) {
    return needsEscape(text, TPlace::Value);
}

bool itemNeedsEscape(QStringView text) {
    return needsEscape(text, TPlace::Item);
}

bool nameNeedsEscape(QByteArrayView utf8) {
    return needsEscape(utf8, TPlace::Name);
}

bool valueNeedsEscape(QByteArrayView utf8) {
    return needsEscape(utf8, TPlace::Value);
}

bool itemNeedsEscape(QByteArrayView utf8) {
    return needsEscape(utf8, TPlace::Item);
}

void appendEscaped(QByteArray &out, QByteArrayView utf8) {
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '=':
            out += "&#61;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += "&#10;";
            break;
        default:
            out += c;
        }
    }
}

void appendEscaped(QString &out, QStringView text) {
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'=':
            out += QLatin1String("&#61;");
            break;
        case u'\r':
            out += QLatin1String("&#13;");
            break;
        case u'\n':
            out += QLatin1String("&#10;");
            break;
        default:
            out += c;
        }
    }
}

QString escapedText(QStringView text) {
    QString out;
    out.reserve(text.size() + 16);
    appendEscaped(out, text);
    return out;
}

QString unescapedText(QStringView text) {
    static const struct {
        QStringView entity;
        QChar ch;
    } kEntities[] = {{u"&amp;", u'&'}, {u"&quot;", u'"'}, {u"&lt;", u'<'},
                     {u"&#61;", u'='}, {u"&#13;", u'\r'}, {u"&#10;", u'\n'}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == u'&') {
            for (const auto &e : kEntities) {
                if (matchesAt(text, i, e.entity)) {
                    out += e.ch;
                    i += e.entity.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i];
    }
    return out;
}

QStringView attrOf(QStringView line, const char *name) {
    bool found = false;
    const QStringView value = settings_scan::attrOf(line, name, found);
    return found ? value : QStringView(kNoneName);
}
