/*
 * Tests the atomic file write on a full tmpfs, under a file size limit, and with a missing folder.
 * A failed write must return false, leave the old file byte for byte, leave no partial file behind
 * and fill in an error reason. A settings document saved on the full disk must alert the user once
 * per run of failures, and alert again after a success.
 */
#include "core/alert.h"
#include "core/atomic_file.h"
#include "core/settings_document.h"
#include "support/alert_catcher.h"
#include "support/small_disk.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

// Hidden files are listed too, so a leftover dot-named partial file would show up in the
// comparisons.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A document of a few hundred bytes: a settings file is far below any write buffer.
std::unique_ptr<TIniManager> smallDocument(const QString &folder, const QString &value) {
    auto doc =
        std::make_unique<TIniManager>(folder, QStringLiteral("Lista"), QStringLiteral(".iniEx"));
    doc->writeKey(QStringLiteral("Matar processos"), QStringLiteral("KillBy"), value, ktString,
                  QStringLiteral("Janela"));
    return doc;
}

TEST(AtomicFile, FullDiskKeepsTheOldDocumentReturnsFalseAndTellsTheUserOnce) {
    // The test is skipped when the small tmpfs cannot be mounted, and the size-limit test below
    // still covers a failed write.
    TSmallDisk disk(256);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why().toStdString()
                     << "); FileSizeLimitKeepsTheOldFile covers the failed write";
    auto first = smallDocument(disk.path(), QStringLiteral("Processo"));
    ASSERT_TRUE(first->save(QStringLiteral("To Kill")));
    const QString file = first->fullFileName();
    const QByteArray old = readFile(file);
    ASSERT_FALSE(old.isEmpty());
    // fill uses up the remaining space. The "enchimento" file seen in the listing below belongs to
    // it.
    ASSERT_TRUE(disk.fill());

    AlertCatcher catcher;
    auto doc = smallDocument(disk.path(), QStringLiteral("Programa"));
    EXPECT_FALSE(doc->save(QStringLiteral("To Kill")));
    EXPECT_EQ(readFile(file), old) << "the old file stays as it was";
    // A second failed save must not raise a second alert.
    EXPECT_FALSE(doc->save(QStringLiteral("To Kill")));
    EXPECT_EQ(readFile(file), old);
    ASSERT_EQ(catcher.alerts().size(), 1) << "said once, not at every save";
    EXPECT_EQ(catcher.alerts()[0],
              QStringLiteral("Não foi possível gravar o arquivo Lista.iniEx (não há espaço livre "
                             "no disco). O arquivo anterior foi mantido."));
    EXPECT_EQ(filesIn(disk.path()), QStringList({"Lista.iniEx", "enchimento"}))
        << "nothing half-written is left behind";

    // With room again the save goes through, and a later failure is said again.
    disk.unfill();
    ASSERT_TRUE(doc->save(QStringLiteral("To Kill")));
    EXPECT_TRUE(readFile(file).contains("Programa"));
    // After a successful save, the next failure is reported again, bringing the count to 2.
    ASSERT_TRUE(disk.fill());
    doc->writeKey(QStringLiteral("Matar processos"), QStringLiteral("KillAll"), true, ktBool,
                  QStringLiteral("Janela"));
    EXPECT_FALSE(doc->save(QStringLiteral("To Kill")));
    EXPECT_EQ(catcher.alerts().size(), 2);
}

TEST(AtomicFile, FileSizeLimitKeepsTheOldFile) {
    const QString folder = newTestDir(QStringLiteral("limite"));
    const QString file = folder + QStringLiteral("/Doc.iniEx");
    ASSERT_TRUE(writeFileAtomically(file, "antigo\r\n"));
    // Larger than the limit, smaller than any write buffer.
    const QByteArray bytes(10000, 'n');
    QString error;
    {
        // The limit applies only inside this block.
        TFileSizeLimit limit(4096);
        EXPECT_FALSE(writeFileAtomically(file, bytes, &error));
    }
    EXPECT_EQ(error, QStringLiteral("arquivo grande demais"));
    EXPECT_EQ(readFile(file), "antigo\r\n");
    EXPECT_EQ(filesIn(folder), QStringList({"Doc.iniEx"}));
    // Without the limit the same write replaces the file, keeping its permissions.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QFileDevice::Permissions permissions = QFile::permissions(file);
    EXPECT_TRUE(writeFileAtomically(file, bytes, &error));
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_EQ(QFile::permissions(file), permissions);
}

TEST(AtomicFile, MissingFolderFailsWithItsReason) {
    QString error;
    // Writing into a folder that does not exist must fail and name that reason.
    EXPECT_FALSE(writeFileAtomically(newTestDir("x") + "/nao/existe.iniEx", "a", &error));
    EXPECT_EQ(error, QStringLiteral("a pasta não existe"));
}

} // namespace
