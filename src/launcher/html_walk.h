#pragma once

// The parser's one pass, shared by THTMLParser (16-bit text) and the bookmark reader, which also
// walks valid UTF-8 bytes as they are: every mark the pass looks for is ASCII, and an ASCII byte
// is never part of a longer UTF-8 sequence, so tags and texts fall at the same places. Letter case
// is compared as Qt compares it; a UTF-8 piece holding other than ASCII is decoded for that.

#include "launcher/html_entities.h"

#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

namespace htmlwalk {

using namespace Qt::Literals::StringLiterals;

template <typename Char> using View = std::basic_string_view<Char>;

inline bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

inline QStringView qview(View<char16_t> v) {
    return QStringView(v.data(), static_cast<qsizetype>(v.size()));
}

inline bool isAscii(View<char> v) {
    for (const char c : v)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

inline QString fromUtf8(View<char> v) {
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

// Equal, letter case ignored.
inline bool sameNoCase(View<char16_t> a, QStringView b) {
    return static_cast<qsizetype>(a.size()) == b.size() &&
           qview(a).compare(b, Qt::CaseInsensitive) == 0;
}
inline bool sameNoCase(View<char16_t> a, QLatin1StringView b) {
    return static_cast<qsizetype>(a.size()) == b.size() &&
           qview(a).compare(b, Qt::CaseInsensitive) == 0;
}
inline bool sameNoCase(View<char> a, QLatin1StringView b) {
    if (static_cast<qsizetype>(a.size()) < b.size())
        return false; // not even as bytes: its UTF-16 is never longer
    if (!isAscii(a)) {
        const QString wide = fromUtf8(a);
        return wide.size() == b.size() && wide.compare(b, Qt::CaseInsensitive) == 0;
    }
    if (static_cast<qsizetype>(a.size()) != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[static_cast<qsizetype>(i)].toLatin1());
        if ((x | (x >= 'A' && x <= 'Z' ? 0x20 : 0)) != (y | (y >= 'A' && y <= 'Z' ? 0x20 : 0)))
            return false;
    }
    return true;
}

// Whether text holds word, letter case ignored.
inline bool containsNoCase(View<char16_t> text, QLatin1StringView word) {
    return qview(text).contains(word, Qt::CaseInsensitive);
}
inline bool containsNoCase(View<char> text, QLatin1StringView word) {
    if (!isAscii(text))
        return fromUtf8(text).contains(word, Qt::CaseInsensitive);
    const qsizetype n = static_cast<qsizetype>(text.size());
    for (qsizetype i = 0; i + word.size() <= n; ++i)
        if (sameNoCase(text.substr(static_cast<size_t>(i), static_cast<size_t>(word.size())), word))
            return true;
    return false;
}

// The first c in text from on, or npos: block searches (memchr for bytes).
inline size_t findChar(View<char> text, char c, size_t from) {
    return text.find(c, from);
}
inline size_t findChar(View<char16_t> text, char16_t c, size_t from) {
    if (from >= text.size())
        return View<char16_t>::npos;
    const qsizetype at = qview(text).indexOf(QChar(c), static_cast<qsizetype>(from));
    return at < 0 ? View<char16_t>::npos : static_cast<size_t>(at);
}

// Whether a tag holds "!--" anywhere; most tags hold no "!" at all.
template <typename Char> bool holdsCommentMark(View<Char> tag) {
    for (size_t i = findChar(tag, Char('!'), 0); i != View<Char>::npos;
         i = findChar(tag, Char('!'), i + 1))
        if (tag.substr(i + 1, 2).size() == 2 && tag[i + 1] == Char('-') && tag[i + 2] == Char('-'))
            return true;
    return false;
}

// A tag's name: its text up to the first blank.
template <typename Char> View<Char> nameOf(View<Char> tag) {
    size_t end = 0;
    while (end < tag.size() && !isBlank(static_cast<char16_t>(tag[end])))
        ++end;
    return tag.substr(0, end);
}

// Each attribute of a tag with its raw value, read as tokens (see tagAttribute), until
// take(name, value) returns true.
template <typename Char, typename Take> void forEachAttribute(View<Char> tag, Take take) {
    auto blank = [&](size_t i) { return isBlank(static_cast<char16_t>(tag[i])); };
    const size_t n = tag.size();
    size_t i = 0;
    while (i < n && !blank(i)) // the tag's own name
        ++i;
    while (i < n) {
        while (i < n && (blank(i) || tag[i] == Char('/')))
            ++i;
        const size_t nameFrom = i;
        while (i < n && !blank(i) && tag[i] != Char('=') && tag[i] != Char('/'))
            ++i;
        const View<Char> attr = tag.substr(nameFrom, i - nameFrom);
        size_t j = i;
        while (j < n && blank(j))
            ++j;
        View<Char> value;
        if (j < n && tag[j] == Char('=')) {
            ++j;
            while (j < n && blank(j))
                ++j;
            if (j < n && (tag[j] == Char('"') || tag[j] == Char('\''))) {
                const size_t close = findChar(tag, tag[j], j + 1);
                const size_t end = close == View<Char>::npos ? n : close;
                value = tag.substr(j + 1, end - j - 1);
                j = close == View<Char>::npos ? n : close + 1;
            } else {
                const size_t from = j;
                while (j < n && !blank(j))
                    ++j;
                value = tag.substr(from, j - from);
            }
            i = j;
        }
        if (!attr.empty() && take(attr, value))
            return;
        if (i == nameFrom && i < n) // nothing taken: step over what stopped the name
            ++i;
    }
}

// The raw value of attribute name in a tag (the first of that name).
template <typename Char, typename Name>
std::optional<View<Char>> attribute(View<Char> tag, Name name) {
    std::optional<View<Char>> found;
    forEachAttribute(tag, [&](View<Char> attr, View<Char> value) {
        if (sameNoCase(attr, name))
            found = value;
        return found.has_value();
    });
    return found;
}

// Text as reported: references decoded, each line break (CR LF, CR or LF) one blank. No
// reference spans a blank, so the pieces between line breaks decode on their own.
QStringView cleanText(QStringView text, QString &scratch);

// Pieces of valid UTF-8 decoded into a buffer kept between pieces.
class TUtf8Pieces {
public:
    QStringView decode(View<char> piece, QString &out) {
        out.resize(static_cast<qsizetype>(piece.size())); // never more UTF-16 units than bytes
        QChar *to = out.data();
        size_t i = 0;
        // Most pieces are ASCII: widened here, the rest by the decoder.
        for (; i < piece.size() && static_cast<unsigned char>(piece[i]) < 0x80; ++i)
            *to++ = QLatin1Char(piece[i]);
        if (i < piece.size())
            to = m_decoder.appendToBuffer(
                to, QByteArrayView(piece.data() + i, static_cast<qsizetype>(piece.size() - i)));
        out.truncate(to - out.constData());
        return out;
    }

private:
    // A U+FEFF inside the text is text.
    QStringDecoder m_decoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                         QStringConverter::Flag::ConvertInitialBom};
};

// The pass: sink.text(text) for the raw text between two tags (not the text after the last tag),
// sink.tag(tag, name) for every tag but comments (the text after the tag's last "<"),
// sink.comment(body) and sink.title(raw) at each "/TITLE" with the title's raw text (the last
// text since "TITLE", with the tags after it that do not hold "/TITLE").
template <typename Char, typename Sink> void walk(View<Char> text, Sink &sink) {
    constexpr auto npos = View<Char>::npos;
    bool buffering = false;
    std::basic_string<Char> buffer;
    const size_t n = text.size();
    size_t pos = 0;
    size_t nextLt = findChar(text, Char('<'), 0); // the first "<" from pos on
    while (pos < n) {
        const size_t lt = nextLt;
        if (lt == npos)
            break; // text after the last tag is not reported
        if (lt > pos) {
            const View<Char> between = text.substr(pos, lt - pos);
            if (buffering)
                buffer.assign(between);
            else
                sink.text(between);
        }
        const size_t gt = findChar(text, Char('>'), lt + 1);
        if (gt == npos)
            break; // an unclosed tag at the end
        // The tag is what follows its last "<" (searched forwards: the next "<" is near).
        size_t from = lt;
        nextLt = findChar(text, Char('<'), lt + 1);
        for (; nextLt != npos && nextLt < gt; nextLt = findChar(text, Char('<'), nextLt + 1))
            from = nextLt;
        const View<Char> tag = text.substr(from + 1, gt - from - 1);
        pos = gt + 1;

        if (buffering && !containsNoCase(tag, "/TITLE"_L1)) {
            buffer += Char('<');
            buffer += tag;
            buffer += Char('>');
            continue;
        }
        if (tag.substr(0, 3).size() == 3 && tag[0] == Char('!') && tag[1] == Char('-') &&
            tag[2] == Char('-')) {
            View<Char> body = tag.substr(3);
            if (body.size() >= 2 && body[body.size() - 1] == Char('-') &&
                body[body.size() - 2] == Char('-'))
                body.remove_suffix(2);
            if (!body.empty() && body.front() == Char(' '))
                body.remove_prefix(1);
            if (!body.empty() && body.back() == Char(' '))
                body.remove_suffix(1);
            sink.comment(body);
            continue;
        }
        const View<Char> name = nameOf(tag);
        sink.tag(tag, name);
        if (sameNoCase(name, "TITLE"_L1)) {
            buffering = true;
        } else if (sameNoCase(name, "/TITLE"_L1)) {
            buffering = false;
            sink.title(View<Char>(buffer));
            buffer.clear();
        }
    }
}

} // namespace htmlwalk
