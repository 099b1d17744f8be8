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

inline qsizetype indexOf(QByteArrayView aText, char aChar, qsizetype aFrom = 0) {
    if (aFrom >= aText.size())
        return -1;
    const void *p = std::memchr(aText.data() + aFrom, aChar, size_t(aText.size() - aFrom));
    return p ? static_cast<const char *>(p) - aText.data() : -1;
}
inline qsizetype indexOf(QStringView aText, char aChar, qsizetype aFrom = 0) {
    return aText.indexOf(QChar::fromLatin1(aChar), aFrom);
}

inline unsigned unitAt(QByteArrayView aText, qsizetype i) {
    return static_cast<unsigned char>(aText.data()[i]);
}
inline unsigned unitAt(QStringView aText, qsizetype i) { return aText.data()[i].unicode(); }
inline unsigned unitAt(std::string_view aText, qsizetype i) {
    return static_cast<unsigned char>(aText[size_t(i)]);
}

// aWord (ASCII) stands in aText at aPos.
template <typename View> bool matchesAt(View aText, qsizetype aPos, const char *aWord) {
    const qsizetype n = qsizetype(std::strlen(aWord));
    if (aText.size() - aPos < n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (unitAt(aText, aPos + i) != static_cast<unsigned char>(aWord[i]))
            return false;
    return true;
}

// ASCII-only case-insensitive equality with an ASCII word of aLength characters.
template <typename View> bool sameWord(View aText, const char *aWord, qsizetype aLength) {
    if (qsizetype(aText.size()) != aLength)
        return false;
    for (qsizetype i = 0; i < aLength; ++i) {
        const unsigned c = unitAt(aText, i);
        const unsigned w = static_cast<unsigned char>(aWord[i]);
        if (c != w && ((c | 0x20u) != (w | 0x20u) || (w | 0x20u) - 'a' > 25u))
            return false;
    }
    return true;
}
inline bool sameWord(QStringView aText, QStringView aWord) { return SameName(aText, aWord); }
template <typename View> inline bool sameWord(View aText, const char *aWord) {
    return sameWord(aText, aWord, qsizetype(std::strlen(aWord)));
}

template <typename View> View trimmed(View aText) {
    qsizetype b = 0, e = aText.size();
    while (b < e && unitAt(aText, b) <= 32)
        ++b;
    while (e > b && unitAt(aText, e - 1) <= 32)
        --e;
    return aText.sliced(b, e - b);
}

template <typename View> unsigned tagFlags(View aLine) {
    unsigned flags = 0;
    for (qsizetype p = indexOf(aLine, '<'); p >= 0; p = indexOf(aLine, '<', p + 1)) {
        if (p + 1 >= aLine.size())
            break;
        if (unitAt(aLine, p + 1) == '/') {
            if (matchesAt(aLine, p + 2, "Section"))
                flags |= tfCloseSection;
            else if (matchesAt(aLine, p + 2, "Header"))
                flags |= tfCloseHeader;
            else if (matchesAt(aLine, p + 2, "Key"))
                flags |= tfCloseKey;
            else if (matchesAt(aLine, p + 2, "key"))
                flags |= tfCloseKeyLower;
        } else if (matchesAt(aLine, p + 1, "Key")) {
            flags |= tfKey;
        } else if (matchesAt(aLine, p + 1, "Section")) {
            flags |= tfSection;
        } else if (matchesAt(aLine, p + 1, "Header")) {
            flags |= tfHeader;
        } else if (matchesAt(aLine, p + 1, "Manager")) {
            flags |= tfManager;
        }
    }
    return flags;
}

// Where the attribute name before each "=" of a line starts: right after the nearest blank before
// it, or at the line start. Asked for the "=" of one line from left to right, it looks at each
// character once: a run of many "=" with no blank must not be walked back at every one.
template <typename View> class TNameStart {
public:
    explicit TNameStart(View aLine) : FLine(aLine) {}
    qsizetype before(qsizetype aEq) {
        for (; FScanned < aEq; ++FScanned)
            if (unitAt(FLine, FScanned) == ' ')
                FStart = FScanned + 1;
        return FStart;
    }

private:
    View FLine;
    qsizetype FScanned = 0;
    qsizetype FStart = 0;
};

// The attribute rule; found is false when the line has no such attribute ("None").
template <typename View, typename Name> View attrOf(View aLine, Name aName, bool &aFound) {
    const View line = trimmed(aLine);
    TNameStart<View> names(line);
    for (qsizetype eq = indexOf(line, '='); eq >= 0; eq = indexOf(line, '=', eq + 1)) {
        const qsizetype start = names.before(eq);
        if (!sameWord(line.sliced(start, eq - start), aName))
            continue;
        aFound = true;
        const qsizetype from = eq + 2;
        if (from >= line.size())
            return line.sliced(line.size(), 0);
        qsizetype to = indexOf(line, '"', from);
        if (to < 0)
            to = line.size();
        return line.sliced(from, to - from);
    }
    aFound = false;
    return line.sliced(0, 0);
}

// Several attributes of one line in one pass, each as attrOf would find it: for lines with many
// "=", where asking for each name in turn would walk the line once per name.
template <typename View, size_t N>
void attrsOf(View aLine, const char *const (&aNames)[N], View (&aValues)[N], bool (&aFound)[N]) {
    const View line = trimmed(aLine);
    TNameStart<View> names(line);
    size_t missing = N;
    for (size_t i = 0; i < N; ++i) {
        aFound[i] = false;
        aValues[i] = line.sliced(0, 0);
    }
    for (qsizetype eq = indexOf(line, '='); eq >= 0 && missing > 0;
         eq = indexOf(line, '=', eq + 1)) {
        const qsizetype start = names.before(eq);
        const View name = line.sliced(start, eq - start);
        for (size_t i = 0; i < N; ++i) {
            if (aFound[i] || !sameWord(name, aNames[i]))
                continue;
            aFound[i] = true;
            --missing;
            const qsizetype from = eq + 2;
            if (from >= line.size()) {
                aValues[i] = line.sliced(line.size(), 0);
            } else {
                qsizetype to = indexOf(line, '"', from);
                if (to < 0)
                    to = line.size();
                aValues[i] = line.sliced(from, to - from);
            }
        }
    }
}

// Every attribute of a line at once, by the same rule (one candidate per "=", in order), for lines
// that are asked for several: the first aMax candidates; aMore is true when the line has more.
template <typename View> struct TAttribute {
    View name;
    View value;
};

template <typename View, size_t N>
int attributesOf(View aLine, TAttribute<View> (&aOut)[N], bool &aMore) {
    const View line = trimmed(aLine);
    TNameStart<View> names(line);
    int count = 0;
    aMore = false;
    for (qsizetype eq = indexOf(line, '='); eq >= 0; eq = indexOf(line, '=', eq + 1)) {
        if (count == int(N)) {
            aMore = true;
            break;
        }
        const qsizetype start = names.before(eq);
        const qsizetype from = eq + 2;
        View value = line.sliced(line.size(), 0);
        if (from < line.size()) {
            qsizetype to = indexOf(line, '"', from);
            if (to < 0)
                to = line.size();
            value = line.sliced(from, to - from);
        }
        aOut[count++] = {line.sliced(start, eq - start), value};
    }
    return count;
}

} // namespace settings_scan


namespace settings_scan {

// Value texts of the scalar types, already trimmed. False when the text does not convert.
bool parseInt(std::string_view aText, qint64 &aValue);
bool parseBool(std::string_view aText, bool &aValue);
// Either decimal separator is accepted, so a file written under another locale still reads.
bool parseFloat(std::string_view aText, double &aValue);

} // namespace settings_scan
