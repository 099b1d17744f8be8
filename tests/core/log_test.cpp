#include "core/log.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &aFile) {
    QFile file(aFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPendingLog();
        FFile = norva::test::NewTestDir(QStringLiteral("log")) + QStringLiteral("/Log.log");
        At(2025, 7, 4, 9, 5, 3);
    }
    void TearDown() override {
        SetLogClock(nullptr);
        ClearPendingLog();
    }
    void At(int y, int mo, int d, int h, int mi, int s) {
        const QDateTime now(QDate(y, mo, d), QTime(h, mi, s));
        SetLogClock([now] { return now; });
    }
    bool Write(const QString &aMess, const QString &aTag = QStringLiteral("OK")) {
        return WriteLog(aMess, PendingLogLines(), FFile, aTag);
    }

    QString FFile;
};

TEST_F(LogTest, FirstWriteToMissingFileBuildsTheWholeLayout) {
    AddLog(QStringLiteral("primeira pendente"));
    AddLog(QStringLiteral("segunda pendente"));
    ASSERT_TRUE(Write(QStringLiteral("Log do sistema")));

    EXPECT_EQ(ReadAll(FFile), QByteArray("[LogNorva]\r\n"
                                         "[4/7/2025]\r\n"
                                         "09:05:03-OK=Log do sistema\r\n"
                                         "primeira pendente\r\n"
                                         "segunda pendente\r\n"
                                         "\r\n"
                                         "\r\n"));
    EXPECT_TRUE(PendingLogLines().isEmpty());
}

TEST_F(LogTest, SecondEntryOfTheDayGoesAboveTheFirstUnderTheSameDate) {
    AddLog(QStringLiteral("a1"));
    ASSERT_TRUE(Write(QStringLiteral("primeira")));
    At(2025, 7, 4, 18, 0, 0);
    AddLog(QStringLiteral("b1"));
    AddLog(QStringLiteral("b2"));
    ASSERT_TRUE(Write(QStringLiteral("segunda"), QStringLiteral("Exception")));

    EXPECT_EQ(ReadAll(FFile), QByteArray("[LogNorva]\r\n"
                                         "[4/7/2025]\r\n"
                                         "18:00:00-Exception=segunda\r\n"
                                         "b1\r\n"
                                         "b2\r\n"
                                         "09:05:03-OK=primeira\r\n"
                                         "a1\r\n"
                                         "\r\n"
                                         "\r\n"));
}

TEST_F(LogTest, NewDayGetsItsDateLineRightUnderTheTitle) {
    ASSERT_TRUE(Write(QStringLiteral("ontem")));
    At(2025, 12, 25, 0, 0, 1);
    ASSERT_TRUE(Write(QStringLiteral("hoje")));

    EXPECT_EQ(ReadAll(FFile), QByteArray("[LogNorva]\r\n"
                                         "[25/12/2025]\r\n"
                                         "00:00:01-OK=hoje\r\n"
                                         "[4/7/2025]\r\n"
                                         "09:05:03-OK=ontem\r\n"
                                         "\r\n"
                                         "\r\n"
                                         "\r\n"));
}

TEST_F(LogTest, ForeignFileGetsTheTitleAndKeepsItsTextAndEncoding) {
    // "Ação" in Windows-1252: the file must come back in that code page.
    QFile file(FFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A\xe7\xe3o\r\n");
    file.close();

    ASSERT_TRUE(Write(QStringLiteral("Sessão")));
    EXPECT_EQ(ReadAll(FFile), QByteArray("[LogNorva]\r\n"
                                         "[4/7/2025]\r\n"
                                         "09:05:03-OK=Sess\xe3o\r\n"
                                         "A\xe7\xe3o\r\n"
                                         "\r\n"
                                         "\r\n"));
}

TEST_F(LogTest, FailedWriteReturnsFalseAndKeepsThePendingLines) {
    const QString dir = norva::test::NewTestDir(QStringLiteral("log-bad"));
    // A folder where the file should be, and a file under a folder that does not exist.
    for (const QString &bad : {dir, dir + QStringLiteral("/missing/Log.log")}) {
        SCOPED_TRACE(bad.toStdString());
        ClearPendingLog();
        AddLog(QStringLiteral("não perder"));
        EXPECT_FALSE(WriteLog(QStringLiteral("x"), PendingLogLines(), bad, QStringLiteral("OK")));
        EXPECT_EQ(PendingLogLines(), QStringList{QStringLiteral("não perder")});
    }
    ASSERT_TRUE(Write(QStringLiteral("depois")));
    EXPECT_TRUE(ReadAll(FFile).contains("09:05:03-OK=depois\r\nn\xc3\xa3o perder\r\n"));
    EXPECT_TRUE(PendingLogLines().isEmpty());
}

TEST_F(LogTest, PendingLinesAreCappedDroppingTheOldest) {
    for (int i = 0; i < kMaxPendingLogLines + 5; ++i)
        AddLog(QString::number(i));
    const QStringList pending = PendingLogLines();
    ASSERT_EQ(pending.size(), kMaxPendingLogLines);
    EXPECT_EQ(pending.first(), QStringLiteral("5"));
    EXPECT_EQ(pending.last(), QString::number(kMaxPendingLogLines + 4));
}

TEST_F(LogTest, LinesAddedAfterTheSnapshotSurviveTheWrite) {
    AddLog(QStringLiteral("antiga"));
    const QStringList snapshot = PendingLogLines();
    // The clock runs inside the write, after the pending lines were taken.
    const QDateTime now(QDate(2025, 7, 4), QTime(9, 5, 3));
    SetLogClock([now] {
        AddLog(QStringLiteral("nova"));
        return now;
    });
    ASSERT_TRUE(WriteLog(QStringLiteral("m"), snapshot, FFile, QStringLiteral("OK")));
    EXPECT_EQ(PendingLogLines(), QStringList{QStringLiteral("nova")});
}

TEST_F(LogTest, ClearLogFileEmptiesTheFileAndTheNextWriteStartsOver) {
    ASSERT_TRUE(Write(QStringLiteral("antes")));
    ASSERT_TRUE(ClearLogFile(FFile));
    EXPECT_EQ(ReadAll(FFile), QByteArray());
    ASSERT_TRUE(Write(QStringLiteral("depois")));
    EXPECT_EQ(ReadAll(FFile),
              QByteArray("[LogNorva]\r\n[4/7/2025]\r\n09:05:03-OK=depois\r\n\r\n\r\n"));
}

} // namespace
