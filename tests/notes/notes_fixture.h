/*
 * Builds TdmNVTools options for one test folder and opens databases from them. options() is the
 * single place where the folder, busy timeout, Argon2 limits and clock are set, and open() wraps
 * it. The path helpers let tests read the database and key files byte for byte.
 */
#pragma once

#include "notes/notes_database.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <memory>

namespace norva::test {

// A database in a fresh folder of the test home, with cheap Argon2 costs and a fixed clock.
struct TNotesFixture {
    QString folder;
    QDateTime clock = QDateTime(QDate(2026, 3, 10), QTime(9, 30), QTimeZone("America/Sao_Paulo"));

    explicit TNotesFixture(const QString &name) : folder(newTestDir(name)) {}

    TdmNVTools::TOptions options(int busyMs = 5000) const {
        TdmNVTools::TOptions o;
        o.folder = folder;
        o.busyTimeoutMs = busyMs;
        o.limits = TSecretStore::cheapLimits();
        // The lambda captures this and reads clock at each call. The fixture must therefore
        // outlive every database opened from it.
        o.clock = [this] { return clock; };
        return o;
    }
    std::unique_ptr<TdmNVTools> open(int busyMs = 5000) const {
        auto dm = std::make_unique<TdmNVTools>(options(busyMs));
        dm->open();
        return dm;
    }
    QString dbFile() const { return QDir(folder).filePath(QStringLiteral("ZUVData.sdb")); }
    QString keyFile() const { return QDir(folder).filePath(QStringLiteral("ZUVData.key")); }
    QByteArray fileBytes(const QString &file) const {
        QFile f(file);
        // A missing or unreadable file gives an empty array, so a contains() check on it is false
        // rather than an error.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace norva::test
