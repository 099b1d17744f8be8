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
    // Reads aFileName when it exists; a missing file is an empty document.
    explicit TIniFile(const QString &aFileName);

    // A document parsed from bytes (any content is accepted), not bound to a file.
    static TIniFile FromBytes(const QByteArray &aBytes);

    QString FileName() const { return FFileName; }

    QString ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const;
    int ReadInteger(const QString &aSection, const QString &aKey, int aDefault) const;
    // "1"/"0" (any integer: non-zero is true) or "true"/"false".
    bool ReadBool(const QString &aSection, const QString &aKey, bool aDefault) const;
    // The user's locale decimal separator, or ".".
    double ReadFloat(const QString &aSection, const QString &aKey, double aDefault) const;

    // False when the names can't be stored in the format (empty, or holding a line break, "="
    // in a key, "]" in a section). Line breaks in a value become spaces.
    bool WriteString(const QString &aSection, const QString &aKey, const QString &aValue);
    bool WriteInteger(const QString &aSection, const QString &aKey, int aValue);
    bool WriteBool(const QString &aSection, const QString &aKey, bool aValue);
    bool WriteFloat(const QString &aSection, const QString &aKey, double aValue);

    bool SectionExists(const QString &aSection) const;
    bool ValueExists(const QString &aSection, const QString &aKey) const;
    void DeleteKey(const QString &aSection, const QString &aKey);
    void EraseSection(const QString &aSection);
    // Key names of the section, in file order.
    QStringList ReadSection(const QString &aSection) const;
    // Section names, each once, in file order.
    QStringList ReadSections() const;

    // The document as file bytes: its own encoding, lines ended by CR LF.
    QByteArray ToBytes() const;

    // Writes the document atomically. False, with the old file intact, on failure or when the
    // existing file could not be read (so it is never overwritten blindly).
    bool UpdateFile();

    // False when the file existed but could not be read (or is too large to be an INI file).
    bool ReadOk() const { return FReadOk; }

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
    void Parse(const QString &aText);
    QByteArray Encode(TTextEncoding &aEncoding) const;
    const TLine *FindKey(const QString &aSection, const QString &aKey) const;

    QString FFileName;
    std::vector<TSection> FSections;
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    bool FReadOk = true;
};
