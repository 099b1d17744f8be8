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
QString TypeWord(TKeyType aType);
TKeyType TypeOfWord(QStringView aWord);

// ASCII-only case folding, as names compare.
bool SameName(QStringView a, QStringView b);

// A key's value: integer, text, boolean or real.
class TKeyValue {
public:
    TKeyValue() : FData(qint64(0)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    TKeyValue(T aValue) : FData(static_cast<qint64>(aValue)) {}
    TKeyValue(bool aValue) : FData(aValue) {}
    TKeyValue(double aValue) : FData(aValue) {}
    TKeyValue(const QString &aValue) : FData(aValue) {}
    TKeyValue(QStringView aValue) : FData(aValue.toString()) {}
    TKeyValue(const char *aValue) : FData(QString::fromUtf8(aValue)) {}

    bool isInt() const { return std::holds_alternative<qint64>(FData); }
    bool isText() const { return std::holds_alternative<QString>(FData); }
    bool isBool() const { return std::holds_alternative<bool>(FData); }
    bool isFloat() const { return std::holds_alternative<double>(FData); }
    // The stored text; only when isText().
    const QString &text() const { return std::get<QString>(FData); }

    // The value as text: integers in decimal, "True"/"False", reals in the locale's general
    // form with up to 15 significant digits, text as it is.
    QString toText() const;

    // Conversions to a declared type; they throw EConvertError when the value does not convert.
    qint64 toInt() const;
    bool toBool() const;
    double toFloat() const;

    // True when the value can be written as a key of aType (a list never holds a scalar).
    bool fits(TKeyType aType) const;

    bool operator==(const TKeyValue &o) const { return FData == o.FData; }

private:
    std::variant<qint64, bool, double, QString> FData;
};

// Text to a value of a declared type, as the reader converts value lines (throws EConvertError).
TKeyValue ConvertValueText(QStringView aText, TKeyType aType);

// Reals: the locale's general form with up to 15 significant digits and no group separators.
QString FloatText(double aValue);
// Either decimal separator is accepted; throws EConvertError when aText is not a number.
double ParseFloatText(QStringView aText);

class TIniKey;

// One entry of a key listing.
struct TManagerKey {
    QString FKey;
    QString FValue; // a list's items joined with CR LF
    TKeyType FTipo = ktUnknow;
    TIniKey *FMyKey = nullptr;
};

QList<TManagerKey> KeyListOf(const std::vector<TIniKey *> &aKeys);

class TIniKey {
public:
    TIniKey() = default;
    TIniKey(const TIniKey &) = default;
    TIniKey &operator=(const TIniKey &) = default;
    TIniKey(const QString &aNome, const TKeyValue &aValue, TKeyType aType);
    TIniKey(const QString &aNome, const QStringList &aItems, TKeyType aType);

    const QString &p_Nome() const { return FNome; }
    const TKeyValue &p_Value() const { return FValue; }
    void setValue(const TKeyValue &aValue) { FValue = aValue; }
    const QStringList &p_ValueMult() const { return FValueMult; }
    void setValueMult(const QStringList &aItems) { FValueMult = aItems; }
    TKeyType p_Type() const { return FType; }
    void setType(TKeyType aType) { FType = aType; }
    bool p_Deleted() const { return FDeleted; }
    void setDeleted(bool aDeleted) { FDeleted = aDeleted; }
    const QStringList &p_Body() const { return FBody; }

    QString AsString() const;
    qint64 AsInt() const;
    bool AsBool() const;
    double AsFloat() const;
    // The value itself for scalar types, the text "Vazio" otherwise.
    TKeyValue GetValue() const;
    const QStringList &GetValueMult() const { return FValueMult; }

    // Renders the key block into p_Body.
    void GetBody();

private:
    friend class TIniHeader;
    friend class TIniSection;
    friend class TNameIndex;
    QString FNome = kNoneName;
    TKeyValue FValue;
    QStringList FValueMult;
    QStringList FBody;
    TKeyType FType = ktInt;
    bool FDeleted = false;
};

// Storage of a document's keys in slabs: a large document costs few allocations and is freed at
// once. Keys live as long as their document.
class TKeyArena {
public:
    TIniKey *make(const QString &aNome, const TKeyValue &aValue, TKeyType aType);
    TIniKey *make(const QString &aNome, const QStringList &aItems, TKeyType aType);

private:
    TIniKey *next();
    std::vector<std::unique_ptr<TIniKey[]>> FSlabs;
    size_t FSlabSize = 0;
    size_t FUsed = 0;
};

// An index from case-folded names to positions, built only once a list is long enough for a
// linear scan to cost more than hashing.
class TNameIndex {
public:
    template <typename List> int find(const List &aList, QStringView aName) const;
    void added(const QString &aName, int aPos);
    void clear();

private:
    template <typename List> void build(const List &aList) const;
    struct Folded {
        QString name;
        friend bool operator==(const Folded &a, const Folded &b) { return SameName(a.name, b.name); }
    };
    friend size_t qHash(const Folded &aKey, size_t aSeed) noexcept;
    mutable QHash<Folded, int> FHash;
    mutable bool FBuilt = false;
};

class TIniHeader {
public:
    TIniHeader(const QString &aNome, TKeyArena &aArena) : FNome(aNome), FArena(aArena) {}

    const QString &p_Nome() const { return FNome; }
    TIniKey *p_Key() const { return FKey; }
    int p_KeyIndex() const { return FIndex; }
    int p_keyCount() const { return static_cast<int>(FKeys.size()); }
    bool p_deleted() const { return FDeleted; }
    void setDeleted(bool aDeleted) { FDeleted = aDeleted; }
    const QStringList &p_Body() const { return FBody; }
    const QList<TManagerKey> &p_KeyList() const { return FKeyList; }
    TIniKey *keyAt(int aIndex) const;

    void WriteKey(const QString &aNome, const TKeyValue &aValue, TKeyType aTipo);
    void WriteMult(const QString &aNome, const QStringList &aValue, TKeyType aTipo);
    TIniKey *ReadKey(QStringView aNome);
    bool GetKey(QStringView aNome);
    bool GetKey(int aIndex);
    void DelKey(QStringView aNome, bool aValue);
    void GetKeyList(QList<TManagerKey> *aList = nullptr);
    void GetBody();

private:
    friend class TIniSection;
    friend class TNameIndex;
    friend class TSettingsWriter;
    int indexOf(QStringView aNome) const { return FNames.find(FKeys, aNome); }
    TIniKey *append(TIniKey *aKey);

    QString FNome;
    TKeyArena &FArena;
    std::vector<TIniKey *> FKeys; // owned through the arena
    TNameIndex FNames;
    TIniKey *FKey = nullptr;
    int FIndex = -1;
    QStringList FBody;
    bool FDeleted = false;
    QList<TManagerKey> FKeyList;
};

class TIniSection {
public:
    TIniSection(const QString &aNome, TKeyArena &aArena) : FNome(aNome), FArena(aArena) {}

    const QString &p_Nome() const { return FNome; }
    TIniKey *p_Key() const { return FKey; }
    TIniHeader *p_Header() const { return FHeader; }
    TTagOrd p_HeaderOrd() const { return FHeaderOrd; }
    bool p_Deleted() const { return FDeleted; }
    void setDeleted(bool aDeleted) { FDeleted = aDeleted; }
    const QStringList &p_Body() const { return FBody; }
    const QStringList &p_HeaderList() const { return FHeaderList; }
    int p_HeaderCount() const { return static_cast<int>(FHeaders.size()); }
    int p_KeyCount() const { return static_cast<int>(FKeys.size()); }
    const QList<TManagerKey> &p_KeyList() const { return FKeyList; }
    TKeyOf p_KeyOf() const { return FKeyOf; }
    TIniHeader *headerAt(int aIndex) const;
    TIniKey *keyAt(int aIndex) const;

    bool GetKey(QStringView aNome, const QString &aHeader);
    void WriteKey(const QString &aNome, const TKeyValue &aValue, TKeyType aTipo,
                  const QString &aHeader);
    void WriteMult(const QString &aNome, const QStringList &aValue, TKeyType aTipo,
                   const QString &aHeader);
    TIniKey *ReadKey(QStringView aNome, QStringView aHeader);
    const QStringList *ReadMult(QStringView aNome, QStringView aHeader);
    bool GetHeader(QStringView aNome);
    void InsertHeader(const QString &aNome);
    void GetHeaderList();
    void GetKeyList(QList<TManagerKey> *aList = nullptr);
    void DelKey(QStringView aNome, bool aValue, QStringView aHeader);
    void DelHeader(QStringView aHeader, bool aValue);
    void GetBody(TTagOrd aHeadOrd);

private:
    friend class TIniManager;
    friend class TNameIndex;
    friend class TSettingsWriter;
    int headerIndexOf(QStringView aNome) const { return FHeaderNames.find(FHeaders, aNome); }
    TIniHeader *headerFor(const QString &aNome);
    template <typename Value>
    void write(const QString &aNome, const Value &aValue, TKeyType aTipo, const QString &aHeader);

    QString FNome;
    TKeyArena &FArena;
    std::vector<TIniKey *> FKeys; // owned through the arena
    TNameIndex FKeyNames;
    TIniKey *FKey = nullptr;
    int FKeyIndex = -1;
    QString FKeyHeader = kNoneName;
    std::vector<std::unique_ptr<TIniHeader>> FHeaders;
    TNameIndex FHeaderNames;
    TIniHeader *FHeader = nullptr;
    int FHeaderIndex = -1;
    TTagOrd FHeaderOrd = toNone;
    bool FDeleted = false;
    QStringList FBody;
    QStringList FHeaderList;
    QList<TManagerKey> FKeyList;
    TKeyOf FKeyOf = koNone;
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
    // Opens aPath + aFileName + aExt ("/" added to a non-empty path without one). A missing file
    // gives an empty document. A file that could not be read gives an empty document that is
    // never saved over the file; a damaged one an empty document (see TDamagedFile). Either is
    // said once, as an alert.
    TIniManager(const QString &aPath, const QString &aFileName, const QString &aExt,
                TDamagedFile aDamaged = TDamagedFile::KeepAside);
    // Builds the document from aStrings; the name parts are kept for a later Save.
    TIniManager(const QString &aPath, const QStringList &aStrings, const QString &aFileName,
                const QString &aExt);
    // Builds the document from the bytes of a file.
    static std::unique_ptr<TIniManager> FromBytes(const QByteArray &aBytes,
                                                  const QString &aPath = {},
                                                  const QString &aFileName = {},
                                                  const QString &aExt = QStringLiteral(".iniEx"));
    ~TIniManager();
    TIniManager(const TIniManager &) = delete;
    TIniManager &operator=(const TIniManager &) = delete;

    // The whole file name: aPath (with a separator added), aFileName and aExt.
    QString FullFileName() const;

    bool Load();
    void BuildStructure(bool aNoLoad);

    bool GetSection(QStringView aName);
    void GetSectionList();
    void CreateSection(const QString &aName);
    // Marks the section deleted: it is no longer written, as keys and headers are deleted.
    void DelSection(QStringView aName, bool aValue = true);
    void Clear();

    void WriteKey(const QString &aSection, const QString &aKey, const TKeyValue &aValue,
                  TKeyType aTipo, const QString &aHeader);
    void WriteMult(const QString &aSection, const QString &aKey, const QStringList &aValue,
                   const QString &aHeader);
    // The stored key, or a free-standing key of aDefType holding the text aDefault.
    TIniKey ReadKey(QStringView aSection, QStringView aKey, QStringView aHeader,
                    const QString &aDefault, TKeyType aDefType);
    QStringList ReadMult(QStringView aSection, QStringView aKey, QStringView aHeader);

    // Renders the document; p_Body then holds its lines.
    void GetBody(const QString &aDesc, TTagOrd aSecOrd, TTagOrd aHeadOrd);
    // Renders and replaces the file atomically; false (logged, file untouched) on failure, and
    // the user is told the first time a file fails. Refused (false) while the file could not be
    // read or a damaged file is still in place: what it holds is never replaced by defaults.
    bool Save(const QString &aDesc, TTagOrd aSecOrd = toNone, TTagOrd aHeadOrd = toNone);
    // Writes today's dated copy to FPath + FFileName + ".iniBKP"; refused as Save is.
    bool Backup(const QString &aDesc);

    TLoadState p_LoadState() const { return FLoadState; }
    // Where a damaged file was kept aside (empty when it was not).
    const QString &p_KeptAsideAs() const { return FKeptAsideAs; }
    // Why the file could not be read (empty when it was).
    const QString &p_LoadError() const { return FLoadError; }
    // False while saving would replace a file that was not read.
    bool MayWrite() const;

    // The rendered text (CR LF after each line) of the last GetBody/Save, or the file's text
    // after loading.
    QString p_Text() const;
    QStringList p_Body() const;

    TIniSection *p_Section() const { return FSection; }
    TIniSection *sectionAt(int aIndex) const;
    int p_SecCount() const { return static_cast<int>(FSections.size()); }
    int p_SecIndex() const { return FSecIndex; }
    const QStringList &p_SectionList() const { return FSectionList; }
    const QString &p_Desc() const { return FDesc; }
    TIniKey *p_Key() const { return FKey; }
    const QString &p_Path() const { return FPath; }
    const QString &p_FileName() const { return FFileName; }
    const QString &p_FileExt() const { return FFileExt; }
    TTagOrd p_SectionOrd() const { return FTagOrd; }
    TTextEncoding p_Encoding() const { return FEncoding; }
    const QList<TSkippedKey> &p_Skipped() const { return FSkipped; }

private:
    friend class TSettingsReader;
    friend class TSettingsWriter;
    friend class TNameIndex;
    TIniManager(const QString &aPath, const QString &aFileName, const QString &aExt, int);
    int sectionIndexOf(QStringView aName) const { return FSectionNames.find(FSections, aName); }
    TIniSection *sectionFor(const QString &aName);
    bool writeRendered(const QString &aFileName, const QString &aText, const char *aStep);
    void unreadable(const QString &aWhy);
    void damaged();

    QString FPath;
    QString FFileName;
    QString FFileExt;
    QString FDesc;
    std::unique_ptr<TKeyArena> FArena; // outlives the sections that point into it
    std::vector<std::unique_ptr<TIniSection>> FSections;
    TNameIndex FSectionNames;
    TIniSection *FSection = nullptr;
    int FSecIndex = -1;
    TIniKey *FKey = nullptr;
    QByteArray FLoaded; // the file's bytes, until the first rendering
    QString FText;      // the last rendering
    bool FRendered = false;
    QStringList FSectionList;
    TTagOrd FTagOrd = toNone;
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    QList<TSkippedKey> FSkipped;
    TDamagedFile FDamaged = TDamagedFile::KeepAside;
    TLoadState FLoadState = lsMissing;
    QString FKeptAsideAs;
    QString FLoadError;
    bool FStructured = false; // the reader met a manager or section line
};

// TNameIndex: positions of names, hashed once the list is long enough.
template <typename List> int TNameIndex::find(const List &aList, QStringView aName) const {
    constexpr size_t kLinearLimit = 12;
    if (aList.size() <= kLinearLimit) {
        for (size_t i = 0; i < aList.size(); ++i)
            if (SameName(aList[i]->FNome, aName))
                return static_cast<int>(i);
        return -1;
    }
    if (!FBuilt)
        build(aList);
    const auto it = FHash.constFind(Folded{QString::fromRawData(aName.data(), aName.size())});
    return it == FHash.constEnd() ? -1 : it.value();
}

template <typename List> void TNameIndex::build(const List &aList) const {
    FHash.clear();
    FHash.reserve(static_cast<qsizetype>(aList.size() * 2));
    for (size_t i = 0; i < aList.size(); ++i)
        FHash.insert(Folded{aList[i]->FNome}, static_cast<int>(i)); // later duplicates never occur
    FBuilt = true;
}
