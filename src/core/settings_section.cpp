#include "core/settings_document.h"

TIniHeader *TIniSection::headerAt(int aIndex) const {
    return aIndex >= 0 && aIndex < p_HeaderCount() ? FHeaders[size_t(aIndex)].get() : nullptr;
}

TIniKey *TIniSection::keyAt(int aIndex) const {
    return aIndex >= 0 && aIndex < p_KeyCount() ? FKeys[size_t(aIndex)] : nullptr;
}

bool TIniSection::GetKey(QStringView aNome, const QString &aHeader) {
    FKeyHeader = aHeader;
    const int i = FKeyNames.find(FKeys, aNome);
    if (i < 0) {
        FKeyOf = SameName(aHeader, kNoneName) ? koNone : koHeader;
        return false;
    }
    FKeyIndex = i;
    FKey = FKeys[size_t(i)];
    FKeyOf = koSection;
    return true;
}

TIniHeader *TIniSection::headerFor(const QString &aNome) {
    // The reader writes runs of keys into one header: try the current one first.
    if (FHeader && SameName(FHeader->FNome, aNome))
        return FHeader;
    InsertHeader(aNome);
    return FHeader;
}

template <typename Value>
void TIniSection::write(const QString &aNome, const Value &aValue, TKeyType aTipo,
                        const QString &aHeader) {
    if (!SameName(aHeader, kNoneName)) {
        TIniHeader *header = headerFor(aHeader);
        if constexpr (std::is_same_v<Value, QStringList>)
            header->WriteMult(aNome, aValue, aTipo);
        else
            header->WriteKey(aNome, aValue, aTipo);
        FKey = header->FKey;
        FKeyOf = koHeader;
        return;
    }
    FKeyOf = koSection;
    const int i = FKeyNames.find(FKeys, aNome);
    if (i < 0) {
        FKeys.push_back(FArena.make(aNome, aValue, aTipo));
        FKeyIndex = p_KeyCount() - 1;
        FKey = FKeys.back();
        FKeyNames.added(aNome, FKeyIndex);
        return;
    }
    FKeyIndex = i;
    FKey = FKeys[size_t(i)];
    // Spelling and deletion mark stay.
    if constexpr (std::is_same_v<Value, QStringList>) {
        FKey->FValueMult = aValue;
    } else {
        FKey->FValue = aValue;
        // So does the type, unless the value cannot be written as it: it would be lost at the
        // next save.
        if (!aValue.fits(FKey->FType))
            FKey->FType = aTipo;
    }
}

void TIniSection::WriteKey(const QString &aNome, const TKeyValue &aValue, TKeyType aTipo,
                           const QString &aHeader) {
    write(aNome, aValue, aTipo, aHeader);
}

void TIniSection::WriteMult(const QString &aNome, const QStringList &aValue, TKeyType aTipo,
                            const QString &aHeader) {
    write(aNome, aValue, aTipo, aHeader);
}

TIniKey *TIniSection::ReadKey(QStringView aNome, QStringView aHeader) {
    if (SameName(aHeader, kNoneName)) {
        const int i = FKeyNames.find(FKeys, aNome);
        return i < 0 ? nullptr : FKeys[size_t(i)];
    }
    const int h = headerIndexOf(aHeader);
    return h < 0 ? nullptr : FHeaders[size_t(h)]->ReadKey(aNome);
}

const QStringList *TIniSection::ReadMult(QStringView aNome, QStringView aHeader) {
    const TIniKey *key = ReadKey(aNome, aHeader);
    return key ? &key->FValueMult : nullptr;
}

bool TIniSection::GetHeader(QStringView aNome) {
    const int i = headerIndexOf(aNome);
    if (i < 0)
        return false;
    FHeaderIndex = i;
    FHeader = FHeaders[size_t(i)].get();
    return true;
}

void TIniSection::InsertHeader(const QString &aNome) {
    if (GetHeader(aNome))
        return;
    FHeaders.push_back(std::make_unique<TIniHeader>(aNome, FArena));
    FHeaderIndex = p_HeaderCount() - 1;
    FHeader = FHeaders.back().get();
    FHeaderNames.added(aNome, FHeaderIndex);
}

void TIniSection::GetHeaderList() {
    FHeaderList.clear();
    FHeaderList.reserve(p_HeaderCount());
    for (const auto &header : FHeaders)
        FHeaderList.append(header->FNome);
}

void TIniSection::GetKeyList(QList<TManagerKey> *aList) {
    FKeyList = KeyListOf(FKeys);
    if (aList)
        *aList = FKeyList;
}

void TIniSection::DelKey(QStringView aNome, bool aValue, QStringView aHeader) {
    if (TIniKey *key = ReadKey(aNome, aHeader))
        key->FDeleted = aValue;
}

void TIniSection::DelHeader(QStringView aHeader, bool aValue) {
    if (GetHeader(aHeader))
        FHeader->FDeleted = aValue;
}
