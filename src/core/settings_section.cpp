/*
 * Keeps a section's own keys and its named headers, with a cursor (current key, header and where
 * the key lives) that lookups and writes move and later calls read. Header objects are owned here;
 * keys come from the shared store and are held by pointer. Each append also registers the name's
 * fold in an index, so keyIndexOf and headerIndexOf find it. The header name kNoneName stands for
 * "no header", the section's own keys.
 */
#include "core/settings_document.h"

TIniHeader *TIniSection::headerAt(int index) const {
    return index >= 0 && index < headerCount() ? m_headers[size_t(index)].get() : nullptr;
}

TIniKey *TIniSection::keyAt(int index) const {
    return index >= 0 && index < keyCount() ? m_keys[size_t(index)] : nullptr;
}

// A miss leaves m_key and m_keyIndex as they were and only records where the key would go: koNone
// for the none name, otherwise koHeader.
bool TIniSection::getKey(QStringView nome, const QString &header) {
    m_keyHeader = header;
    const int i = keyIndexOf(nome);
    if (i < 0) {
        m_keyOf = sameName(header, kNoneName) ? koNone : koHeader;
        return false;
    }
    m_keyIndex = i;
    m_key = m_keys[size_t(i)];
    m_keyOf = koSection;
    return true;
}

TIniHeader *TIniSection::headerFor(const QString &nome) {
    // The reader writes runs of keys into one header: try the current one first.
    if (m_header && sameName(m_header->nome(), nome))
        return m_header;
    // insertHeader selects an existing header with that name or appends one; either way m_header
    // is then the wanted header.
    insertHeader(nome);
    return m_header;
}

// Writing under a named header goes to that header and copies its current key. Otherwise the key
// is updated in place when found, or a new one is appended.
template <typename Value>
void TIniSection::write(const QString &nome, const Value &value, TKeyType tipo,
                        const QString &headerArg) {
    if (!sameName(headerArg, kNoneName)) {
        TIniHeader *header = headerFor(headerArg);
        if constexpr (std::is_same_v<Value, QStringList>)
            header->writeMult(nome, value, tipo);
        else
            header->writeKey(nome, value, tipo);
        m_key = header->m_key;
        m_keyOf = koHeader;
        return;
    }
    m_keyOf = koSection;
    const int i = keyIndexOf(nome);
    if (i < 0) {
        TIniKey *key = m_store.newKey();
        key->setNome(nome);
        key->setType(tipo);
        if constexpr (std::is_same_v<Value, QStringList>)
            key->setValueMult(value);
        else
            key->setValue(value);
        m_keys.push_back(key);
        m_keyIndex = keyCount() - 1;
        m_key = key;
        // Registered after push_back, so the index names the key's real position, keyCount() - 1.
        m_keyNames.added(key->fold(), m_keyIndex);
        return;
    }
    m_keyIndex = i;
    m_key = m_keys[size_t(i)];
    // Spelling and deletion mark stay.
    if constexpr (std::is_same_v<Value, QStringList>) {
        m_key->setValueMult(value);
    } else {
        m_key->setValue(value);
        // So does the type, unless the value cannot be written as it: it would be lost at the
        // next save.
        if (!value.fits(m_key->type()))
            m_key->setType(tipo);
    }
}

void TIniSection::writeKey(const QString &nome, const TKeyValue &value, TKeyType tipo,
                           const QString &header) {
    write(nome, value, tipo, header);
}

void TIniSection::writeMult(const QString &nome, const QStringList &value, TKeyType tipo,
                            const QString &header) {
    write(nome, value, tipo, header);
}

// Leaves the cursor alone; null when the header or the key is missing.
TIniKey *TIniSection::readKey(QStringView nome, QStringView header) {
    if (sameName(header, kNoneName)) {
        const int i = keyIndexOf(nome);
        return i < 0 ? nullptr : m_keys[size_t(i)];
    }
    const int h = headerIndexOf(header);
    return h < 0 ? nullptr : m_headers[size_t(h)]->readKey(nome);
}

// Points into the key's own list, so it follows later writes to that key.
const QStringList *TIniSection::readMult(QStringView nome, QStringView header) {
    const TIniKey *key = readKey(nome, header);
    return key ? &key->valueMult() : nullptr;
}

bool TIniSection::getHeader(QStringView nome) {
    const int i = headerIndexOf(nome);
    if (i < 0)
        return false;
    m_headerIndex = i;
    m_header = m_headers[size_t(i)].get();
    return true;
}

// Names are interned in the store; an existing name is only selected, so no duplicate header is
// made.
void TIniSection::insertHeader(const QString &nome) {
    if (getHeader(nome))
        return;
    m_headers.push_back(std::make_unique<TIniHeader>(m_store.intern(nome), m_store));
    m_headerIndex = headerCount() - 1;
    m_header = m_headers.back().get();
    m_headerNames.added(m_header->fold(), m_headerIndex);
}

void TIniSection::getHeaderList() {
    m_headerList.clear();
    m_headerList.reserve(headerCount());
    for (const auto &header : m_headers)
        m_headerList.append(header->nome());
}

void TIniSection::getKeyList(QList<TManagerKey> *list) {
    m_keyList = keyListOf(m_keys);
    if (list)
        *list = m_keyList;
}

// Only sets the mark, so false restores the key. Nothing is removed from m_keys.
void TIniSection::delKey(QStringView nome, bool value, QStringView header) {
    if (TIniKey *key = readKey(nome, header))
        key->m_deleted = value;
}

// Unlike delKey, a found header also becomes the current one.
void TIniSection::delHeader(QStringView header, bool value) {
    if (getHeader(header))
        m_header->m_deleted = value;
}
