/*
 * Tests the log writer. addLog queues lines in a capped pending list, and writeLog writes one
 * timestamped entry plus a snapshot of those lines to the top of a CRLF text file, under a title
 * line and the day's date line, then drops the written lines from the queue. The fixture fixes the
 * clock through setLogClock and clears the queue around each test, because both persist between
 * tests. Other tests cover failed writes, rotation to a second file at kMaxLogFileBytes, bounded
 * memory on oversized files, cut long lines and clearLogFile.
 */
#include "core/log.h"
#include "core/text_codec.h"

#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using norva::test::writeFile;

// A missing file must not pass for an empty one.
QByteArray readAll(const QString &file) {
    return norva::test::readFile(file, QByteArray("<unreadable>"));
}

class LogTest : public ::testing::Test {
protected:
    // Clearing first keeps lines queued by an earlier test out of this one. The default moment, 4
    // July 2025 09:05:03, appears in expected text as "[4/7/2025]" and "09:05:03".
    void SetUp() override {
        clearPendingLog();
        m_file = norva::test::newTestDir(QStringLiteral("log")) + QStringLiteral("/Log.log");
        at(2025, 7, 4, 9, 5, 3);
    }
    // Resets the clock and the queue so no later test inherits this test's state.
    void TearDown() override {
        setLogClock(nullptr);
        clearPendingLog();
    }
    // Replaces the clock with one frozen at the given moment, so timestamps in the expected text
    // are exact.
    void at(int y, int mo, int d, int h, int mi, int s) {
        const QDateTime now(QDate(y, mo, d), QTime(h, mi, s));
        setLogClock([now] { return now; });
    }
    // Passes the whole current queue as the snapshot, with tag "OK" unless another is given.
    bool write(const QString &mess, const QString &tag = QStringLiteral("OK")) {
        return writeLog(mess, pendingLogLines(), m_file, tag);
    }

    QString m_file;
};

// The first write lays out the title, the date, the entry as time-tag=message, the pending lines
// in queue order, and two empty lines at the end.
TEST_F(LogTest, FirstWriteToMissingFileBuildsTheWholeLayout) {
    addLog(QStringLiteral("primeira pendente"));
    addLog(QStringLiteral("segunda pendente"));
    ASSERT_TRUE(write(QStringLiteral("Log do sistema")));

    EXPECT_EQ(readAll(m_file), QByteArray("[LogNorva]\r\n"
                                          "[4/7/2025]\r\n"
                                          "09:05:03-OK=Log do sistema\r\n"
                                          "primeira pendente\r\n"
                                          "segunda pendente\r\n"
                                          "\r\n"
                                          "\r\n"));
    EXPECT_TRUE(pendingLogLines().isEmpty());
}

// A later entry of the same day goes directly under the existing date line, so the newest entry is
// on top. Each entry is followed by the lines queued for it.
TEST_F(LogTest, SecondEntryOfTheDayGoesAboveTheFirstUnderTheSameDate) {
    addLog(QStringLiteral("a1"));
    ASSERT_TRUE(write(QStringLiteral("primeira")));
    at(2025, 7, 4, 18, 0, 0);
    addLog(QStringLiteral("b1"));
    addLog(QStringLiteral("b2"));
    ASSERT_TRUE(write(QStringLiteral("segunda"), QStringLiteral("Exception")));

    EXPECT_EQ(readAll(m_file), QByteArray("[LogNorva]\r\n"
                                          "[4/7/2025]\r\n"
                                          "18:00:00-Exception=segunda\r\n"
                                          "b1\r\n"
                                          "b2\r\n"
                                          "09:05:03-OK=primeira\r\n"
                                          "a1\r\n"
                                          "\r\n"
                                          "\r\n"));
}

// A new date line is inserted right under the title, above the older day. The trailing empty lines
// grow from two to three.
TEST_F(LogTest, NewDayGetsItsDateLineRightUnderTheTitle) {
    ASSERT_TRUE(write(QStringLiteral("ontem")));
    at(2025, 12, 25, 0, 0, 1);
    ASSERT_TRUE(write(QStringLiteral("hoje")));

    EXPECT_EQ(readAll(m_file), QByteArray("[LogNorva]\r\n"
                                          "[25/12/2025]\r\n"
                                          "00:00:01-OK=hoje\r\n"
                                          "[4/7/2025]\r\n"
                                          "09:05:03-OK=ontem\r\n"
                                          "\r\n"
                                          "\r\n"
                                          "\r\n"));
}

// A file lacking the title keeps its old text below the new title, date and entry. The new entry
// is written in the file's existing code page rather than UTF-8.
TEST_F(LogTest, ForeignFileGetsTheTitleAndKeepsItsTextAndEncoding) {
    // "Ação" in Windows-1252: the file must come back in that code page.
    QFile file(m_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A\xe7\xe3o\r\n");
    file.close();

    ASSERT_TRUE(write(QStringLiteral("Sessão")));
    EXPECT_EQ(readAll(m_file), QByteArray("[LogNorva]\r\n"
                                          "[4/7/2025]\r\n"
                                          "09:05:03-OK=Sess\xe3o\r\n"
                                          "A\xe7\xe3o\r\n"
                                          "\r\n"
                                          "\r\n"));
}

// Both paths fail to open for writing, so the queue must keep its line. The next good write to
// m_file then carries it.
TEST_F(LogTest, FailedWriteReturnsFalseAndKeepsThePendingLines) {
    const QString dir = norva::test::newTestDir(QStringLiteral("log-bad"));
    // A folder where the file should be, and a file under a folder that does not exist.
    for (const QString &bad : {dir, dir + QStringLiteral("/missing/Log.log")}) {
        SCOPED_TRACE(bad.toStdString());
        clearPendingLog();
        addLog(QStringLiteral("não perder"));
        EXPECT_FALSE(writeLog(QStringLiteral("x"), pendingLogLines(), bad, QStringLiteral("OK")));
        EXPECT_EQ(pendingLogLines(), QStringList{QStringLiteral("não perder")});
    }
    ASSERT_TRUE(write(QStringLiteral("depois")));
    EXPECT_TRUE(readAll(m_file).contains("09:05:03-OK=depois\r\nn\xc3\xa3o perder\r\n"));
    EXPECT_TRUE(pendingLogLines().isEmpty());
}

// Adding kMaxPendingLogLines + 5 lines drops the first five, so the queue starts at "5" and ends
// at the last number added.
TEST_F(LogTest, PendingLinesAreCappedDroppingTheOldest) {
    for (int i = 0; i < kMaxPendingLogLines + 5; ++i)
        addLog(QString::number(i));
    const QStringList pending = pendingLogLines();
    ASSERT_EQ(pending.size(), kMaxPendingLogLines);
    EXPECT_EQ(pending.first(), QStringLiteral("5"));
    EXPECT_EQ(pending.last(), QString::number(kMaxPendingLogLines + 4));
}

// writeLog removes only the lines in the snapshot it received. A line queued while the write runs
// stays for the next write.
TEST_F(LogTest, LinesAddedAfterTheSnapshotSurviveTheWrite) {
    addLog(QStringLiteral("antiga"));
    const QStringList snapshot = pendingLogLines();
    // The clock runs inside the write, after the pending lines were taken.
    const QDateTime now(QDate(2025, 7, 4), QTime(9, 5, 3));
    setLogClock([now] {
        addLog(QStringLiteral("nova"));
        return now;
    });
    ASSERT_TRUE(writeLog(QStringLiteral("m"), snapshot, m_file, QStringLiteral("OK")));
    EXPECT_EQ(pendingLogLines(), QStringList{QStringLiteral("nova")});
}

// After clearLogFile the file exists but is empty. The next write rebuilds the title and date as a
// first write would.
TEST_F(LogTest, ClearLogFileEmptiesTheFileAndTheNextWriteStartsOver) {
    ASSERT_TRUE(write(QStringLiteral("antes")));
    ASSERT_TRUE(clearLogFile(m_file));
    EXPECT_EQ(readAll(m_file), QByteArray());
    ASSERT_TRUE(write(QStringLiteral("depois")));
    EXPECT_EQ(readAll(m_file),
              QByteArray("[LogNorva]\r\n[4/7/2025]\r\n09:05:03-OK=depois\r\n\r\n\r\n"));
}

// Lines under today's date line making a log of exactly bytes bytes (all ASCII).
QByteArray logOfSize(qint64 bytes) {
    QByteArray log = "[LogNorva]\r\n[4/7/2025]\r\n";
    const QByteArray tail = "\r\n";
    // While at least 200 bytes remain, each line is 100 bytes: 12 for "08:00:00-OK=", 86 of filler
    // and 2 for CRLF. When fewer remain, the last line takes all of them (filler = left - 14). The
    // filler letter cycles a..z so lines differ.
    for (int i = 0; log.size() + tail.size() < bytes; ++i) {
        const qint64 left = bytes - log.size() - tail.size();
        const qint64 line = left >= 200 ? 100 : left; // the last line takes what is left
        log += "08:00:00-OK=" + QByteArray(std::max<qint64>(line - 14, 0), char('a' + i % 26)) +
               "\r\n";
    }
    return log + tail;
}

// ru_maxrss is the peak resident size of the process so far, in kilobytes on Linux.
qint64 peakRssKb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The second file is Log.1.log beside the log. A log 15 bytes short of the bound takes entry "x",
// reaches exactly kMaxLogFileBytes and is not rotated. The next write finds it at the bound, moves
// it whole to Log.1.log and starts a fresh log holding the new entry and the pending line.
TEST_F(LogTest, RotatesToTheSecondFileAtItsBound) {
    const QString rotated = QFileInfo(m_file).dir().filePath(QStringLiteral("Log.1.log"));
    EXPECT_EQ(rotatedLogFile(m_file), rotated);
    // The entry "09:05:03-OK=x" and its line end take 15 bytes.
    const QByteArray old = logOfSize(kMaxLogFileBytes - 15);
    ASSERT_EQ(old.size(), kMaxLogFileBytes - 15);
    ASSERT_TRUE(writeFile(m_file, old));

    ASSERT_TRUE(write(QStringLiteral("x")));
    const QByteArray full = readAll(m_file);
    EXPECT_EQ(full.size(), kMaxLogFileBytes) << "an entry that reaches the bound stays";
    EXPECT_TRUE(full.startsWith("[LogNorva]\r\n[4/7/2025]\r\n09:05:03-OK=x\r\n08:00:00-OK="));
    EXPECT_FALSE(QFile::exists(rotated));

    addLog(QStringLiteral("pendente"));
    ASSERT_TRUE(write(QStringLiteral("y")));
    EXPECT_EQ(readAll(rotated), full) << "the full log is moved aside whole";
    EXPECT_EQ(readAll(m_file),
              QByteArray("[LogNorva]\r\n[4/7/2025]\r\n09:05:03-OK=y\r\npendente\r\n\r\n\r\n"));
    EXPECT_TRUE(pendingLogLines().isEmpty());

    // The next rotation replaces the older second file.
    ASSERT_TRUE(writeFile(m_file, old + old));
    ASSERT_TRUE(write(QStringLiteral("z")));
    EXPECT_NE(readAll(rotated), full);
    EXPECT_LE(QFileInfo(rotated).size(), kMaxLogFileBytes);
}

TEST_F(LogTest, LogOverTheBoundIsNotReadWholeAndKeepsItsNewestEntries) {
    // A log grown to 64 MB by an older version: real entries at its head (the newest), then a
    // sparse tail that a whole read would bring into memory.
    const QByteArray head = logOfSize(kMaxLogFileBytes + (1 << 20));
    {
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(head), head.size());
        ASSERT_TRUE(file.resize(qint64(64) << 20));
    }
    // The peak may rise by less than 40 MiB during the write, so the 64 MiB file cannot have been
    // read whole.
    const qint64 peakBefore = peakRssKb();
    ASSERT_TRUE(write(QStringLiteral("novo")));
    EXPECT_LT(peakRssKb() - peakBefore, 40 * 1024) << "KB more at the peak";

    // The rotated file is a prefix of the original head, cut at a line end and within 200 bytes of
    // the bound.
    const QByteArray kept = readAll(QFileInfo(m_file).dir().filePath(QStringLiteral("Log.1.log")));
    EXPECT_LE(kept.size(), kMaxLogFileBytes);
    EXPECT_GT(kept.size(), kMaxLogFileBytes - 200) << "whole lines up to the bound";
    EXPECT_TRUE(head.startsWith(kept));
    EXPECT_TRUE(kept.endsWith("\r\n"));
    EXPECT_EQ(readAll(m_file),
              QByteArray("[LogNorva]\r\n[4/7/2025]\r\n09:05:03-OK=novo\r\n\r\n\r\n"));
}

// Lines longer than kMaxLogLineLength are cut and end with "… (N caracteres)" giving the original
// length. Queued lines are cut when added, and the entry when written. That suffix is 22
// characters, so a queued line keeps kMaxLogLineLength - 22. The entry counts its 12-character
// "09:05:03-OK=" prefix (1048576 + 12 = 1048588) and keeps 12 fewer message characters, so both
// cut lines are exactly kMaxLogLineLength long.
TEST_F(LogTest, LongLinesAreCutWithTheirLength) {
    const QString value(1 << 20, u'v');
    const QString cut =
        value.left(kMaxLogLineLength - 22) + QStringLiteral("… (1048576 caracteres)");
    addLog(QStringLiteral("curta"));
    addLog(value);
    EXPECT_EQ(pendingLogLines().last(), cut);
    ASSERT_TRUE(write(value));
    const QString text = QString::fromUtf8(readAll(m_file));
    // mid(2, 3) skips the title and date lines.
    EXPECT_EQ(splitLines(text).mid(2, 3),
              QStringList({QStringLiteral("09:05:03-OK=") + value.left(kMaxLogLineLength - 34) +
                               QStringLiteral("… (1048588 caracteres)"),
                           QStringLiteral("curta"), cut}));
    // The whole file stays under three maximum lines, so no uncut copy was written.
    EXPECT_LT(text.size(), 3 * kMaxLogLineLength);
}

// A failed write prints one notice naming the path to stderr, only on the first failure. Each
// failed write also prints its entry and only the queued lines not yet printed: the second failure
// shows "segunda" but not "primeira", though both stay queued for the file.
TEST_F(LogTest, UnwritableLogGoesToStderrOnce) {
    const QString bad = norva::test::newTestDir(QStringLiteral("log-dir")); // a folder, not a file
    addLog(QStringLiteral("primeira"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(
        writeLog(QStringLiteral("m1"), pendingLogLines(), bad, QStringLiteral("Exception")));
    addLog(QStringLiteral("segunda"));
    EXPECT_FALSE(
        writeLog(QStringLiteral("m2"), pendingLogLines(), bad, QStringLiteral("Exception")));
    const QString err = QString::fromUtf8(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(
        err.startsWith(QStringLiteral("Norva Tools: não foi possível gravar o log \"") + bad))
        << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("Norva Tools:")), 1) << "said once";
    EXPECT_TRUE(err.endsWith("\n09:05:03-Exception=m1\nprimeira\n09:05:03-Exception=m2\nsegunda\n"))
        << err.toStdString();
    // Nothing is lost: the pending lines reach the file once it can be written.
    ASSERT_TRUE(write(QStringLiteral("depois")));
    EXPECT_TRUE(readAll(m_file).contains("09:05:03-OK=depois\r\nprimeira\r\nsegunda\r\n"));
}

} // namespace
