/*
 * When off, marks record nothing, the total is zero and the report is empty. When on, each mark or
 * finish adds a step timed from the previous one, so the steps sum to the total, and the report
 * holds one line per step plus a total line, each ending in " ms". The environment variable turns
 * profiling on for "1" and "yes" but not when unset, empty or "0".
 */
#include "core/startup_profile.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(StartupProfile, OffRecordsNothing) {
    TStartupProfile profile(false);
    profile.mark("a");
    profile.finish("b");
    EXPECT_FALSE(profile.isOn());
    EXPECT_TRUE(profile.steps().empty());
    EXPECT_EQ(profile.totalMs(), 0);
    EXPECT_TRUE(profile.report().isEmpty());
}

TEST(StartupProfile, OnListsTheStepsInOrderAndTheirTotal) {
    TStartupProfile profile(true);
    profile.mark("application");
    profile.mark("mainWindow");
    profile.finish("firstPaint");
    profile.mark("late"); // after the report: still recorded, never printed again
    ASSERT_EQ(profile.steps().size(), 4u);
    QStringList names;
    double sum = 0;
    for (const TStartupProfile::TStep &step : profile.steps()) {
        names << step.name;
        EXPECT_GE(step.ms, 0) << step.name.toStdString();
        sum += step.ms;
    }
    EXPECT_EQ(names, QStringList({"application", "mainWindow", "firstPaint", "late"}));
    // Each step is the time since the previous mark, so together they are the total.
    EXPECT_NEAR(profile.totalMs(), sum, 1e-6);

    // report() is built from all four recorded steps, "late" included, plus the total line, hence
    // five lines.
    const QStringList lines = profile.report().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("startup-profile: application ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("startup-profile: firstPaint ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[4].startsWith("startup-profile: total ")) << lines[4].toStdString();
    for (const QString &line : lines)
        EXPECT_TRUE(line.endsWith(" ms")) << line.toStdString();
}

TEST(StartupProfile, TheVariableSwitchesItOn) {
    const struct Case {
        const char *value; // nullptr: unset
        bool on;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            qputenv("NORVA_STARTUP_PROFILE", c.value);
        else
            qunsetenv("NORVA_STARTUP_PROFILE");
        EXPECT_EQ(TStartupProfile::wantedByEnvironment(), c.on);
    }
    // Unset at the end so later tests see the variable absent.
    qunsetenv("NORVA_STARTUP_PROFILE");
}

} // namespace
