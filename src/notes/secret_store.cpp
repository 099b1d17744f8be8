/*
 * Keeps the data key in a key file that has one of two layouts after the magic and a type byte.
 * The plain layout holds the key bytes. The sealed layout holds a 16-bit little-endian hash
 * length, the password's crypto_pwhash_str text, then the key boxed under a password-derived key.
 * load() reads the plain layout into m_key, or the sealed one into m_hash and m_sealed, and
 * unlock() later turns m_sealed back into m_key. setAccessPassword() rewrites the file through
 * writePlain() or writeSealed(). seal() and unseal() box data under m_key with the same secretbox
 * layout that the static key helpers use.
 */
#include "notes/secret_store.h"

#include "core/atomic_file.h"
#include "core/log.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <sodium.h>

namespace {

// Every key file starts with these bytes; the byte after them is kPlain or kSealed.
const QByteArray kMagic("NVK1");
constexpr char kPlain = 'P';
constexpr char kSealed = 'S';
// First byte of every box; unsealWithKey and unsealWithPassword refuse a box whose first byte
// differs.
constexpr char kBoxVersion = 1;
constexpr char kPasswordBoxVersion = 1;

QByteArray utf8(const QString &text) {
    return text.toUtf8();
}

// Zeroes the bytes through libsodium before clearing, so the secret does not stay in the released
// buffer; an empty array is only cleared.
void wipeBytes(QByteArray &bytes) {
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), std::size_t(bytes.size()));
    bytes.clear();
}

// Written little-endian on every platform, so a box sealed on one machine reads the same on
// another.
void appendU64(QByteArray &out, quint64 value) {
    char buf[8];
    qToLittleEndian(value, buf);
    out.append(buf, 8);
}

quint64 readU64(const char *at) {
    return qFromLittleEndian<quint64>(at);
}

// The key derived from a password with the given salt and costs.
std::optional<QByteArray> deriveKey(const QString &password, const unsigned char *salt,
                                    unsigned long long ops, std::size_t mem) {
    // Argon2id fills a crypto_secretbox_KEYBYTES key from the password and salt. The UTF-8 copy of
    // the password is wiped whether or not the derive succeeded. A failure, for example too little
    // memory for mem, gives nullopt.
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    QByteArray pw = utf8(password);
    const int rc = crypto_pwhash(reinterpret_cast<unsigned char *>(key.data()),
                                 std::size_t(key.size()), pw.constData(), std::size_t(pw.size()),
                                 salt, ops, mem, crypto_pwhash_ALG_ARGON2ID13);
    wipeBytes(pw);
    if (rc != 0)
        return std::nullopt;
    return key;
}

} // namespace

TSecretStore::TLimits TSecretStore::interactiveLimits() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

// Minimum costs make each derive fast; these are also the lowest costs unsealWithPassword accepts,
// so boxes sealed with them stay readable.
TSecretStore::TLimits TSecretStore::cheapLimits() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

// sodium_init returns 0 on first success and 1 when already done, so calling it again from the
// constructor and the static helpers does no harm.
bool TSecretStore::initialize() {
    return sodium_init() >= 0;
}

TSecretStore::TSecretStore(QString keyFile, TLimits limits)
    : m_keyFile(std::move(keyFile)), m_limits(limits) {
    // The result is not kept; initialize() can be called on its own to learn it.
    initialize();
}

TSecretStore::~TSecretStore() {
    wipe();
}

// m_key is zeroed in place; m_hash and m_sealed, which the file also holds, are only cleared.
void TSecretStore::wipe() {
    wipeBytes(m_key);
    m_hash.clear();
    m_sealed.clear();
}

QByteArray TSecretStore::randomKey() {
    QByteArray key(kKeyBytes, '\0');
    randombytes_buf(key.data(), std::size_t(key.size()));
    return key;
}

// Reads just the magic and the type byte. Only a sealed header gives true; a missing, short or
// plain file gives false.
bool TSecretStore::fileHasAccessPassword(const QString &keyFile) {
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kMagic.size() + 1);
    return head.size() == kMagic.size() + 1 && head.startsWith(kMagic) && head.back() == kSealed;
}

bool TSecretStore::load(QString *error) {
    // Starts from an empty state, so a second load() cannot keep a key or hash from the first.
    wipe();
    m_replaced = false;
    QFile file(m_keyFile);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        file.close();
        const qsizetype head = kMagic.size() + 1;
        // The file needs at least one byte past the header and the magic at its start; anything
        // else falls to the damaged branch below.
        if (bytes.size() > head && bytes.startsWith(kMagic)) {
            const char type = bytes.at(kMagic.size());
            // A plain file must be exactly the header plus kKeyBytes; one byte more or less counts
            // as damaged.
            if (type == kPlain && bytes.size() == head + kKeyBytes) {
                m_key = bytes.mid(head);
                wipeBytes(bytes);
                return true;
            }
            // The hash length must be 1..STRBYTES-1 and leave at least one byte for the sealed
            // key. With a 5-byte header and a length of 90, the hash is bytes 7..96 and the sealed
            // key starts at byte 97.
            if (type == kSealed && bytes.size() > head + 2) {
                const quint16 hashLength = qFromLittleEndian<quint16>(bytes.constData() + head);
                if (hashLength > 0 && hashLength < crypto_pwhash_STRBYTES &&
                    bytes.size() > head + 2 + hashLength) {
                    m_hash = bytes.mid(head + 2, hashLength);
                    m_sealed = bytes.mid(head + 2 + hashLength);
                    // m_key stays empty until unlock(), so isUnlocked() is false meanwhile.
                    return true;
                }
            }
        }
        // Damaged: kept aside, as a damaged database is, and a new key made.
        const QString kept =
            m_keyFile + QStringLiteral(".danificado-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // The damaged file is renamed with a time suffix. If the rename fails, load() stops here,
        // because writing a new key would overwrite the file.
        if (!QFile::rename(m_keyFile, kept)) {
            addLog(QStringLiteral("Arquivo de chave danificado e não guardado: ") + m_keyFile);
            if (error)
                *error = QStringLiteral("arquivo de chave danificado");
            return false;
        }
        addLog(QStringLiteral("Arquivo de chave danificado guardado como ") + kept +
               QStringLiteral("; uma chave nova foi criada"));
        // Falls through to make a new key; keyWasReplaced() reports this.
        m_replaced = true;
    } else if (QFile::exists(m_keyFile)) {
        // There but not readable now (permissions, I/O): never replaced, or a passing error would
        // lose the key and the access password with it. Locked until it can be read.
        addLog(QStringLiteral("Arquivo de chave sem leitura: ") + m_keyFile);
        if (error)
            *error = QStringLiteral("arquivo de chave sem leitura");
        return false;
    }
    // None: a new key; what was sealed under a lost one stays lost.
    m_key = randomKey();
    if (!writePlain(error)) {
        // A key that could not be written is dropped, so isUnlocked() stays false instead of
        // sealing data under a key that the next load() would not find.
        wipeBytes(m_key);
        return false;
    }
    return true;
}

bool TSecretStore::writePlain(QString *error) {
    QByteArray bytes = kMagic;
    bytes.append(kPlain);
    bytes.append(m_key);
    // The in-memory file image holds the key, so it is wiped once written, whatever the outcome.
    const bool ok = writeSecretFileAtomically(m_keyFile, bytes, error);
    wipeBytes(bytes);
    return ok;
}

bool TSecretStore::writeSealed(const QString &password, QString *error) {
    // crypto_pwhash_str writes a NUL-terminated string into a STRBYTES buffer.
    QByteArray hash(crypto_pwhash_STRBYTES, '\0');
    QByteArray pw = utf8(password);
    const int rc = crypto_pwhash_str(hash.data(), pw.constData(), std::size_t(pw.size()),
                                     m_limits.ops, m_limits.mem);
    wipeBytes(pw);
    if (rc != 0) {
        if (error)
            *error = QStringLiteral("memória insuficiente para proteger a senha");
        return false;
    }
    // The string is cut at its NUL, so only the text is stored and its length fits the 16-bit
    // field.
    hash.truncate(qsizetype(qstrlen(hash.constData())));
    // The key is boxed under a separate derive with its own random salt, apart from the salt
    // inside the hash.
    const std::optional<QByteArray> sealed = sealWithPassword(m_key, password, m_limits);
    if (!sealed) {
        if (error)
            *error = QStringLiteral("memória insuficiente para proteger a senha");
        return false;
    }
    QByteArray bytes = kMagic;
    bytes.append(kSealed);
    char length[2];
    qToLittleEndian(quint16(hash.size()), length);
    bytes.append(length, 2);
    bytes.append(hash);
    bytes.append(*sealed);
    // m_hash and m_sealed change only after the file is written, so a failed write leaves memory
    // matching the file still on disk.
    if (!writeSecretFileAtomically(m_keyFile, bytes, error))
        return false;
    m_hash = hash;
    m_sealed = *sealed;
    return true;
}

bool TSecretStore::verify(const QString &password) const {
    if (m_hash.isEmpty())
        return false;
    // The stored hash has no terminator; one is appended because crypto_pwhash_str_verify reads a
    // C string.
    QByteArray hash = m_hash;
    hash.append('\0');
    QByteArray pw = utf8(password);
    const bool ok =
        crypto_pwhash_str_verify(hash.constData(), pw.constData(), std::size_t(pw.size())) == 0;
    wipeBytes(pw);
    return ok;
}

bool TSecretStore::unlock(const QString &password) {
    // Without an access password there is nothing to unseal; the result is true only when load()
    // already holds a plain key.
    if (!hasAccessPassword())
        return isUnlocked();
    // The hash check runs first, so a wrong password stops before the second, costlier derive.
    if (!verify(password))
        return false;
    std::optional<QByteArray> key = unsealWithPassword(m_sealed, password);
    // A box that opens but holds the wrong size is refused, and the current m_key is kept.
    if (!key || key->size() != kKeyBytes)
        return false;
    wipeBytes(m_key);
    m_key = *key;
    wipeBytes(*key);
    return true;
}

bool TSecretStore::setAccessPassword(const QString &current, const QString &newPassword,
                                     QString *error) {
    // With a password set, current must unlock it; this also fills m_key when it was still locked.
    if (hasAccessPassword() && !unlock(current)) {
        if (error)
            *error = QStringLiteral("A senha atual não confere");
        return false;
    }
    if (!isUnlocked()) {
        if (error)
            *error = QStringLiteral("A chave dos dados não está disponível");
        return false;
    }
    // An empty new password removes the protection. The plain key is written first, and the hash
    // and sealed key are dropped only after that succeeds.
    if (newPassword.isEmpty()) {
        if (!writePlain(error))
            return false;
        m_hash.clear();
        m_sealed.clear();
        return true;
    }
    return writeSealed(newPassword, error);
}

std::optional<QByteArray> TSecretStore::seal(const QByteArray &plain) const {
    if (!isUnlocked())
        return std::nullopt;
    return sealWithKey(plain, m_key);
}

std::optional<QByteArray> TSecretStore::unseal(const QByteArray &sealed) const {
    if (!isUnlocked())
        return std::nullopt;
    return unsealWithKey(sealed, m_key);
}

std::optional<QByteArray> TSecretStore::sealWithKey(const QByteArray &plain,
                                                    const QByteArray &key) {
    if (key.size() != kKeyBytes)
        return std::nullopt;
    // The layout is version byte, random nonce, then MAC and ciphertext. 10 plain bytes give 1 +
    // 24 + 16 + 10 = 51 bytes.
    QByteArray out(1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                   '\0');
    auto *bytes = reinterpret_cast<unsigned char *>(out.data());
    bytes[0] = kBoxVersion;
    randombytes_buf(bytes + 1, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytes + 1 + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          std::size_t(plain.size()), bytes + 1,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return out;
}

std::optional<QByteArray> TSecretStore::unsealWithKey(const QByteArray &sealed,
                                                      const QByteArray &key) {
    const qsizetype head = 1 + crypto_secretbox_NONCEBYTES;
    // A wrong key size, anything shorter than version, nonce and MAC, or another version is
    // refused before opening.
    if (key.size() != kKeyBytes || sealed.size() < head + qsizetype(crypto_secretbox_MACBYTES) ||
        sealed.at(0) != kBoxVersion)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray plain(sealed.size() - head - qsizetype(crypto_secretbox_MACBYTES), '\0');
    // open_easy checks the MAC over MAC and ciphertext together. A wrong key or a changed byte
    // gives nullopt, and the plain buffer is not returned.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), bytes + head,
                                   std::size_t(sealed.size() - head), bytes + 1,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return std::nullopt;
    return plain;
}

std::optional<QByteArray> TSecretStore::sealWithPassword(const QByteArray &plain,
                                                         const QString &password, TLimits limits) {
    initialize();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    std::optional<QByteArray> key = deriveKey(password, salt, limits.ops, limits.mem);
    if (!key)
        return std::nullopt;
    // The layout is version, ops and mem as 64-bit little-endian, salt, nonce, then MAC and
    // ciphertext. The box therefore carries the costs needed to derive its key again, even if
    // later boxes use other limits.
    QByteArray out;
    out.append(kPasswordBoxVersion);
    appendU64(out, limits.ops);
    appendU64(out, limits.mem);
    out.append(reinterpret_cast<const char *>(salt), sizeof salt);
    const qsizetype head = out.size();
    out.resize(head + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    auto *bytes = reinterpret_cast<unsigned char *>(out.data()) + head;
    randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          std::size_t(plain.size()), bytes,
                          reinterpret_cast<const unsigned char *>(key->constData()));
    wipeBytes(*key);
    return out;
}

std::optional<QByteArray> TSecretStore::unsealWithPassword(const QByteArray &sealed,
                                                           const QString &password) {
    initialize();
    // The header is 1 + 8 + 8 + salt: ops sit at offset 1, mem at 9 and the salt at 17.
    const qsizetype head = 1 + 8 + 8 + crypto_pwhash_SALTBYTES;
    if (sealed.size() < head + qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) ||
        sealed.at(0) != kPasswordBoxVersion)
        return std::nullopt;
    const unsigned long long ops = readU64(sealed.constData() + 1);
    const quint64 mem = readU64(sealed.constData() + 9);
    // Costs from the file are bounded, so a damaged file cannot ask for all the memory.
    if (ops < crypto_pwhash_OPSLIMIT_MIN || ops > crypto_pwhash_OPSLIMIT_SENSITIVE ||
        mem < crypto_pwhash_MEMLIMIT_MIN || mem > crypto_pwhash_MEMLIMIT_SENSITIVE)
        return std::nullopt;
    const auto *salt = reinterpret_cast<const unsigned char *>(sealed.constData() + 17);
    std::optional<QByteArray> key = deriveKey(password, salt, ops, std::size_t(mem));
    if (!key)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const unsigned char *>(sealed.constData()) + head;
    // boxSize is MAC plus ciphertext; the size check above keeps it at least MACBYTES, so the
    // plain length is never negative.
    const qsizetype boxSize = sealed.size() - head - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(boxSize - qsizetype(crypto_secretbox_MACBYTES), '\0');
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(plain.data()), bytes + crypto_secretbox_NONCEBYTES,
        std::size_t(boxSize), bytes, reinterpret_cast<const unsigned char *>(key->constData()));
    // The derived key is wiped before the result is tested, so it is gone on both paths.
    wipeBytes(*key);
    if (rc != 0)
        return std::nullopt;
    return plain;
}
