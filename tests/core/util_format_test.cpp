/*
 * Checks the formatting helpers, most of which take a QLocale for their separators: kBr uses ","
 * for decimals and "." for groups, and kUs the reverse.
 */
#include "core/util_format.h"

#include "core/log.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// The unit goes up only once the value exceeds 1024 of the current one. So 1024 stays "1024,00
// Bytes", 1025 gives 1025/1024 ≈ 1.001, shown as "1,00 KB", and 2^40 stays "1024,00 GB".
TEST(UtilFormat, FormatSize) {
    struct Case {
        qint64 bytes;
        QString text;
    } cases[] = {
        {0, "0,00 Bytes"},
        {1, "1,00 Bytes"},
        {1024, "1024,00 Bytes"},
        {1025, "1,00 KB"},
        {1536, "1,50 KB"},
        {1024 * 1024, "1024,00 KB"},
        {1024 * 1024 + 1, "1,00 MB"},
        {qint64(5) << 30, "5,00 GB"},
        {qint64(1) << 40, "1024,00 GB"},
        {qint64(3) << 50, "3,00 PB"},
        {qint64(1) << 62, "4,00 EB"},
        {std::numeric_limits<qint64>::max(), "8,00 EB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatSize(c.bytes, kBr), c.text) << c.bytes;
    EXPECT_EQ(formatSize(1536, kUs), "1.50 KB");
    EXPECT_EQ(formatSize(1000, kUs), "1000.00 Bytes") << "no group separator";
}

// Hours do not wrap at a day and take the locale's group separator: 3600000 s is 1000 h.
TEST(UtilFormat, SecondsToHMS) {
    struct Case {
        qint64 seconds;
        QString text;
    } cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},    {150, "00:02:30"},        {3661, "01:01:01"},
        {86399, "23:59:59"}, {90000, "25:00:00"}, {3600000, "1.000:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(secondsToHms(c.seconds, kBr), c.text) << c.seconds;
    EXPECT_EQ(secondsToHms(3600000, kUs), "1,000:00:00");
}

TEST(UtilFormat, TimeToSeconds) {
    EXPECT_EQ(timeToSeconds("00:00:00", kBr), 0);
    EXPECT_EQ(timeToSeconds("00:01:03", kBr), 63);
    EXPECT_EQ(timeToSeconds("23:59:59", kBr), 86399);
    // Two parts read as hours and minutes: 1 h + 2 min = 3720 s.
    EXPECT_EQ(timeToSeconds("1:02", kBr), 3720);

    // Bad input returns 0 and is logged. Clearing the pending log before and after keeps the check
    // to these calls and leaves nothing for later tests.
    clearPendingLog();
    for (const char *bad : {"", "abc", "24:00:00", "10:60:00", "1:2:3:4", "10"}) {
        EXPECT_EQ(timeToSeconds(QString::fromLatin1(bad), kBr), 0) << bad;
    }
    const QStringList logged = pendingLogLines();
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.last().startsWith("Util - TimeToSeconds - Lendo a hora : "))
        << logged.last().toStdString();
    clearPendingLog();
}

TEST(UtilFormat, TimeToMilliseconds) {
    // Only the time of day counts: 3600000 + 120000 + 3000 + 4 = 3723004 ms.
    EXPECT_EQ(timeToMilliseconds(QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3, 4))), 3723004);
}

// Units that are zero are left out, a month is 31 days (2678400 s) and a year is 365 days
// (31536000 s). Zero or less shows "Aguarde...".
TEST(UtilFormat, DurationText) {
    struct Case {
        qint64 seconds;
        QString text;
    } cases[] = {
        {0, "Aguarde..."},
        {-5, "Aguarde..."},
        {1, "1s"},
        {3725, "1h 2m 5s"},
        {86461, "1dia(s) 1m 1s"},
        {3600, "1h"},
        {2678400, "1mês(ses)"},
        {31536000 + 2 * 86400 + 7, "1ano(s) 2dia(s) 7s"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(durationText(c.seconds), c.text) << c.seconds;
}

TEST(UtilFormat, FormatThousandsAndZeroPad) {
    EXPECT_EQ(formatThousands(false, 0), "0");
    EXPECT_EQ(formatThousands(false, 999), "999");
    EXPECT_EQ(formatThousands(false, 1000), "1.000");
    EXPECT_EQ(formatThousands(true, 1234567), "1.234.567,0");
    EXPECT_EQ(formatThousands(false, -123456), "-123.456");
    EXPECT_EQ(zeroPad(7, 2), "007");
    EXPECT_EQ(zeroPad(42, 0), "42");
}

} // namespace
