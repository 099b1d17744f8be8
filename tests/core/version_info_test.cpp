#include "core/version_info.h"

#include "support/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(VersionInfo, OwnExecutableCarriesTheCompiledInVersion) {
    const QString exe = QCoreApplication::applicationFilePath();
    const TVersionInfo info = ReadVersionInfo(exe);
    EXPECT_EQ(info[0], "Informações sobre o arquivo");
    EXPECT_EQ(VersionValue("FileVersion", info), NORVA_VERSION);
    EXPECT_EQ(VersionValue("fileversion", info), NORVA_VERSION);
    EXPECT_EQ(VersionValue("ProductVersion", info), NORVA_VERSION);
    EXPECT_EQ(VersionValue("ProductName", info), "Norva Tools");
    EXPECT_EQ(info[3], "FileVersion = ");
    EXPECT_EQ(info[23], NORVA_VERSION);
    EXPECT_GT(info[20].toInt(), 0) << "the size of the version block";
    EXPECT_EQ(VersionValue("Coments", info), "None");
    EXPECT_EQ(VersionValue("Inexistente", info), "None");

    const QStringList lines = FileVersionList(exe);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[2], QStringLiteral("FileVersion - ") + NORVA_VERSION);
    EXPECT_EQ(lines[6], "OriginalFilename - " + QFileInfo(exe).fileName());
    EXPECT_EQ(lines[9], "Comments - ");
}

TEST(VersionInfo, OtherFilesHaveNone) {
    const QString file = norva::test::NewTestDir("version") + "/programa.exe";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MZ");
    f.close();
    for (const QString &path : {file, QString("/caminho/que/nao/existe"), QString()}) {
        const TVersionInfo info = ReadVersionInfo(path);
        EXPECT_EQ(info[0], "Versão não encontrada") << path.toStdString();
        for (int i = 1; i < kVersionInfoEntries; ++i)
            EXPECT_TRUE(info[i].isEmpty()) << i;
        EXPECT_EQ(VersionValue("FileVersion", info), "None");
        EXPECT_EQ(FileVersionList(path),
                  QStringList({"CompanyName - ", "FileDescription - ", "FileVersion - ",
                               "InternalName - ", "LegalCopyright - ", "LegalTradeMarks - ",
                               "OriginalFilename - ", "ProductName - ", "ProductVersion - ",
                               "Comments - "}));
    }
}

} // namespace
