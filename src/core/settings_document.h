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
#include <deque>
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
class TKeyStore;

// One entry of a key listing.
struct TManagerKey {
    QString m_key;
    QString m_value; // a list's items joined with CR LF
    TKeyType m_tipo = ktUnknow;
    TIniKey *m_myKey = nullptr;
};

QList<TManagerKey> keyListOf(const std::vector<TIniKey *> &keys);

// Where a text of a document lies: in the file's bytes, or in the text the program set.
struct TTextSpan {
    quint32 offset = 0; // the top bit selects the program's text
    quint32 length = 0;
};

class TIniKey {
public:
    TIniKey() = default;
    // A copy owns its text: it may outlive the document it was read from.
    TIniKey(const TIniKey &other);
    TIniKey &operator=(const TIniKey &other);
    TIniKey(TIniKey &&) noexcept = default;
    TIniKey &operator=(TIniKey &&) noexcept = default;
    ~TIniKey();
    TIniKey(const QString &nome, const TKeyValue &value, TKeyType type);
    TIniKey(const QString &nome, const QStringList &items, TKeyType type);

    const QString &nome() const;
    const TKeyValue &value() const {
        if (m_lazy & kLazyValue)
            readValue();
        return m_value;
    }
    void setValue(const TKeyValue &value) {
        m_value = value;
        m_lazy &= ~kLazyValue;
        m_block = TTextSpan();
    }
    const QStringList &valueMult() const;
    void setValueMult(const QStringList &items);
    TKeyType type() const { return TKeyType(m_type); }
    void setType(TKeyType type) {
        m_type = quint8(type);
        m_block = TTextSpan();
    }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool deleted) { m_deleted = deleted; }
    const QStringList &body() const;

    QString asString() const;
    qint64 asInt() const;
    bool asBool() const;
    double asFloat() const;
    // The value itself for scalar types, the text "Vazio" otherwise.
    TKeyValue getValue() const;
    const QStringList &getValueMult() const { return valueMult(); }

    // Renders the key block into body.
    void getBody();

private:
    friend class TIniHeader;
    friend class TIniSection;
    friend class TNameIndex;
    friend class TKeyStore;
    friend class TIniManager;
    friend class TSettingsReader;
    friend class TSettingsWriter;
    // Text kept by few keys: a free-standing key's name, a list's items once read, the body.
    struct Extra {
        QString nome;
        QStringList valueMult;
        QStringList body;
    };
    enum : quint8 { kLazyValue = 1, kLazyMult = 2 };
    Extra &extra() const;
    void readValue() const;
    void readMult() const;
    quint32 fold() const;
    void setNome(const QString &nome);
    // Makes the value and the list from the raw text, which then is no longer needed.
    void detach() {
        value();
        valueMult();
        m_block = TTextSpan();
    }

    // A key of a document names itself and holds its value's raw text by place in the
    // document's text; the value is made (and unescaped) when asked for.
    TKeyStore *m_store = nullptr;
    quint32 m_name = 0; // interned in m_store
    TTextSpan m_raw;    // a string value or a list's lines, as the file holds them
    TTextSpan m_block;  // the key's whole block in the file, when the writer would write it so
    quint8 m_type = ktInt;
    bool m_deleted = false;
    mutable quint8 m_lazy = 0;
    bool m_escaped = false; // m_raw is escaped text
    mutable TKeyValue m_value;
    mutable std::unique_ptr<Extra> m_extra;
};

// The text of one document: the file's bytes (as UTF-8), the text the program set, the names in
// either, each once with its ASCII-folded form, and the keys, in slabs: a large document costs
// few allocations and is freed at once.
class TKeyStore {
public:
    static constexpr quint32 kNoFold = 0xFFFFFFFFu;

    TKeyStore() = default;
    TKeyStore(const TKeyStore &) = delete;
    TKeyStore &operator=(const TKeyStore &) = delete;

    // The file's text, UTF-8; spans of it stay valid while the store lives.
    void setFile(const QByteArray &utf8, qsizetype from = 0);
    QByteArrayView file() const { return m_file; }
    QByteArrayView bytes(TTextSpan span) const {
        const char *base = (span.offset & kOwnBit) ? m_own.constData() : m_file.data();
        return QByteArrayView(base + (span.offset & ~kOwnBit), span.length);
    }
    TTextSpan spanOf(QByteArrayView inFile) const {
        return {quint32(inFile.data() - m_file.data()), quint32(inFile.size())};
    }
    TTextSpan addText(QByteArrayView utf8);
    qsizetype textSize() const { return m_file.size() + m_own.size(); }

    quint32 intern(QByteArrayView utf8);
    quint32 intern(QStringView name);
    const QString &name(quint32 id) const;
    QByteArrayView nameBytes(quint32 id) const { return bytes(m_names[id].span); }
    quint32 foldOf(quint32 id) const { return m_names[id].fold; }
    // The folded form of a name asked for, or kNoFold when no name of the document has it.
    quint32 findFold(QStringView name) const;
    quint32 foldCount() const { return quint32(m_folds.size()); }

    TIniKey *newKey();
    // Moves the names that lie in the file's text into the program's text, before the file's
    // text is replaced.
    void detachFile();

private:
    static constexpr quint32 kOwnBit = 0x80000000u;
    struct Name {
        TTextSpan span;
        quint32 fold = 0;
    };
    struct Fold {
        quint32 name = 0; // a name of this folded form
    };
    // Open addressing with linear probing: each slot holds a hash (high half) and an id + 1
    // (low half, 0 for a free slot), so that a probe reads no entry whose hash differs.
    using TSlots = std::vector<quint64>;
    static void grow(TSlots &table, quint32 used);
    static void place(TSlots &table, quint32 hash, quint32 id);
    quint32 findFoldOf(QByteArrayView utf8, quint32 hash) const;

    QByteArray m_fileData;
    QByteArrayView m_file;
    QByteArray m_own;
    std::vector<Name> m_names;
    // By name id, made on first ask; a deque, as names handed out stay where they are.
    mutable std::deque<QString> m_texts;
    TSlots m_nameSlots;
    std::vector<Fold> m_folds;
    TSlots m_foldSlots;
    std::vector<std::unique_ptr<TIniKey[]>> m_slabs;
    size_t m_slabSize = 0;
    size_t m_used = 0;
};

// Positions of names in a list by their folded form, made on the first lookup of a list long
// enough for a linear scan to cost more than hashing, and kept up to date from then on.
class TNameIndex {
public:
    template <typename List> int find(const List &list, quint32 fold) const;
    void added(quint32 fold, int pos);
    void clear();

private:
    template <typename List> void build(const List &list) const;
    mutable QHash<quint32, int> m_hash;
    mutable bool m_built = false;
};

class TIniHeader {
public:
    TIniHeader(quint32 name, TKeyStore &store) : m_name(name), m_store(store) {}

    const QString &nome() const { return m_store.name(m_name); }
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
    friend class TIniManager;
    friend class TNameIndex;
    friend class TSettingsReader;
    friend class TSettingsWriter;
    int indexOf(QStringView nome) const { return m_names.find(m_keys, m_store.findFold(nome)); }
    quint32 fold() const { return m_store.foldOf(m_name); }
    TIniKey *append(TIniKey *key);

    quint32 m_name;
    TKeyStore &m_store;
    std::vector<TIniKey *> m_keys; // owned through the store
    TNameIndex m_names;
    TIniKey *m_key = nullptr;
    int m_index = -1;
    QStringList m_body;
    bool m_deleted = false;
    QList<TManagerKey> m_keyList;
};

class TIniSection {
public:
    TIniSection(quint32 name, TKeyStore &store) : m_name(name), m_store(store) {}

    const QString &nome() const { return m_store.name(m_name); }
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
    friend class TSettingsReader;
    friend class TSettingsWriter;
    int keyIndexOf(QStringView nome) const {
        return m_keyNames.find(m_keys, m_store.findFold(nome));
    }
    int headerIndexOf(QStringView nome) const {
        return m_headerNames.find(m_headers, m_store.findFold(nome));
    }
    quint32 fold() const { return m_store.foldOf(m_name); }
    TIniHeader *headerFor(const QString &nome);
    template <typename Value>
    void write(const QString &nome, const Value &value, TKeyType tipo, const QString &header);

    quint32 m_name;
    TKeyStore &m_store;
    std::vector<TIniKey *> m_keys; // owned through the store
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
    int sectionIndexOf(QStringView name) const {
        return m_sectionNames.find(m_sections, m_store->findFold(name));
    }
    TIniSection *sectionFor(const QString &name);
    bool writeRendered(const QString &fileName, const QByteArray &utf8, const char *step);
    void unreadable(const QString &why);
    void damaged();

    QString m_path;
    QString m_fileName;
    QString m_fileExt;
    QString m_desc;
    std::unique_ptr<TKeyStore> m_store; // outlives the sections that point into it
    std::vector<std::unique_ptr<TIniSection>> m_sections;
    TNameIndex m_sectionNames;
    TIniSection *m_section = nullptr;
    int m_secIndex = -1;
    TIniKey *m_key = nullptr;
    QByteArray m_loaded; // the file's bytes, until the first rendering
    QByteArray m_text;   // the last rendering, UTF-8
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
template <typename List> int TNameIndex::find(const List &list, quint32 fold) const {
    constexpr size_t kLinearLimit = 12;
    if (fold == TKeyStore::kNoFold)
        return -1;
    if (list.size() <= kLinearLimit) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->fold() == fold)
                return static_cast<int>(i);
        return -1;
    }
    if (!m_built)
        build(list);
    const auto it = m_hash.constFind(fold);
    return it == m_hash.constEnd() ? -1 : it.value();
}

template <typename List> void TNameIndex::build(const List &list) const {
    m_hash.clear();
    m_hash.reserve(static_cast<qsizetype>(list.size() * 2));
    for (size_t i = 0; i < list.size(); ++i)
        m_hash.insert(list[i]->fold(), static_cast<int>(i)); // a list never repeats a name
    m_built = true;
}
