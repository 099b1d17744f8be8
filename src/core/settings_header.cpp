#include "core/settings_document.h"

TIniKey *TIniHeader::keyAt(int aIndex) const {
    return aIndex >= 0 && aIndex < p_keyCount() ? FKeys[size_t(aIndex)] : nullptr;
}

TIniKey *TIniHeader::append(TIniKey *aKey) {
    FKeys.push_back(aKey);
    FIndex = p_keyCount() - 1;
    FKey = FKeys.back();
    FNames.added(FKey->FNome, FIndex);
    return FKey;
}

void TIniHeader::WriteKey(const QString &aNome, const TKeyValue &aValue, TKeyType aTipo) {
    if (!GetKey(aNome)) {
        append(FArena.make(aNome, aValue, aTipo));
        return;
    }
    FKey->FNome = aNome;
    FKey->FValue = aValue;
    FKey->FType = aTipo;
    FKey->FDeleted = false;
}

void TIniHeader::WriteMult(const QString &aNome, const QStringList &aValue, TKeyType aTipo) {
    if (!GetKey(aNome)) {
        append(FArena.make(aNome, aValue, aTipo));
        return;
    }
    if (aTipo == ktMult)
        FKey->FValueMult = aValue;
    FKey->FDeleted = false;
}

TIniKey *TIniHeader::ReadKey(QStringView aNome) { return GetKey(aNome) ? FKey : nullptr; }

bool TIniHeader::GetKey(QStringView aNome) {
    const int i = indexOf(aNome);
    FIndex = i;
    FKey = i < 0 ? nullptr : FKeys[size_t(i)];
    return FKey != nullptr;
}

bool TIniHeader::GetKey(int aIndex) {
    FKey = keyAt(aIndex);
    FIndex = FKey ? aIndex : -1;
    return FKey != nullptr;
}

void TIniHeader::DelKey(QStringView aNome, bool aValue) {
    if (GetKey(aNome))
        FKey->FDeleted = aValue;
}

void TIniHeader::GetKeyList(QList<TManagerKey> *aList) {
    FKeyList = KeyListOf(FKeys);
    if (aList)
        *aList = FKeyList;
}
