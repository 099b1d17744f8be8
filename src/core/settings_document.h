#pragma once

// The settings document: the program's own tagged text format (".iniEx" and friends). A document
// (TIniManager) holds sections; a section holds section-level keys and named headers; a header
// holds keys. Names compare ignoring ASCII letter case only.

#include "core/text_codec.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <memory>
#include <variant>
#include <vector>

enum TKeyType { ktInt, ktString, ktBool, ktFloat, ktMult, ktUnknow };
enum TKeyOf { koSection, koHeader, koNone };
enum TTagOrd { toNone, toAsc, toDesc };

// The reserved header name for keys that stand directly in the section, and the value of an
// attribute that a line does not have.
inline const QString kNoneName = QStringLiteral("None");

// Type word written for a key type ("Integer", "String", ...), and the type a word read maps to.
QString typeWord(TKeyType type);
TKeyType typeOfWord(QStringView word);

// ASCII-only case folding, as names compare.
bool sameName(QStringView a, QStringView b);

// A key's value: integer, text, boolean or real.
class TKeyValue {
public:
    TKeyValue() : m_data(qint64(0)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) TKeyValue(T value) : m_data(static_cast<qint64>(value)) {}
    TKeyValue(bool value) : m_data(value) {}
    TKeyValue(double value) : m_data(value) {}
    TKeyValue(const QString &value) : m_data(value) {}
    TKeyValue(QStringView value) : m_data(value.toString()) {}
    TKeyValue(const char *value) : m_data(QString::fromUtf8(value)) {}

    bool isInt() const { return std::holds_alternative<qint64>(m_data); }
    bool isText() const { return std::holds_alternative<QString>(m_data); }
    bool isBool() const { return std::holds_alternative<bool>(m_data); }
    bool isFloat() const { return std::holds_alternative<double>(m_data); }
    // The stored text; only when isText().
    const QString &text() const { return std::get<QString>(m_data); }

    // The value as text: integers in decimal, "True"/"False", reals in the locale's general
    // form with up to 15 significant digits, text as it is.
    QString toText() const;

    // Conversions to a declared type; they throw EConvertError when the value does not convert.
    qint64 toInt() const;
    bool toBool() const;
    double toFloat() const;

    // True when the value can be written as a key of type (a list never holds a scalar).
    bool fits(TKeyType type) const;

    bool operator==(const TKeyValue &o) const { return m_data == o.m_data; }

private:
    std::variant<qint64, bool, double, QString> m_data;
};

// Text to a value of a declared type, as the reader converts value lines (throws EConvertError).
TKeyValue convertValueText(QStringView text, TKeyType type);

// Reals: the locale's general form with up to 15 significant digits and no group separators.
QString floatText(double value);
// Either decimal separator is accepted; throws EConvertError when text is not a number.
double parseFloatText(QStringView text);

class TIniKey;

// One entry of a key listing.
struct TManagerKey {
    QString m_key;
    QString m_value; // a list's items joined with CR LF
    TKeyType m_tipo = ktUnknow;
    TIniKey *m_myKey = nullptr;
};

QList<TManagerKey> keyListOf(const std::vector<TIniKey *> &keys);

class TIniKey {
public:
    TIniKey() = default;
    TIniKey(const TIniKey &) = default;
    TIniKey &operator=(const TIniKey &) = default;
    TIniKey(const QString &nome, const TKeyValue &value, TKeyType type);
    TIniKey(const QString &nome, const QStringList &items, TKeyType type);

    const QString &nome() const { return m_nome; }
    const TKeyValue &value() const { return m_value; }
    void setValue(const TKeyValue &value) { m_value = value; }
    const QStringList &valueMult() const { return m_valueMult; }
    void setValueMult(const QStringList &items) { m_valueMult = items; }
    TKeyType type() const { return m_type; }
    void setType(TKeyType type) { m_type = type; }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool deleted) { m_deleted = deleted; }
    const QStringList &body() const { return m_body; }

    QString asString() const;
    qint64 asInt() const;
    bool asBool() const;
    double asFloat() const;
    // The value itself for scalar types, the text "Vazio" otherwise.
    TKeyValue getValue() const;
    const QStringList &getValueMult() const { return m_valueMult; }

    // Renders the key block into body.
    void getBody();

private:
    friend class TIniHeader;
    friend class TIniSection;
    friend class TNameIndex;
    QString m_nome = kNoneName;
    TKeyValue m_value;
    QStringList m_valueMult;
    QStringList m_body;
    TKeyType m_type = ktInt;
    bool m_deleted = false;
};

// Storage of a document's keys in slabs: a large document costs few allocations and is freed at
// once. Keys live as long as their document.
class TKeyArena {
public:
    TIniKey *make(const QString &nome, const TKeyValue &value, TKeyType type);
    TIniKey *make(const QString &nome, const QStringList &items, TKeyType type);

private:
    TIniKey *next();
    std::vector<std::unique_ptr<TIniKey[]>> m_slabs;
    size_t m_slabSize = 0;
    size_t m_used = 0;
};

// An index from case-folded names to positions, built only once a list is long enough for a
// linear scan to cost more than hashing.
class TNameIndex {
public:
    template <typename List> int find(const List &list, QStringView name) const;
    void added(const QString &name, int pos);
    void clear();

private:
    template <typename List> void build(const List &list) const;
    struct Folded {
        QString name;
        friend bool operator==(const Folded &a, const Folded &b) {
            return sameName(a.name, b.name);
        }
    };
    friend size_t qHash(const Folded &key, size_t seed) noexcept;
    mutable QHash<Folded, int> m_hash;
    mutable bool m_built = false;
};

class TIniHeader {
public:
    TIniHeader(const QString &nome, TKeyArena &arena) : m_nome(nome), m_arena(arena) {}

    const QString &nome() const { return m_nome; }
    TIniKey *key() const { return m_key; }
    int keyIndex() const { return m_index; }
    int keyCount() const { return static_cast<int>(m_keys.size()); }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool deleted) { m_deleted = deleted; }
    const QStringList &body() const { return m_body; }
    const QList<TManagerKey> &keyList() const { return m_keyList; }
    TIniKey *keyAt(int index) const;

    void writeKey(const QString &nome, const TKeyValue &value, TKeyType tipo);
    void writeMult(const QString &nome, const QStringList &value, TKeyType tipo);
    TIniKey *readKey(QStringView nome);
    bool getKey(QStringView nome);
    bool getKey(int index);
    void delKey(QStringView nome, bool value);
    void getKeyList(QList<TManagerKey> *list = nullptr);
    void getBody();

private:
    friend class TIniSection;
    friend class TNameIndex;
    friend class TSettingsWriter;
    int indexOf(QStringView nome) const { return m_names.find(m_keys, nome); }
    TIniKey *append(TIniKey *key);

    QString m_nome;
    TKeyArena &m_arena;
    std::vector<TIniKey *> m_keys; // owned through the arena
    TNameIndex m_names;
    TIniKey *m_key = nullptr;
    int m_index = -1;
    QStringList m_body;
    bool m_deleted = false;
    QList<TManagerKey> m_keyList;
};

class TIniSection {
public:
    TIniSection(const QString &nome, TKeyArena &arena) : m_nome(nome), m_arena(arena) {}

    const QString &nome() const { return m_nome; }
    TIniKey *key() const { return m_key; }
    TIniHeader *header() const { return m_header; }
    TTagOrd headerOrd() const { return m_headerOrd; }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool deleted) { m_deleted = deleted; }
    const QStringList &body() const { return m_body; }
    const QStringList &headerList() const { return m_headerList; }
    int headerCount() const { return static_cast<int>(m_headers.size()); }
    int keyCount() const { return static_cast<int>(m_keys.size()); }
    const QList<TManagerKey> &keyList() const { return m_keyList; }
    TKeyOf keyOf() const { return m_keyOf; }
    TIniHeader *headerAt(int index) const;
    TIniKey *keyAt(int index) const;

    bool getKey(QStringView nome, const QString &header);
    void writeKey(const QString &nome, const TKeyValue &value, TKeyType tipo,
                  const QString &header);
    void writeMult(const QString &nome, const QStringList &value, TKeyType tipo,
                   const QString &header);
    TIniKey *readKey(QStringView nome, QStringView header);
    const QStringList *readMult(QStringView nome, QStringView header);
    bool getHeader(QStringView nome);
    void insertHeader(const QString &nome);
    void getHeaderList();
    void getKeyList(QList<TManagerKey> *list = nullptr);
    void delKey(QStringView nome, bool value, QStringView header);
    void delHeader(QStringView header, bool value);
    void getBody(TTagOrd headOrd);

private:
    friend class TIniManager;
    friend class TNameIndex;
    friend class TSettingsWriter;
    int headerIndexOf(QStringView nome) const { return m_headerNames.find(m_headers, nome); }
    TIniHeader *headerFor(const QString &nome);
    template <typename Value>
    void write(const QString &nome, const Value &value, TKeyType tipo, const QString &header);

    QString m_nome;
    TKeyArena &m_arena;
    std::vector<TIniKey *> m_keys; // owned through the arena
    TNameIndex m_keyNames;
    TIniKey *m_key = nullptr;
    int m_keyIndex = -1;
    QString m_keyHeader = kNoneName;
    std::vector<std::unique_ptr<TIniHeader>> m_headers;
    TNameIndex m_headerNames;
    TIniHeader *m_header = nullptr;
    int m_headerIndex = -1;
    TTagOrd m_headerOrd = toNone;
    bool m_deleted = false;
    QStringList m_body;
    QStringList m_headerList;
    QList<TManagerKey> m_keyList;
    TKeyOf m_keyOf = koNone;
};

// A key the reader left out, with the reason; the rest of the document is kept.
struct TSkippedKey {
    int line = 0; // 1-based line of the key (or header) line
    QString section;
    QString header;
    QString key;
    QString reason;
};

// What opening a document's file found.
enum TLoadState {
    lsMissing,    // no file (or a document built from lines): the first Save creates it
    lsRead,       // the file was read and holds a document
    lsDamaged,    // the file was read but holds no document (empty, random bytes)
    lsUnreadable, // the file exists but could not be read (permissions, I/O error, too large)
};

// What opening does with a damaged file: the program keeps it aside under a new name (and tells
// the user) so that a fresh document can be saved; a tool that only looks leaves it where it is,
// and the document then refuses to save over it.
enum class TDamagedFile { KeepAside, Leave };

class TIniManager {
public:
    // Opens path + fileName + ext ("/" added to a non-empty path without one). A missing file
    // gives an empty document. A file that could not be read gives an empty document that is
    // never saved over the file; a damaged one an empty document (see TDamagedFile). Either is
    // said once, as an alert.
    TIniManager(const QString &path, const QString &fileName, const QString &ext,
                TDamagedFile damaged = TDamagedFile::KeepAside);
    // Builds the document from strings; the name parts are kept for a later Save.
    TIniManager(const QString &path, const QStringList &strings, const QString &fileName,
                const QString &ext);
    // Builds the document from the bytes of a file.
    static std::unique_ptr<TIniManager> fromBytes(const QByteArray &bytes, const QString &path = {},
                                                  const QString &fileName = {},
                                                  const QString &ext = QStringLiteral(".iniEx"));
    ~TIniManager();
    TIniManager(const TIniManager &) = delete;
    TIniManager &operator=(const TIniManager &) = delete;

    // The whole file name: path (with a separator added), fileName and ext.
    QString fullFileName() const;

    bool load();
    void buildStructure(bool noLoad);

    bool getSection(QStringView name);
    void getSectionList();
    void createSection(const QString &name);
    // Marks the section deleted: it is no longer written, as keys and headers are deleted.
    void delSection(QStringView name, bool value = true);
    void clear();

    void writeKey(const QString &section, const QString &key, const TKeyValue &value, TKeyType tipo,
                  const QString &header);
    void writeMult(const QString &section, const QString &key, const QStringList &value,
                   const QString &header);
    // The stored key, or a free-standing key of defType holding the text defaultValue.
    TIniKey readKey(QStringView section, QStringView key, QStringView header,
                    const QString &defaultValue, TKeyType defType);
    QStringList readMult(QStringView section, QStringView key, QStringView header);

    // Renders the document; body then holds its lines.
    void getBody(const QString &desc, TTagOrd secOrd, TTagOrd headOrd);
    // Renders and replaces the file atomically; false (logged, file untouched) on failure, and
    // the user is told the first time a file fails. Refused (false) while the file could not be
    // read or a damaged file is still in place: what it holds is never replaced by defaults.
    bool save(const QString &desc, TTagOrd secOrd = toNone, TTagOrd headOrd = toNone);
    // Writes today's dated copy to m_path + m_fileName + ".iniBKP"; refused as Save is.
    bool backup(const QString &desc);

    TLoadState loadState() const { return m_loadState; }
    // Where a damaged file was kept aside (empty when it was not).
    const QString &keptAsideAs() const { return m_keptAsideAs; }
    // Why the file could not be read (empty when it was).
    const QString &loadError() const { return m_loadError; }
    // False while saving would replace a file that was not read.
    bool mayWrite() const;

    // The rendered text (CR LF after each line) of the last getBody/Save, or the file's text
    // after loading.
    QString text() const;
    QStringList body() const;

    TIniSection *section() const { return m_section; }
    TIniSection *sectionAt(int index) const;
    int secCount() const { return static_cast<int>(m_sections.size()); }
    int secIndex() const { return m_secIndex; }
    const QStringList &sectionList() const { return m_sectionList; }
    const QString &desc() const { return m_desc; }
    TIniKey *key() const { return m_key; }
    const QString &path() const { return m_path; }
    const QString &fileName() const { return m_fileName; }
    const QString &fileExt() const { return m_fileExt; }
    TTagOrd sectionOrd() const { return m_tagOrd; }
    TTextEncoding encoding() const { return m_encoding; }
    const QList<TSkippedKey> &skipped() const { return m_skipped; }

private:
    friend class TSettingsReader;
    friend class TSettingsWriter;
    friend class TNameIndex;
    TIniManager(const QString &path, const QString &fileName, const QString &ext, int);
    int sectionIndexOf(QStringView name) const { return m_sectionNames.find(m_sections, name); }
    TIniSection *sectionFor(const QString &name);
    bool writeRendered(const QString &fileName, const QString &text, const char *step);
    void unreadable(const QString &why);
    void damaged();

    QString m_path;
    QString m_fileName;
    QString m_fileExt;
    QString m_desc;
    std::unique_ptr<TKeyArena> m_arena; // outlives the sections that point into it
    std::vector<std::unique_ptr<TIniSection>> m_sections;
    TNameIndex m_sectionNames;
    TIniSection *m_section = nullptr;
    int m_secIndex = -1;
    TIniKey *m_key = nullptr;
    QByteArray m_loaded; // the file's bytes, until the first rendering
    QString m_text;      // the last rendering
    bool m_rendered = false;
    QStringList m_sectionList;
    TTagOrd m_tagOrd = toNone;
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    QList<TSkippedKey> m_skipped;
    TDamagedFile m_damaged = TDamagedFile::KeepAside;
    TLoadState m_loadState = lsMissing;
    QString m_keptAsideAs;
    QString m_loadError;
    bool m_structured = false; // the reader met a manager or section line
};

// TNameIndex: positions of names, hashed once the list is long enough.
template <typename List> int TNameIndex::find(const List &list, QStringView name) const {
    constexpr size_t kLinearLimit = 12;
    if (list.size() <= kLinearLimit) {
        for (size_t i = 0; i < list.size(); ++i)
            if (sameName(list[i]->m_nome, name))
                return static_cast<int>(i);
        return -1;
    }
    if (!m_built)
        build(list);
    const auto it = m_hash.constFind(Folded{QString::fromRawData(name.data(), name.size())});
    return it == m_hash.constEnd() ? -1 : it.value();
}

template <typename List> void TNameIndex::build(const List &list) const {
    m_hash.clear();
    m_hash.reserve(static_cast<qsizetype>(list.size() * 2));
    for (size_t i = 0; i < list.size(); ++i)
        m_hash.insert(Folded{list[i]->m_nome}, static_cast<int>(i)); // later duplicates never occur
    m_built = true;
}
