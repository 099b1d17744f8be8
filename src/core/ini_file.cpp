/*
 * Parses INI text into sections that keep every original line, so the file writes back unchanged
 * apart from edited keys. Section 0 is a headerless preamble for lines before the first "[...]".
 * Lookups scan every section of the given name, so duplicated sections act as one. Writes rebuild
 * only the touched line. encode joins header and line texts with CR LF in the encoding found on
 * read. updateFile refuses to write when the read failed.
 */
#include "core/ini_file.h"

#include "core/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Our INI files are a few lines long; anything this big is not one of them and is left alone
// rather than loaded into memory.
constexpr qint64 kMaxIniFileSize = 32 * 1024 * 1024;

// Only A–Z are folded, so "É" and "é" count as different names.
char16_t asciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

bool sameName(const QString &a, const QString &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a.at(i).unicode()) != asciiLower(b.at(i).unicode()))
            return false;
    return true;
}

bool hasLineBreak(const QString &text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A name is storable when it reads back as itself.
bool validName(const QString &name) {
    // Names with leading or trailing blanks are rejected because parse trims names on read and
    // would never find them again.
    return !name.isEmpty() && !hasLineBreak(name) && trimText(name).size() == name.size();
}

bool validSectionName(const QString &name) {
    // A "]" would end the header early, since parse cuts the name at the first "]".
    return validName(name) && !name.contains(QLatin1Char(']'));
}

bool validKeyName(const QString &key) {
    if (!validName(key) || key.contains(QLatin1Char('=')))
        return false;
    const QChar first = key.front();
    // A key starting with "[" would read back as a header or a plain line, and one starting with
    // ";" or "#" as a comment.
    return first != QLatin1Char('[') && first != QLatin1Char(';') && first != QLatin1Char('#');
}

QLocale numberLocale(const QLocale &localeArg) {
    QLocale locale = localeArg;
    // Writing omits thousands separators. Reading rejects them, so "1,000" fails instead of
    // silently becoming 1000 in a locale where "," groups digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName) {
    // The preamble section always exists, so parse and writeString can use m_sections.back()
    // without a check.
    m_sections.push_back({});
    QFile file(fileName);
    // A missing file leaves m_readOk true, so updateFile may create it.
    if (!file.exists())
        return;
    // Any failure here clears m_readOk, which blocks updateFile from overwriting a file it never
    // saw.
    if (QFileInfo(file).size() > kMaxIniFileSize || !file.open(QIODevice::ReadOnly)) {
        m_readOk = false;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readOk = false;
        return;
    }
    const TDecodedText decoded = decodeText(bytes);
    m_encoding = decoded.encoding;
    parse(decoded.text);
}

TIniFile TIniFile::fromBytes(const QByteArray &bytes) {
    TIniFile ini;
    ini.m_sections.push_back({});
    const TDecodedText decoded = decodeText(bytes);
    ini.m_encoding = decoded.encoding;
    ini.parse(decoded.text);
    return ini;
}

void TIniFile::parse(const QString &textArg) {
    const QStringList lines = splitLines(textArg);
    for (const QString &raw : lines) {
        const QStringView text = trimText(raw);
        if (text.startsWith(QLatin1Char('['))) {
            const qsizetype close = text.indexOf(QLatin1Char(']'));
            // close is at least 1 whenever "]" exists, because index 0 holds "[". A "[" line with
            // no "]" falls through as an ordinary line. For "[ Main ] ;x" the name is "Main",
            // while headerText keeps the whole line.
            if (close > 0) {
                TSection section;
                section.name = trimmedText(text.mid(1, close - 1));
                section.header = true;
                section.headerText = raw;
                m_sections.push_back(std::move(section));
                continue;
            }
        }
        TLine line{raw, {}, {}};
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        // Only the first "=" splits, so "a = b=c" gives key "a" and value "b=c". A line starting
        // with "=" gets no key.
        if (equals > 0 && !text.startsWith(QLatin1Char(';')) &&
            !text.startsWith(QLatin1Char('#')) && !text.startsWith(QLatin1Char('['))) {
            line.key = trimmedText(text.left(equals));
            line.value = trimmedText(text.mid(equals + 1));
        }
        m_sections.back().lines.push_back(std::move(line));
    }
}

// Sections are searched in file order and the first matching key wins. The preamble has no header
// and is never searched.
const TIniFile::TLine *TIniFile::findKey(const QString &sectionArg, const QString &key) const {
    for (const TSection &section : m_sections) {
        if (!section.header || !sameName(section.name, sectionArg))
            continue;
        for (const TLine &line : section.lines)
            if (!line.key.isEmpty() && sameName(line.key, key))
                return &line;
    }
    return nullptr;
}

QString TIniFile::readString(const QString &section, const QString &key,
                             const QString &defaultValue) const {
    const TLine *line = findKey(section, key);
    return line ? line->value : defaultValue;
}

int TIniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
    const TLine *line = findKey(section, key);
    if (!line)
        return defaultValue;
    const QString &text = line->value;
    bool ok = false;
    // A base-10 parse is tried first. "0x1F" and "$1F" then parse as hex to 31, while "1F" gives
    // the default.
    int value = text.toInt(&ok, 10);
    if (!ok && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        value = text.mid(2).toInt(&ok, 16);
    else if (!ok && text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    return ok ? value : defaultValue;
}

bool TIniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
    const TLine *line = findKey(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // Any integer counts, so "2" and "-1" both read as true.
    const int number = line->value.toInt(&ok, 10);
    if (ok)
        return number != 0;
    if (sameName(line->value, QStringLiteral("true")))
        return true;
    if (sameName(line->value, QStringLiteral("false")))
        return false;
    return defaultValue;
}

double TIniFile::readFloat(const QString &section, const QString &key, double defaultValue) const {
    const TLine *line = findKey(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // The user locale is tried first, then C. In a comma-decimal locale, "1,5" and "1.5" both give
    // 1.5. "inf" and "nan" fall back to the default.
    double value = numberLocale(QLocale()).toDouble(line->value, &ok);
    if (!ok)
        value = numberLocale(QLocale::c()).toDouble(line->value, &ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

bool TIniFile::writeString(const QString &sectionArg, const QString &key, const QString &valueArg) {
    if (!validSectionName(sectionArg) || !validKeyName(key))
        return false;
    QString value = valueArg;
    // CR LF is replaced first so that it becomes one space, not two.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));

    // findKey returns a pointer into m_sections, which this non-const method may change. The
    // rebuilt text uses the stored key spelling and drops the original spacing around "=".
    if (TLine *line = const_cast<TLine *>(findKey(sectionArg, key))) {
        line->value = value;
        line->text = line->key + QLatin1Char('=') + value;
        return true;
    }

    // A new key goes into the first section with that name, if there is one.
    TLine added{key + QLatin1Char('=') + value, key, value};
    for (TSection &section : m_sections) {
        if (!section.header || !sameName(section.name, sectionArg))
            continue;
        // After the section's last non-blank line, so blank separator lines stay below it.
        auto at = section.lines.end();
        // For lines "a=1", "", "" the key is inserted at index 1.
        while (at != section.lines.begin() && trimText((at - 1)->text).isEmpty())
            --at;
        section.lines.insert(at, std::move(added));
        return true;
    }

    TSection &last = m_sections.back();
    const bool empty = m_sections.size() == 1 && last.lines.empty();
    // A blank separator line goes before the new header unless the document is empty or already
    // ends with a blank line.
    if (!empty && (last.lines.empty() || !trimText(last.lines.back().text).isEmpty()))
        last.lines.push_back({});
    TSection section;
    section.name = sectionArg;
    section.header = true;
    section.headerText = QLatin1Char('[') + sectionArg + QLatin1Char(']');
    section.lines.push_back(std::move(added));
    m_sections.push_back(std::move(section));
    return true;
}

bool TIniFile::writeInteger(const QString &section, const QString &key, int value) {
    return writeString(section, key, QString::number(value));
}

bool TIniFile::writeBool(const QString &section, const QString &key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::writeFloat(const QString &section, const QString &key, double value) {
    if (!std::isfinite(value))
        return false;
    return writeString(
        section, key, numberLocale(QLocale()).toString(value, 'g', QLocale::FloatingPointShortest));
}

bool TIniFile::sectionExists(const QString &sectionArg) const {
    for (const TSection &section : m_sections)
        if (section.header && sameName(section.name, sectionArg))
            return true;
    return false;
}

bool TIniFile::valueExists(const QString &section, const QString &key) const {
    return findKey(section, key) != nullptr;
}

void TIniFile::deleteKey(const QString &sectionArg, const QString &key) {
    for (TSection &section : m_sections) {
        if (!section.header || !sameName(section.name, sectionArg))
            continue;
        // Every matching key in every same-name section is removed.
        std::erase_if(section.lines, [&](const TLine &line) {
            return !line.key.isEmpty() && sameName(line.key, key);
        });
    }
}

void TIniFile::eraseSection(const QString &sectionArg) {
    // Duplicate sections go together with all their lines; the preamble is never removed.
    std::erase_if(m_sections, [&](const TSection &section) {
        return section.header && sameName(section.name, sectionArg);
    });
}

QStringList TIniFile::readSection(const QString &sectionArg) const {
    QStringList keys;
    for (const TSection &section : m_sections) {
        if (!section.header || !sameName(section.name, sectionArg))
            continue;
        for (const TLine &line : section.lines) {
            if (line.key.isEmpty())
                continue;
            // Keys are deduplicated case-insensitively across duplicate sections, keeping the
            // first spelling.
            const bool seen = std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
                return sameName(key, line.key);
            });
            if (!seen)
                keys.append(line.key);
        }
    }
    return keys;
}

QStringList TIniFile::readSections() const {
    QStringList names;
    for (const TSection &section : m_sections) {
        if (!section.header)
            continue;
        const bool seen = std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
            return sameName(name, section.name);
        });
        if (!seen)
            names.append(section.name);
    }
    return names;
}

QByteArray TIniFile::toBytes() const {
    // encode takes the encoding by reference, so a const method works on a copy and discards any
    // change.
    TTextEncoding encoding = m_encoding;
    return encode(encoding);
}

QByteArray TIniFile::encode(TTextEncoding &encoding) const {
    QStringList lines;
    for (const TSection &section : m_sections) {
        if (section.header)
            lines.append(section.headerText);
        for (const TLine &line : section.lines)
            lines.append(line.text);
    }
    return encodeText(joinLinesCrLf(lines), encoding);
}

bool TIniFile::updateFile() {
    // A document from fromBytes has no file name, so this returns false.
    if (m_fileName.isEmpty() || !m_readOk)
        return false;
    TTextEncoding encoding = m_encoding;
    if (!writeFileAtomically(m_fileName, encode(encoding)))
        return false;
    // The encoding left by encodeText is kept only after the write has succeeded.
    m_encoding = encoding;
    return true;
}
