/*
 * Tests the crash marker's start step. markStart reads any marker file left by an earlier run and
 * reports whether it existed and whether it says that run crashed. It then rewrites the file to
 * mark this run as running. Only Crashed=1 in section Crash counts as a crash; an empty file,
 * garbage bytes or the key in another section do not.
 */
#include "core/crash_marker.h"
#include "core/ini_file.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

TEST(CrashMarker, OnlyAnUnclearedCrashedKeyIsACrash) {
    const struct Case {
        const char *name;
        bool exists;
        QByteArray bytes;
        bool crashed;
    } cases[] = {
        {"missing", false, {}, false},
        {"left running", true, "[Crash]\r\nFirst=0\r\nCrashed=1\r\n", true},
        {"first run left running", true, "[Crash]\r\nFirst=1\r\nCrashed=1\r\n", true},
        {"orderly end", true, "[Crash]\r\nFirst=0\r\nCrashed=0\r\n", false},
        {"empty", true, "", false},
        {"NUL bytes", true, QByteArray(64, '\0'), false},
        {"random bytes", true, QByteArray("\x8f\x01\xfe[Cr\xe1sh\x00\x17\xff=\x02", 15), false},
        {"no Crashed key", true, "[Crash]\r\nFirst=0\r\n", false},
        {"Crashed in another section", true, "[Outra]\r\nCrashed=1\r\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps each case from seeing the previous case's marker.
        const QString folder = newTestDir(QStringLiteral("crash"));
        TCrashMarker marker(folder);
        if (c.exists) {
            QFile f(marker.fileName());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        // written must be true in every case, including files of unreadable bytes.
        const TCrashMarker::TStartState state = marker.markStart();
        EXPECT_EQ(state.existed, c.exists);
        EXPECT_EQ(state.crashed, c.crashed);
        EXPECT_TRUE(state.written);
        // This run is marked running either way.
        const TIniFile ini(marker.fileName());
        EXPECT_EQ(ini.readString("Crash", "Crashed", ""), QStringLiteral("1"));
        // First is 1 only when no marker file existed before this start.
        EXPECT_EQ(ini.readString("Crash", "First", ""), QString::fromLatin1(c.exists ? "0" : "1"));
    }
}

} // namespace
