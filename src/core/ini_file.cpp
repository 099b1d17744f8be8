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

char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

bool SameName(const QString &a, const QString &b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a.at(i).unicode()) != AsciiLower(b.at(i).unicode())) return false;
    return true;
}

bool HasLineBreak(const QString &aText) {
    return aText.contains(QLatin1Char('\n')) || aText.contains(QLatin1Char('\r'));
}

// A name is storable when it reads back as itself.
bool ValidName(const QString &aName) {
    return !aName.isEmpty() && !HasLineBreak(aName) && TrimText(aName).size() == aName.size();
}

bool ValidSectionName(const QString &aName) {
    return ValidName(aName) && !aName.contains(QLatin1Char(']'));
}

bool ValidKeyName(const QString &aKey) {
    if (!ValidName(aKey) || aKey.contains(QLatin1Char('='))) return false;
    const QChar first = aKey.front();
    return first != QLatin1Char('[') && first != QLatin1Char(';') && first != QLatin1Char('#');
}

QLocale NumberLocale(const QLocale &aLocale) {
    QLocale locale = aLocale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

TIniFile::TIniFile(const QString &aFileName) : FFileName(aFileName) {
    FSections.push_back({});
    QFile file(aFileName);
    if (!file.exists()) return;
    if (QFileInfo(file).size() > kMaxIniFileSize || !file.open(QIODevice::ReadOnly)) {
        FReadOk = false;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FReadOk = false;
        return;
    }
    const TDecodedText decoded = DecodeText(bytes);
    FEncoding = decoded.encoding;
    Parse(decoded.text);
}

TIniFile TIniFile::FromBytes(const QByteArray &aBytes) {
    TIniFile ini;
    ini.FSections.push_back({});
    const TDecodedText decoded = DecodeText(aBytes);
    ini.FEncoding = decoded.encoding;
    ini.Parse(decoded.text);
    return ini;
}

void TIniFile::Parse(const QString &aText) {
    const QStringList lines = SplitLines(aText);
    for (const QString &raw : lines) {
        const QStringView text = TrimText(raw);
        if (text.startsWith(QLatin1Char('['))) {
            const qsizetype close = text.indexOf(QLatin1Char(']'));
            if (close > 0) {
                TSection section;
                section.name = TrimmedText(text.mid(1, close - 1));
                section.header = true;
                section.headerText = raw;
                FSections.push_back(std::move(section));
                continue;
            }
        }
        TLine line{raw, {}, {}};
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0 && !text.startsWith(QLatin1Char(';')) &&
            !text.startsWith(QLatin1Char('#')) && !text.startsWith(QLatin1Char('['))) {
            line.key = TrimmedText(text.left(equals));
            line.value = TrimmedText(text.mid(equals + 1));
        }
        FSections.back().lines.push_back(std::move(line));
    }
}

const TIniFile::TLine *TIniFile::FindKey(const QString &aSection, const QString &aKey) const {
    for (const TSection &section : FSections) {
        if (!section.header || !SameName(section.name, aSection)) continue;
        for (const TLine &line : section.lines)
            if (!line.key.isEmpty() && SameName(line.key, aKey)) return &line;
    }
    return nullptr;
}

QString TIniFile::ReadString(const QString &aSection, const QString &aKey,
                             const QString &aDefault) const {
    const TLine *line = FindKey(aSection, aKey);
    return line ? line->value : aDefault;
}

int TIniFile::ReadInteger(const QString &aSection, const QString &aKey, int aDefault) const {
    const TLine *line = FindKey(aSection, aKey);
    if (!line) return aDefault;
    const QString &text = line->value;
    bool ok = false;
    int value = text.toInt(&ok, 10);
    if (!ok && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        value = text.mid(2).toInt(&ok, 16);
    else if (!ok && text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    return ok ? value : aDefault;
}

bool TIniFile::ReadBool(const QString &aSection, const QString &aKey, bool aDefault) const {
    const TLine *line = FindKey(aSection, aKey);
    if (!line) return aDefault;
    bool ok = false;
    const int number = line->value.toInt(&ok, 10);
    if (ok) return number != 0;
    if (SameName(line->value, QStringLiteral("true"))) return true;
    if (SameName(line->value, QStringLiteral("false"))) return false;
    return aDefault;
}

double TIniFile::ReadFloat(const QString &aSection, const QString &aKey, double aDefault) const {
    const TLine *line = FindKey(aSection, aKey);
    if (!line) return aDefault;
    bool ok = false;
    double value = NumberLocale(QLocale()).toDouble(line->value, &ok);
    if (!ok) value = NumberLocale(QLocale::c()).toDouble(line->value, &ok);
    return ok && std::isfinite(value) ? value : aDefault;
}

bool TIniFile::WriteString(const QString &aSection, const QString &aKey, const QString &aValue) {
    if (!ValidSectionName(aSection) || !ValidKeyName(aKey)) return false;
    QString value = aValue;
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));

    if (TLine *line = const_cast<TLine *>(FindKey(aSection, aKey))) {
        line->value = value;
        line->text = line->key + QLatin1Char('=') + value;
        return true;
    }

    TLine added{aKey + QLatin1Char('=') + value, aKey, value};
    for (TSection &section : FSections) {
        if (!section.header || !SameName(section.name, aSection)) continue;
        // After the section's last non-blank line, so blank separator lines stay below it.
        auto at = section.lines.end();
        while (at != section.lines.begin() && TrimText((at - 1)->text).isEmpty())
            --at;
        section.lines.insert(at, std::move(added));
        return true;
    }

    TSection &last = FSections.back();
    const bool empty = FSections.size() == 1 && last.lines.empty();
    if (!empty && (last.lines.empty() || !TrimText(last.lines.back().text).isEmpty()))
        last.lines.push_back({});
    TSection section;
    section.name = aSection;
    section.header = true;
    section.headerText = QLatin1Char('[') + aSection + QLatin1Char(']');
    section.lines.push_back(std::move(added));
    FSections.push_back(std::move(section));
    return true;
}

bool TIniFile::WriteInteger(const QString &aSection, const QString &aKey, int aValue) {
    return WriteString(aSection, aKey, QString::number(aValue));
}

bool TIniFile::WriteBool(const QString &aSection, const QString &aKey, bool aValue) {
    return WriteString(aSection, aKey, aValue ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::WriteFloat(const QString &aSection, const QString &aKey, double aValue) {
    if (!std::isfinite(aValue)) return false;
    return WriteString(
        aSection, aKey,
        NumberLocale(QLocale()).toString(aValue, 'g', QLocale::FloatingPointShortest));
}

bool TIniFile::SectionExists(const QString &aSection) const {
    for (const TSection &section : FSections)
        if (section.header && SameName(section.name, aSection)) return true;
    return false;
}

bool TIniFile::ValueExists(const QString &aSection, const QString &aKey) const {
    return FindKey(aSection, aKey) != nullptr;
}

void TIniFile::DeleteKey(const QString &aSection, const QString &aKey) {
    for (TSection &section : FSections) {
        if (!section.header || !SameName(section.name, aSection)) continue;
        std::erase_if(section.lines, [&](const TLine &line) {
            return !line.key.isEmpty() && SameName(line.key, aKey);
        });
    }
}

void TIniFile::EraseSection(const QString &aSection) {
    std::erase_if(FSections, [&](const TSection &section) {
        return section.header && SameName(section.name, aSection);
    });
}

QStringList TIniFile::ReadSection(const QString &aSection) const {
    QStringList keys;
    for (const TSection &section : FSections) {
        if (!section.header || !SameName(section.name, aSection)) continue;
        for (const TLine &line : section.lines) {
            if (line.key.isEmpty()) continue;
            const bool seen = std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
                return SameName(key, line.key);
            });
            if (!seen) keys.append(line.key);
        }
    }
    return keys;
}

QStringList TIniFile::ReadSections() const {
    QStringList names;
    for (const TSection &section : FSections) {
        if (!section.header) continue;
        const bool seen = std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
            return SameName(name, section.name);
        });
        if (!seen) names.append(section.name);
    }
    return names;
}

QByteArray TIniFile::ToBytes() const {
    TTextEncoding encoding = FEncoding;
    return Encode(encoding);
}

QByteArray TIniFile::Encode(TTextEncoding &aEncoding) const {
    QStringList lines;
    for (const TSection &section : FSections) {
        if (section.header) lines.append(section.headerText);
        for (const TLine &line : section.lines)
            lines.append(line.text);
    }
    return EncodeText(JoinLinesCrLf(lines), aEncoding);
}

bool TIniFile::UpdateFile() {
    if (FFileName.isEmpty() || !FReadOk) return false;
    TTextEncoding encoding = FEncoding;
    if (!WriteFileAtomically(FFileName, Encode(encoding))) return false;
    FEncoding = encoding;
    return true;
}
