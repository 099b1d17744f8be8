#pragma once

#include "notes/secret_store.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

// The data module: the one SQLite connection of the program ("ZUVData.sdb"), its schema and its
// migrations, and the data key of the stored secrets ("ZUVData.key" beside it). Used on the UI
// thread only.
class TdmNVTools {
public:
    static constexpr int kSchemaVersion = 1;
    static QString databaseFileName() { return QStringLiteral("ZUVData.sdb"); }
    static QString keyFileName() { return QStringLiteral("ZUVData.key"); }

    enum TOpenState {
        osClosed,    // not opened yet, or closed
        osConnected, // open, schema current
        osNewer,     // made by a newer program: left untouched, not connected
        osFailed     // could not be opened (locked, read-only, full, I/O): left in place
    };

    struct TOptions {
        QString folder;   // where the database and its key file live
        QString seedFile; // copied in when the folder has no database yet (may be empty)
        int busyTimeoutMs = 5000;
        TSecretStore::TLimits limits = TSecretStore::interactiveLimits();
        std::function<QDateTime()> clock; // names the file of a damaged database
    };

    explicit TdmNVTools(TOptions options);
    ~TdmNVTools();
    TdmNVTools(const TdmNVTools &) = delete;
    TdmNVTools &operator=(const TdmNVTools &) = delete;

    // Opens (creating when missing, migrating by version). A damaged file is kept aside under
    // a dated name and a new one made; then damagedAs() names it.
    bool open();
    void close();

    bool isConnected() const { return m_state == osConnected; }
    TOpenState state() const { return m_state; }
    QSqlDatabase database() const;
    QString fileName() const;
    // The problem of the last failed open, for logs and the command line.
    QString problem() const { return m_problem; }
    // The name the damaged file was kept under by the last open, else empty.
    QString damagedAs() const { return m_damagedAs; }
    int userVersion() const;

    TSecretStore::TLimits limits() const { return m_options.limits; }
    TSecretStore &secrets() { return *m_secrets; }
    const TSecretStore &secrets() const { return *m_secrets; }
    // Unlocks the data key and seals any password still kept by the old scrambler.
    bool unlock(const QString &accessPassword);
    // Seals the passwords of version 0 logins once the data key is there.
    bool sealLegacyPasswords();

    // Runs "PRAGMA quick_check" on a file without changing or moving it: "ok" or the problem.
    static QString checkFile(const QString &fileName, QString *problem = nullptr);

private:
    bool openConnection();
    bool configure();
    bool createOrMigrate();
    bool migrateFrom0();
    bool keepDamaged();
    bool isDamage(int nativeCode) const;
    void fail(const QString &text);

    TOptions m_options;
    QString m_connectionName;
    TOpenState m_state = osClosed;
    QString m_problem;
    QString m_damagedAs;
    std::unique_ptr<TSecretStore> m_secrets;
};
