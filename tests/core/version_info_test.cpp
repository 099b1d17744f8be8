/*
 * Checks readVersionInfo, which fills a fixed table of kVersionInfoEntries strings whose first
 * entry is a status line. versionValue looks a name up in that table ignoring case and gives
 * "None" when it is absent. fileVersionList turns the table into ten "Name - value" lines.
 */
#include "core/version_info.h"

#include "support/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(VersionInfo, OwnExecutableCarriesTheCompiledInVersion) {
    const QString exe = QCoreApplication::applicationFilePath();
    const TVersionInfo info = readVersionInfo(exe);
    EXPECT_EQ(info[0], "Informações sobre o arquivo");
    EXPECT_EQ(versionValue("FileVersion", info), NORVA_VERSION);
    EXPECT_EQ(versionValue("fileversion", info), NORVA_VERSION);
    EXPECT_EQ(versionValue("ProductVersion", info), NORVA_VERSION);
    EXPECT_EQ(versionValue("ProductName", info), "Norva Tools");
    // Slots are fixed: 3 holds the FileVersion label, 23 its value and 20 the block size, so
    // moving an entry breaks these indexes.
    EXPECT_EQ(info[3], "FileVersion = ");
    EXPECT_EQ(info[23], NORVA_VERSION);
    EXPECT_GT(info[20].toInt(), 0) << "the size of the version block";
    // Spelling counts apart from case: "Coments" is not found, while the list names the entry
    // "Comments".
    EXPECT_EQ(versionValue("Coments", info), "None");
    EXPECT_EQ(versionValue("Inexistente", info), "None");

    const QStringList lines = fileVersionList(exe);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[2], QStringLiteral("FileVersion - ") + NORVA_VERSION);
    EXPECT_EQ(lines[6], "OriginalFilename - " + QFileInfo(exe).fileName());
    EXPECT_EQ(lines[9], "Comments - ");
}

TEST(VersionInfo, OtherFilesHaveNone) {
    const QString file = norva::test::newTestDir("version") + "/programa.exe";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MZ");
    f.close();
    // A two-byte MZ file, a missing path and an empty path all give the not-found status with
    // every other slot empty.
    for (const QString &path : {file, QString("/caminho/que/nao/existe"), QString()}) {
        const TVersionInfo info = readVersionInfo(path);
        EXPECT_EQ(info[0], "Versão não encontrada") << path.toStdString();
        for (int i = 1; i < kVersionInfoEntries; ++i)
            EXPECT_TRUE(info[i].isEmpty()) << i;
        EXPECT_EQ(versionValue("FileVersion", info), "None");
        EXPECT_EQ(fileVersionList(path),
                  QStringList({"CompanyName - ", "FileDescription - ", "FileVersion - ",
                               "InternalName - ", "LegalCopyright - ", "LegalTradeMarks - ",
                               "OriginalFilename - ", "ProductName - ", "ProductVersion - ",
                               "Comments - "}));
    }
}

} // namespace
