#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The data key that seals stored secrets (login passwords, the notes key), kept in a key file
// beside the database. Without an access password the file holds the key itself and is the
// user's only (0600); with one it holds only the password's Argon2id hash and the key sealed
// under a key derived from the password, so the files alone reveal nothing. Changing the
// password re-seals this one key, not every stored secret.
class TSecretStore {
public:
    // Argon2id costs: the interactive ones for the program, the minimum ones for tests.
    struct TLimits {
        unsigned long long ops;
        std::size_t mem;
    };
    static TLimits interactiveLimits();
    static TLimits cheapLimits();

    // libsodium's set-up; false when it cannot work (nothing secret may be stored then).
    static bool initialize();

    explicit TSecretStore(QString keyFile, TLimits limits = interactiveLimits());
    ~TSecretStore();
    TSecretStore(const TSecretStore &) = delete;
    TSecretStore &operator=(const TSecretStore &) = delete;

    // Reads the key file; a missing one is replaced by a new plain key (stored secrets sealed
    // under the lost key then read as lost), a damaged one is kept aside first. False when no key
    // could be written, or when the file is there but cannot be read (then it is left alone).
    bool load(QString *error = nullptr);
    // Reads the key file only to learn whether an access password is set; makes nothing.
    static bool fileHasAccessPassword(const QString &keyFile);

    QString keyFile() const { return m_keyFile; }
    bool hasAccessPassword() const { return !m_hash.isEmpty(); }
    bool isUnlocked() const { return m_key.size() == kKeyBytes; }
    // True when load() had to make a new key in place of a damaged one.
    bool keyWasReplaced() const { return m_replaced; }

    // The access password against its hash.
    bool verify(const QString &password) const;
    // Verifies and unseals the data key.
    bool unlock(const QString &password);
    // Sets, changes (current must be right when one is set) or, with an empty new password,
    // removes the access password. The data key stays the same.
    bool setAccessPassword(const QString &current, const QString &newPassword,
                           QString *error = nullptr);

    // Seals plain under the data key: version byte, fresh nonce, box.
    std::optional<QByteArray> seal(const QByteArray &plain) const;
    std::optional<QByteArray> unseal(const QByteArray &sealed) const;

    // Password-based sealing of any small secret (the notes key), with its own salt.
    static std::optional<QByteArray> sealWithPassword(const QByteArray &plain,
                                                      const QString &password, TLimits limits);
    static std::optional<QByteArray> unsealWithPassword(const QByteArray &sealed,
                                                        const QString &password);
    static QByteArray randomKey();
    // The same box under a key of the caller's (the notes key).
    static std::optional<QByteArray> sealWithKey(const QByteArray &plain, const QByteArray &key);
    static std::optional<QByteArray> unsealWithKey(const QByteArray &sealed, const QByteArray &key);

    static constexpr int kKeyBytes = 32;

private:
    bool writePlain(QString *error);
    bool writeSealed(const QString &password, QString *error);
    void wipe();

    QString m_keyFile;
    TLimits m_limits;
    QByteArray m_key;    // the data key, when unlocked
    QByteArray m_hash;   // crypto_pwhash_str of the access password, when set
    QByteArray m_sealed; // the data key sealed under the password, when set
    bool m_replaced = false;
};
