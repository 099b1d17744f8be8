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
// Changes stay in memory until updateFile.
class TIniFile {
public:
    // Reads fileName when it exists; a missing file is an empty document.
    explicit TIniFile(const QString &fileName);

    // A document parsed from bytes (any content is accepted), not bound to a file.
    static TIniFile fromBytes(const QByteArray &bytes);

    QString fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // "1"/"0" (any integer: non-zero is true) or "true"/"false".
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    // The user's locale decimal separator, or ".".
    double readFloat(const QString &section, const QString &key, double defaultValue) const;

    // False when the names can't be stored in the format (empty, or holding a line break, "="
    // in a key, "]" in a section). Line breaks in a value become spaces.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool writeFloat(const QString &section, const QString &key, double value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);
    // Key names of the section, in file order.
    QStringList readSection(const QString &section) const;
    // Section names, each once, in file order.
    QStringList readSections() const;

    // The document as file bytes: its own encoding, lines ended by CR LF.
    QByteArray toBytes() const;

    // Writes the document atomically. False, with the old file intact, on failure or when the
    // existing file could not be read (so it is never overwritten blindly).
    bool updateFile();

    // False when the file existed but could not be read (or is too large to be an INI file).
    bool readOk() const { return m_readOk; }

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
    void parse(const QString &text);
    QByteArray encode(TTextEncoding &encoding) const;
    const TLine *findKey(const QString &section, const QString &key) const;

    QString m_fileName;
    std::vector<TSection> m_sections;
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    bool m_readOk = true;
};
