/*
 * Keeps a header's keys in insertion order, with a cursor (m_index, m_key) that lookups and writes
 * move. getKey points it at the key of that name, or clears it to -1 and null on a miss; writeKey,
 * writeMult and delKey then act through it. New keys come from the shared store and pass through
 * append, which reports their position to the name index. Deleting only sets a mark, and a later
 * write of the same name clears it.
 */
#include "core/settings_document.h"

TIniKey *TIniHeader::keyAt(int index) const {
    return index >= 0 && index < keyCount() ? m_keys[size_t(index)] : nullptr;
}

TIniKey *TIniHeader::append(TIniKey *key) {
    m_keys.push_back(key);
    m_index = keyCount() - 1;
    m_key = m_keys.back();
    m_names.added(m_key->fold(), m_index);
    return m_key;
}

// On a hit the key keeps its place and takes the new spelling, value and type.
void TIniHeader::writeKey(const QString &nome, const TKeyValue &value, TKeyType tipo) {
    if (!getKey(nome)) {
        TIniKey *key = m_store.newKey();
        key->setNome(nome);
        key->setType(tipo);
        key->setValue(value);
        append(key);
        return;
    }
    m_key->setNome(nome);
    m_key->setValue(value);
    m_key->setType(tipo);
    m_key->m_deleted = false;
}

void TIniHeader::writeMult(const QString &nome, const QStringList &value, TKeyType tipo) {
    if (!getKey(nome)) {
        TIniKey *key = m_store.newKey();
        key->setNome(nome);
        key->setType(tipo);
        key->setValueMult(value);
        append(key);
        return;
    }
    // An existing key gets the new items only when tipo is ktMult; its name and type stay as they
    // were.
    if (tipo == ktMult)
        m_key->setValueMult(value);
    m_key->m_deleted = false;
}

TIniKey *TIniHeader::readKey(QStringView nome) {
    return getKey(nome) ? m_key : nullptr;
}

bool TIniHeader::getKey(QStringView nome) {
    const int i = indexOf(nome);
    m_index = i;
    m_key = i < 0 ? nullptr : m_keys[size_t(i)];
    return m_key != nullptr;
}

bool TIniHeader::getKey(int index) {
    m_key = keyAt(index);
    m_index = m_key ? index : -1;
    return m_key != nullptr;
}

void TIniHeader::delKey(QStringView nome, bool value) {
    if (getKey(nome))
        m_key->m_deleted = value;
}

void TIniHeader::getKeyList(QList<TManagerKey> *list) {
    m_keyList = keyListOf(m_keys);
    if (list)
        *list = m_keyList;
}
