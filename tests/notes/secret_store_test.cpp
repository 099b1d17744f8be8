#include "notes/notes_database.h"
#include "notes/people.h"
#include "notes/secret_store.h"
#include "notes_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using norva::test::TNotesFixture;

namespace {

QByteArray plainKeyOf(const QByteArray &file) {
    // Treats the last kKeyBytes of a key file as the data key. This holds only while no access
    // password is set.
    return file.right(TSecretStore::kKeyBytes);
}

bool addLogin(TdmNVTools *dm, const QString &user, const QString &senha) {
    TLogin login(dm);
    login.setLogUserName(user);
    login.setPessEmail(user + QStringLiteral("@x.br"));
    login.setPessNome(user);
    login.setLogSenha(senha);
    return login.logBDAdd() == qbdExist;
}

QString senhaOf(TdmNVTools *dm, const QString &user) {
    TLogin login(dm);
    return login.logPopulate(user) ? login.logSenha() : QStringLiteral("<none>");
}

} // namespace

TEST(SecretStore, KeyFileIsTheOwnersOnly) {
    TNotesFixture f(QStringLiteral("secret-mode"));
    auto dm = f.open();
    ASSERT_TRUE(QFileInfo::exists(f.keyFile()));
    // No group or other permission bit may be set.
    EXPECT_EQ(QFileInfo(f.keyFile()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther |
                   QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    // A key file someone opened up is narrowed again when it is next written.
    QFile::setPermissions(f.keyFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // Rewriting the key file, here by setting a password, must drop the widened read bit.
    ASSERT_TRUE(dm->secrets().setAccessPassword(QString(), QStringLiteral("abc")));
    EXPECT_FALSE(QFileInfo(f.keyFile()).permissions() & QFile::ReadOther);
}

TEST(SecretStore, SetChangeRemoveKeepsLoginsAndLeavesNoOldBytes) {
    TNotesFixture f(QStringLiteral("secret-change"));
    auto dm = f.open();
    ASSERT_TRUE(addLogin(dm.get(), QStringLiteral("lia"), QStringLiteral("pw-da-lia")));
    // Before any password is set, the data key sits in plain form at the end of the file.
    const QByteArray plainFile = f.fileBytes(f.keyFile());
    const QByteArray dataKey = plainKeyOf(plainFile);
    ASSERT_EQ(dataKey.size(), TSecretStore::kKeyBytes);

    ASSERT_TRUE(dm->secrets().setAccessPassword(QString(), QStringLiteral("primeira")));
    const QByteArray first = f.fileBytes(f.keyFile());
    // With a password set, the file holds neither the data key nor the password text.
    EXPECT_FALSE(first.contains(dataKey));
    EXPECT_FALSE(first.contains("primeira"));
    EXPECT_TRUE(TSecretStore::fileHasAccessPassword(f.keyFile()));

    // Changing needs the current password.
    QString error;
    EXPECT_FALSE(dm->secrets().setAccessPassword(QStringLiteral("errada"),
                                                 QStringLiteral("segunda"), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(
        dm->secrets().setAccessPassword(QStringLiteral("primeira"), QStringLiteral("segunda")));
    const QByteArray second = f.fileBytes(f.keyFile());
    EXPECT_FALSE(second.contains(first.mid(7, 60))); // the old hash is gone
    EXPECT_FALSE(second.contains(dataKey));

    // A fresh start: locked until the right password.
    dm.reset();
    dm = f.open();
    EXPECT_TRUE(dm->secrets().hasAccessPassword());
    EXPECT_FALSE(dm->secrets().isUnlocked());
    EXPECT_EQ(senhaOf(dm.get(), QStringLiteral("lia")), QString());
    // After the change, the old password no longer unlocks.
    EXPECT_FALSE(dm->unlock(QStringLiteral("primeira")));
    EXPECT_FALSE(dm->secrets().isUnlocked());
    ASSERT_TRUE(dm->unlock(QStringLiteral("segunda")));
    EXPECT_EQ(senhaOf(dm.get(), QStringLiteral("lia")), QStringLiteral("pw-da-lia"));

    // "None" is an ordinary password.
    ASSERT_TRUE(dm->secrets().setAccessPassword(QStringLiteral("segunda"), QStringLiteral("None")));
    EXPECT_TRUE(dm->secrets().hasAccessPassword());
    // An empty new password removes the access password and leaves the original data key in plain
    // form again.
    ASSERT_TRUE(dm->secrets().setAccessPassword(QStringLiteral("None"), QString()));
    EXPECT_FALSE(TSecretStore::fileHasAccessPassword(f.keyFile()));
    EXPECT_EQ(plainKeyOf(f.fileBytes(f.keyFile())), dataKey);
    dm.reset();
    dm = f.open();
    // Without an access password, the store opens already unlocked.
    EXPECT_TRUE(dm->secrets().isUnlocked());
    EXPECT_EQ(senhaOf(dm.get(), QStringLiteral("lia")), QStringLiteral("pw-da-lia"));
}

TEST(SecretStore, WrongPasswordUnsealsNothing) {
    const QByteArray secret("o segredo");
    const auto sealed = TSecretStore::sealWithPassword(secret, QStringLiteral("certa"),
                                                       TSecretStore::cheapLimits());
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(sealed->contains(secret));
    // The password check is case-sensitive, and flipping one bit of the last byte also makes
    // unsealing fail.
    EXPECT_FALSE(TSecretStore::unsealWithPassword(*sealed, QStringLiteral("Certa")));
    EXPECT_EQ(TSecretStore::unsealWithPassword(*sealed, QStringLiteral("certa")), secret);
    QByteArray tampered = *sealed;
    tampered[tampered.size() - 1] = char(tampered.back() ^ 1);
    EXPECT_FALSE(TSecretStore::unsealWithPassword(tampered, QStringLiteral("certa")));
}

TEST(SecretStore, TwoSealsOfOneTextDiffer) {
    TNotesFixture f(QStringLiteral("secret-nonce"));
    auto dm = f.open();
    const auto a = dm->secrets().seal("x");
    const auto b = dm->secrets().seal("x");
    ASSERT_TRUE(a && b);
    // Sealing the same text twice gives different outputs, and each still unseals to the text.
    EXPECT_NE(*a, *b);
    EXPECT_EQ(dm->secrets().unseal(*a), QByteArray("x"));
}

// A damaged key file is kept aside and a new key made; one that cannot be read is never
// replaced (a passing error must not lose the key and the access password).
TEST(SecretStore, DamagedKeyFileIsKeptAsideAndAnUnreadableOneLeftAlone) {
    TNotesFixture f(QStringLiteral("secret-damaged"));
    QDir().mkpath(f.folder);
    {
        QFile file(f.keyFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("lixo");
    }
    TSecretStore store(f.keyFile(), TSecretStore::cheapLimits());
    // load() on the junk file succeeds with a new, unlocked key and sets keyWasReplaced.
    ASSERT_TRUE(store.load());
    EXPECT_TRUE(store.isUnlocked());
    EXPECT_TRUE(store.keyWasReplaced());
    // The damaged file is renamed with a suffix rather than deleted, leaving exactly one such file
    // here.
    EXPECT_EQ(QDir(f.folder).entryList({QStringLiteral("ZUVData.key.danificado-*")}).size(), 1);

    // A folder in the key file's place cannot be read as a file.
    TNotesFixture g(QStringLiteral("secret-unreadable"));
    QDir().mkpath(g.keyFile());
    TSecretStore locked(g.keyFile(), TSecretStore::cheapLimits());
    // A directory at the key path makes load() fail and the store stay locked, and the directory
    // is left in place.
    EXPECT_FALSE(locked.load());
    EXPECT_FALSE(locked.isUnlocked());
    EXPECT_TRUE(QFileInfo(g.keyFile()).isDir());
}
