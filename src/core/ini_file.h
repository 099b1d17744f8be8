#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "core/text_codec.h"

// A standard INI file ("Crash.ini", "Alertas.ini", "CheckLan.ini"): "[Section]" lines and
// "key=value" lines. Section and key names compare case-insensitively (ASCII letters only);
// values are kept verbatim apart from surrounding blanks (no quoting or escaping). Comments and
// lines that are neither are kept where they are, and so is the order of the keys.
//
// Changes stay in memory until UpdateFile.
class TIniFile {
public:
    // Reads fileName when it exists; a missing file is an empty document.
    explicit TIniFile(const QString &fileName);

    // A document parsed from bytes (any content is accepted), not bound to a file.
    static TIniFile FromBytes(const QByteArray &bytes);

    QString FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // "1"/"0" (any integer: non-zero is true) or "true"/"false".
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // The user's locale decimal separator, or ".".
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    // False when the names can't be stored in the format (empty, or holding a line break, "="
    // in a key, "]" in a section). Line breaks in a value become spaces.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool WriteBool(const QString &section, const QString &key, bool value);
    bool WriteFloat(const QString &section, const QString &key, double value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);
    // Key names of the section, in file order.
    QStringList ReadSection(const QString &section) const;
    // Section names, each once, in file order.
    QStringList ReadSections() const;

    // The document as file bytes: its own encoding, lines ended by CR LF.
    QByteArray ToBytes() const;

    // Writes the document atomically. False, with the old file intact, on failure or when the
    // existing file could not be read (so it is never overwritten blindly).
    bool UpdateFile();

    // False when the file existed but could not be read (or is too large to be an INI file).
    bool ReadOk() const { return m_readOk; }

private:
    struct TLine {
        QString text;  // the line as read, or as rebuilt after a change
        QString key;   // empty for section lines, comments and other lines
        QString value; // of a key line
    };
    struct TSection {
        QString name;             // as written between the brackets
        bool header = false;      // false for the lines before the first section
        QString headerText;       // the "[Name]" line as read
        std::vector<TLine> lines; // the lines below the header
    };

    TIniFile() = default;
    void Parse(const QString &text);
    QByteArray Encode(TTextEncoding &encoding) const;
    const TLine *FindKey(const QString &section, const QString &key) const;

    QString m_fileName;
    std::vector<TSection> m_sections;
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    bool m_readOk = true;
};
