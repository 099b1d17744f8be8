#pragma once

// Scanning helpers shared by the reader (on the file's bytes) and the writer's escape checks (on
// text). Every tag and attribute the format uses is ASCII, so the same rules hold for UTF-8 and
// Windows-1252 bytes as for UTF-16 text.

#include "core/settings_document.h"
#include "core/settings_escape.h"

#include <QByteArrayView>
#include <QStringView>

#include <cstring>
#include <string_view>

namespace settings_scan {

inline qsizetype indexOf(QByteArrayView text, char charValue, qsizetype from = 0) {
    if (from >= text.size())
        return -1;
    const void *p = std::memchr(text.data() + from, charValue, size_t(text.size() - from));
    return p ? static_cast<const char *>(p) - text.data() : -1;
}
inline qsizetype indexOf(QStringView text, char charValue, qsizetype from = 0) {
    return text.indexOf(QChar::fromLatin1(charValue), from);
}

inline unsigned unitAt(QByteArrayView text, qsizetype i) {
    return static_cast<unsigned char>(text.data()[i]);
}
inline unsigned unitAt(QStringView text, qsizetype i) {
    return text.data()[i].unicode();
}
inline unsigned unitAt(std::string_view text, qsizetype i) {
    return static_cast<unsigned char>(text[size_t(i)]);
}

// word (ASCII) stands in text at pos.
template <typename View> bool matchesAt(View text, qsizetype pos, const char *word) {
    const qsizetype n = qsizetype(std::strlen(word));
    if (text.size() - pos < n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (unitAt(text, pos + i) != static_cast<unsigned char>(word[i]))
            return false;
    return true;
}

// ASCII-only case-insensitive equality with an ASCII word of length characters.
template <typename View> bool sameWord(View text, const char *word, qsizetype length) {
    if (qsizetype(text.size()) != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned c = unitAt(text, i);
        const unsigned w = static_cast<unsigned char>(word[i]);
        if (c != w && ((c | 0x20u) != (w | 0x20u) || (w | 0x20u) - 'a' > 25u))
            return false;
    }
    return true;
}
inline bool sameWord(QStringView text, QStringView word) {
    return sameName(text, word);
}
template <typename View> inline bool sameWord(View text, const char *word) {
    return sameWord(text, word, qsizetype(std::strlen(word)));
}

template <typename View> View trimmed(View text) {
    qsizetype b = 0, e = text.size();
    while (b < e && unitAt(text, b) <= 32)
        ++b;
    while (e > b && unitAt(text, e - 1) <= 32)
        --e;
    return text.sliced(b, e - b);
}

// first: where the line's first '<' is (-1 for none), when the caller knows it already.
template <typename View> unsigned tagFlags(View line, qsizetype first) {
    unsigned flags = 0;
    for (qsizetype p = first; p >= 0; p = indexOf(line, '<', p + 1)) {
        if (p + 1 >= line.size())
            break;
        if (unitAt(line, p + 1) == '/') {
            if (matchesAt(line, p + 2, "Section"))
                flags |= tfCloseSection;
            else if (matchesAt(line, p + 2, "Header"))
                flags |= tfCloseHeader;
            else if (matchesAt(line, p + 2, "Key"))
                flags |= tfCloseKey;
            else if (matchesAt(line, p + 2, "key"))
                flags |= tfCloseKeyLower;
        } else if (matchesAt(line, p + 1, "Key")) {
            flags |= tfKey;
        } else if (matchesAt(line, p + 1, "Section")) {
            flags |= tfSection;
        } else if (matchesAt(line, p + 1, "Header")) {
            flags |= tfHeader;
        } else if (matchesAt(line, p + 1, "Manager")) {
            flags |= tfManager;
        }
    }
    return flags;
}

template <typename View> unsigned tagFlags(View line) {
    return tagFlags(line, indexOf(line, '<'));
}

// The "=" after the one at eq: a run of them is walked without a search call for each.
template <typename View> qsizetype nextEquals(View line, qsizetype eq) {
    if (eq + 1 < line.size() && unitAt(line, eq + 1) == '=')
        return eq + 1;
    return indexOf(line, '=', eq + 1);
}

// Where an attribute's value starts: two characters after its "=", the one right after it taken
// for the opening quote whatever it is. In UTF-8 that character may take several bytes.
template <typename View> qsizetype valueStart(View, qsizetype eq) {
    return eq + 2;
}
inline qsizetype valueStart(QByteArrayView line, qsizetype eq) {
    qsizetype from = eq + 2;
    if (eq + 1 < line.size() && unitAt(line, eq + 1) >= 0xC0)
        while (from < line.size() && (unitAt(line, from) & 0xC0u) == 0x80u)
            ++from;
    return from;
}

// Where the attribute name before each "=" of a line starts: right after the nearest blank before
// it, or at the line start. Asked for the "=" of one line from left to right, it looks at each
// character once: a run of many "=" with no blank must not be walked back at every one.
template <typename View> class TNameStart {
public:
    explicit TNameStart(View line) : m_line(line) {}
    qsizetype before(qsizetype eq) {
        for (; m_scanned < eq; ++m_scanned)
            if (unitAt(m_line, m_scanned) == ' ')
                m_start = m_scanned + 1;
        return m_start;
    }

private:
    View m_line;
    qsizetype m_scanned = 0;
    qsizetype m_start = 0;
};

// The attribute rule; found is false when the line has no such attribute ("None").
template <typename View, typename Name> View attrOf(View lineArg, Name name, bool &found) {
    const View line = trimmed(lineArg);
    TNameStart<View> names(line);
    for (qsizetype eq = indexOf(line, '='); eq >= 0; eq = nextEquals(line, eq)) {
        const qsizetype start = names.before(eq);
        if (!sameWord(line.sliced(start, eq - start), name))
            continue;
        found = true;
        const qsizetype from = valueStart(line, eq);
        if (from >= line.size())
            return line.sliced(line.size(), 0);
        qsizetype to = indexOf(line, '"', from);
        if (to < 0)
            to = line.size();
        return line.sliced(from, to - from);
    }
    found = false;
    return line.sliced(0, 0);
}

// Several attributes of one line in one pass, each as attrOf would find it: for lines with many
// "=", where asking for each name in turn would walk the line once per name.
template <typename View, size_t N>
void attrsOf(View lineArg, const char *const (&namesArg)[N], View (&values)[N], bool (&found)[N]) {
    const View line = trimmed(lineArg);
    TNameStart<View> names(line);
    size_t missing = N;
    for (size_t i = 0; i < N; ++i) {
        found[i] = false;
        values[i] = line.sliced(0, 0);
    }
    for (qsizetype eq = indexOf(line, '='); eq >= 0 && missing > 0; eq = nextEquals(line, eq)) {
        const qsizetype start = names.before(eq);
        const View name = line.sliced(start, eq - start);
        for (size_t i = 0; i < N; ++i) {
            if (found[i] || !sameWord(name, namesArg[i]))
                continue;
            found[i] = true;
            --missing;
            const qsizetype from = valueStart(line, eq);
            if (from >= line.size()) {
                values[i] = line.sliced(line.size(), 0);
            } else {
                qsizetype to = indexOf(line, '"', from);
                if (to < 0)
                    to = line.size();
                values[i] = line.sliced(from, to - from);
            }
        }
    }
}

// Every attribute of a line at once, by the same rule (one candidate per "=", in order), for lines
// that are asked for several: the first max candidates; more is true when the line has more.
template <typename View> struct TAttribute {
    View name;
    View value;
};

template <typename View, size_t N>
int attributesOf(View lineArg, TAttribute<View> (&out)[N], bool &more) {
    const View line = trimmed(lineArg);
    TNameStart<View> names(line);
    int count = 0;
    more = false;
    for (qsizetype eq = indexOf(line, '='); eq >= 0; eq = nextEquals(line, eq)) {
        if (count == int(N)) {
            more = true;
            break;
        }
        const qsizetype start = names.before(eq);
        const qsizetype from = valueStart(line, eq);
        View value = line.sliced(line.size(), 0);
        if (from < line.size()) {
            qsizetype to = indexOf(line, '"', from);
            if (to < 0)
                to = line.size();
            value = line.sliced(from, to - from);
        }
        out[count++] = {line.sliced(start, eq - start), value};
    }
    return count;
}

} // namespace settings_scan

namespace settings_scan {

// Value texts of the scalar types, already trimmed. False when the text does not convert.
bool parseInt(std::string_view text, qint64 &value);
bool parseBool(std::string_view text, bool &value);
// Either decimal separator is accepted, so a file written under another locale still reads.
bool parseFloat(std::string_view text, double &value);

} // namespace settings_scan
