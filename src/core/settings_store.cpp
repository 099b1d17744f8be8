// The text of a document and the storage of its keys: names interned once per document, values
// kept as the file's bytes until asked for.

#include "core/settings_document.h"

#include "core/settings_escape.h"
#include "core/text_codec.h"

#include <QVarLengthArray>

#include <cstring>

namespace {

// Lower-cases a byte only if it is an ASCII capital. The unsigned subtraction wraps bytes below
// 'A' to large values, so one compare tests 'A' to 'Z', and bytes of 0x80 and above pass
// unchanged.
unsigned char foldedByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return unsigned(u) - unsigned('A') < 26u ? static_cast<unsigned char>(u + 32) : u;
}

// Eight bytes with their ASCII capitals made small, all at once.
quint64 foldedWord(quint64 w) {
    constexpr quint64 kOnes = 0x0101010101010101ull;
    constexpr quint64 kHigh = 0x8080808080808080ull;
    const quint64 low7 = w & ~kHigh;
    // With each byte's top bit cleared, adding 0x3F sets that byte's top bit exactly when it is at
    // least 'A', and adding 0x25 does so exactly when it is above 'Z'. No byte carries into the
    // next, since 0x7F + 0x3F is below 0x100.
    const quint64 atLeastA = low7 + (0x80 - 'A') * kOnes;
    const quint64 aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;
    // The top bit survives only for 'A' to 'Z' in bytes whose own top bit was clear, so UTF-8
    // bytes are untouched. Shifted down two places it becomes 0x20. Example: 'M' (0x4D) gives 0x8C
    // and 0x72, so it becomes 0x6D, 'm'.
    const quint64 capital = atLeastA & ~aboveZ & ~w & kHigh;
    return w | (capital >> 2);
}

// A word at a time: names can be long, and each one is hashed as it is met.
template <bool Folded> quint32 hashBytes(QByteArrayView bytes) {
    const char *p = bytes.data();
    qsizetype n = bytes.size();
    // The length goes into the seed, so "ab" and "ab" followed by a zero byte, which pad to the
    // same last word, still hash apart.
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    const auto mix = [&h](quint64 w) {
        if constexpr (Folded)
            w = foldedWord(w);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (n > 0) {
        quint64 w = 0;
        // The last 1 to 7 bytes are read into a zeroed word.
        std::memcpy(&w, p, size_t(n));
        mix(w);
    }
    // The high half is folded into the 32 bits kept beside each id in the probe tables.
    return quint32(h ^ (h >> 32));
}

quint32 hashOf(QByteArrayView bytes) {
    return hashBytes<false>(bytes);
}

quint32 foldedHashOf(QByteArrayView bytes) {
    return hashBytes<true>(bytes);
}

// Ignores case for ASCII letters only. Every other byte, including each byte of a multi-byte UTF-8
// character, must match exactly.
bool sameFolded(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldedByte(a[i]) != foldedByte(b[i]))
            return false;
    return true;
}

// UTF-8 of a name asked for, without a heap allocation for the usual short ones. Text with
// surrogates goes through Qt, as the writer's does.
using TUtf8Buffer = QVarLengthArray<char, 256>;
// Outside surrogates a UTF-16 unit needs at most 3 bytes, hence the size. Example: U+00E9 becomes
// C3 A9. The returned view points into buffer or fallback, so both must outlive it, which is why
// callers keep them as locals beside the call.
QByteArrayView utf8Of(QStringView text, TUtf8Buffer &buffer, QByteArray &fallback) {
    buffer.resize(text.size() * 3);
    char *out = buffer.data();
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            // A surrogate pair needs a 4-byte sequence, so the whole text is converted again by Qt
            // and the partly filled buffer is ignored.
            fallback = text.toUtf8();
            return fallback;
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return QByteArrayView(buffer.data(), out - buffer.data());
}

} // namespace

void TKeyStore::setFile(const QByteArray &utf8, qsizetype from) {
    m_fileData = utf8; // shared, not copied
    // m_file views the file's bytes from `from` onward. It stays valid only while m_fileData holds
    // them.
    m_file = QByteArrayView(m_fileData).sliced(from);
}

TTextSpan TKeyStore::addText(QByteArrayView utf8) {
    // The offset is taken before the append, so it marks where the text starts in m_own. kOwnBit
    // tells an owned span from a file span, which detachFile relies on.
    const TTextSpan span{quint32(m_own.size()) | kOwnBit, quint32(utf8.size())};
    m_own.append(utf8);
    return span;
}

// Uses linear probing, and the mask needs a power-of-two size, which grow keeps (64, then
// doubling). A slot holds the hash in its high half and id + 1 in its low half, so 0 means empty
// even for id 0. The loop ends because grow keeps the table at most half full.
void TKeyStore::place(TSlots &table, quint32 hash, quint32 id) {
    const size_t mask = table.size() - 1;
    size_t i = hash & mask;
    while (table[i] != 0)
        i = (i + 1) & mask;
    table[i] = (quint64(hash) << 32) | (id + 1);
}

// Grown at half full.
void TKeyStore::grow(TSlots &table, quint32 used) {
    // used is the count before the new entry. Example: with 64 slots, used 31 returns because 32 *
    // 2 = 64, while used 32 doubles the table to 128.
    if (quint64(used + 1) * 2 <= table.size())
        return;
    TSlots old(table.empty() ? 64 : table.size() * 2, 0);
    old.swap(table);
    // Re-placing uses each slot's stored hash, so no name bytes are read while rehashing.
    for (quint64 entry : old)
        if (entry != 0)
            place(table, quint32(entry >> 32), quint32(entry) - 1);
}

quint32 TKeyStore::findFoldOf(QByteArrayView utf8, quint32 hash) const {
    if (m_foldSlots.empty())
        return kNoFold;
    const size_t mask = m_foldSlots.size() - 1;
    // The probe stops at the first empty slot. The cheap hash compare comes first, then a
    // case-insensitive compare with the fold's first spelling.
    for (size_t i = hash & mask; m_foldSlots[i] != 0; i = (i + 1) & mask) {
        const quint64 slot = m_foldSlots[i];
        const quint32 fold = quint32(slot) - 1;
        if (quint32(slot >> 32) == hash && sameFolded(nameBytes(m_folds[fold].name), utf8))
            return fold;
    }
    return kNoFold;
}

quint32 TKeyStore::intern(QByteArrayView utf8) {
    const quint32 hash = hashOf(utf8);
    // First looks for this exact spelling. A hit returns the existing id and copies nothing.
    if (!m_nameSlots.empty()) {
        const size_t mask = m_nameSlots.size() - 1;
        for (size_t i = hash & mask; m_nameSlots[i] != 0; i = (i + 1) & mask) {
            const quint64 slot = m_nameSlots[i];
            const quint32 id = quint32(slot) - 1;
            if (quint32(slot >> 32) == hash && nameBytes(id) == utf8)
                return id;
        }
    }
    // A new spelling. Its copy lies with the other names: comparing a name met with the one kept
    // must not reach back into a far part of a large file.
    const quint32 id = quint32(m_names.size());
    m_names.push_back(Name{addText(utf8), 0});
    // grow is called with the count before this entry, then the entry is placed.
    grow(m_nameSlots, id);
    place(m_nameSlots, hash, id);

    // Every spelling joins a fold, the group of spellings equal apart from ASCII case. The first
    // spelling met becomes the fold's name, so "Path" followed by "PATH" gives two ids that share
    // one fold.
    const quint32 foldHash = foldedHashOf(utf8);
    quint32 fold = findFoldOf(utf8, foldHash);
    if (fold == kNoFold) {
        fold = quint32(m_folds.size());
        m_folds.push_back(Fold{id});
        grow(m_foldSlots, fold);
        place(m_foldSlots, foldHash, fold);
    }
    m_names[id].fold = fold;
    return id;
}

quint32 TKeyStore::intern(QStringView name) {
    TUtf8Buffer buffer;
    QByteArray fallback;
    // A new id shows as growth of m_names. For an id that already existed, m_texts keeps whatever
    // text it already had.
    const qsizetype before = qsizetype(m_names.size());
    const quint32 id = intern(utf8Of(name, buffer, fallback));
    if (qsizetype(id) >= before && !name.isEmpty()) {
        m_texts.resize(m_names.size());
        m_texts[id] = name.toString(); // the spelling as given, already made
    }
    return id;
}

const QString &TKeyStore::name(quint32 id) const {
    // m_texts is filled on demand and may be shorter than m_names. The null test tells a
    // not-yet-decoded entry from a decoded empty one.
    if (m_texts.size() <= id)
        m_texts.resize(m_names.size());
    QString &text = m_texts[id];
    if (text.isNull())
        text = decodeUtf8(nameBytes(id));
    return text;
}

// Only looks up: a name never interned in any case returns kNoFold and adds nothing.
quint32 TKeyStore::findFold(QStringView name) const {
    TUtf8Buffer buffer;
    QByteArray fallback;
    const QByteArrayView utf8 = utf8Of(name, buffer, fallback);
    return findFoldOf(utf8, foldedHashOf(utf8));
}

TIniKey *TKeyStore::newKey() {
    // Slabs hold 8, 16, 32 and so on up to 4096 keys. A full slab is followed by a new one rather
    // than resized, so a key never moves and pointers to it stay valid. Example: the ninth key
    // starts a 16-key slab.
    if (m_used == m_slabSize) {
        // Slabs grow so that small documents stay small and large ones allocate rarely.
        m_slabSize = std::min<size_t>(m_slabSize ? m_slabSize * 2 : 8, 4096);
        m_slabs.push_back(std::make_unique<TIniKey[]>(m_slabSize));
        m_used = 0;
    }
    TIniKey *key = &m_slabs.back()[m_used++];
    key->m_store = this;
    return key;
}

TIniKey::TIniKey(const QString &nome, const TKeyValue &value, TKeyType type)
    : m_type(quint8(type)), m_value(value) {
    setNome(nome);
}

TIniKey::TIniKey(const QString &nome, const QStringList &items, TKeyType type)
    : m_type(quint8(type)) {
    setNome(nome);
    extra().valueMult = items;
}

TIniKey::~TIniKey() = default;

// The copy keeps its name as text in Extra rather than as an id. Its list comes through valueMult,
// which decodes a list still held as file bytes.
TIniKey::TIniKey(const TIniKey &other)
    : m_type(other.m_type), m_deleted(other.m_deleted), m_value(other.value()) {
    Extra &e = extra();
    e.nome = other.nome();
    e.valueMult = other.valueMult();
    e.body = other.body();
}

TIniKey &TIniKey::operator=(const TIniKey &other) {
    if (this != &other) {
        // The other key is copied first, so the source stays intact however this key changes
        // below.
        TIniKey copy(other);
        // A key of a document stays in it: it takes the other's name and values.
        if (m_store) {
            setNome(copy.nome());
            m_value = copy.m_value;
            // The values are now held directly, so the lazy flags are cleared; otherwise a later
            // read would replace them with the file's text.
            m_lazy = 0;
            m_type = copy.m_type;
            m_deleted = copy.m_deleted;
            Extra &e = extra();
            e.valueMult = copy.valueMult();
            e.body = copy.body();
        } else {
            *this = std::move(copy);
        }
    }
    return *this;
}

TIniKey::Extra &TIniKey::extra() const {
    // Made on first need, even from const accessors, so a key with only a plain value carries no
    // Extra.
    if (!m_extra)
        m_extra = std::make_unique<Extra>();
    return *m_extra;
}

void TIniKey::setNome(const QString &nome) {
    // A block is the key's text as read. The writer copies a block of non-zero length as it
    // stands, so any change to the key must clear it.
    m_block = TTextSpan();
    if (m_store)
        m_name = m_store->intern(nome);
    else
        extra().nome = nome;
}

const QString &TIniKey::nome() const {
    if (m_store)
        return m_store->name(m_name);
    return m_extra && !m_extra->nome.isNull() ? m_extra->nome : kNoneName;
}

quint32 TIniKey::fold() const {
    // Needs a store, since only a stored key has an id.
    return m_store->foldOf(m_name);
}

void TIniKey::readValue() const {
    const QString text = decodeUtf8(m_store->bytes(m_raw));
    // Clearing the flag means the file bytes are decoded, and unescaped when marked, only once.
    m_value = TKeyValue(m_escaped ? unescapedText(text) : text);
    m_lazy &= ~kLazyValue;
}

// A list's lines end at CR LF, LF or CR, as the reader splits the file.
void TIniKey::readMult() const {
    const QByteArrayView raw = m_store->bytes(m_raw);
    QStringList items;
    qsizetype pos = 0;
    // Example: "a\r\nb\r" gives a and b, while "a\n\nb" gives a, an empty item and b. A final line
    // end adds no empty item.
    while (pos < raw.size()) {
        qsizetype end = pos;
        while (end < raw.size() && raw[end] != '\r' && raw[end] != '\n')
            ++end;
        const QString item = decodeUtf8(raw.sliced(pos, end - pos));
        items.append(m_escaped ? unescapedText(item) : item);
        if (end + 1 < raw.size() && raw[end] == '\r' && raw[end + 1] == '\n')
            pos = end + 2;
        else
            pos = end + 1;
    }
    extra().valueMult = std::move(items);
    m_lazy &= ~kLazyMult;
}

const QStringList &TIniKey::valueMult() const {
    static const QStringList kEmpty;
    if (m_lazy & kLazyMult)
        readMult();
    // readMult always creates Extra, so a missing Extra means no list was ever set or read.
    return m_extra ? m_extra->valueMult : kEmpty;
}

void TIniKey::setValueMult(const QStringList &items) {
    extra().valueMult = items;
    // Clearing the lazy flag keeps readMult from later replacing these items with the file's.
    m_lazy &= ~kLazyMult;
    m_block = TTextSpan();
}

const QStringList &TIniKey::body() const {
    static const QStringList kEmpty;
    return m_extra ? m_extra->body : kEmpty;
}

void TKeyStore::detachFile() {
    // Names still pointing into the file are first copied into m_own, because the file's bytes are
    // released right after.
    for (Name &n : m_names)
        if (!(n.span.offset & kOwnBit))
            n.span = addText(bytes(n.span));
    m_fileData.clear();
    m_file = QByteArrayView();
}
