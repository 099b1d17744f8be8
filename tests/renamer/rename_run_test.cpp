// Applying plans to real folders, the report, the journal and undo.

#include "renamer/rename_run.h"

#include "support/wait.h"
#include "tree_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

using namespace norva::test;

namespace {

// A null `to` turns the wish into Trash whatever `op` says, so `op` matters only when `to` is set.
struct TPair {
    const char *from;
    const char *to;         // nullptr: to the trash
    const char *toFolder{}; // relative to the root; nullptr: the same folder
    TRenameOp op = TRenameOp::Rename;
};

// Rows count from 0 in pair order, so report lines and grid rows match pair indexes. The third
// pair {"c", "d", "novo"} gives row 2 and toFolder root + "/novo".
std::vector<TRenameWish> wishes(const std::string &root, const std::vector<TPair> &pairs) {
    std::vector<TRenameWish> out;
    int row = 0;
    for (const TPair &p : pairs) {
        TRenameWish w;
        w.row = row++;
        w.fromFolder = QByteArray::fromStdString(root);
        w.toFolder = p.toFolder ? QByteArray::fromStdString(root + '/' + p.toFolder) : w.fromFolder;
        w.fromName = p.from;
        w.op = p.to ? p.op : TRenameOp::Trash;
        if (p.to)
            w.toName = p.to;
        out.push_back(w);
    }
    return out;
}

// The journal lies beside the root as root + ".journal", not inside it, so snapshots of the root
// never include it.
QString journalIn(const std::string &root) {
    return QFile::decodeName(QByteArray::fromStdString(root)) + QStringLiteral(".journal");
}

// Checks every relative path, subfolders included, for the ".norva-" marker that the stop test
// treats as a leftover temporary.
[[maybe_unused]] bool hasTemporary(const TTree &tree) {
    for (const auto &entry : tree)
        if (entry.first.find(".norva-") != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(RenameRun, ApplyGivesThePlanAndUndoGivesTheOriginal) {
    const std::string root = newTreeDir("apply");
    // Names with a space, a newline, a tab, a leading dash and a non-UTF-8 byte, plus x and y,
    // which the plan swaps.
    const TTree original = {{"a b.txt", "1"},  {"nl\nname", "2"},    {"tab\tname", "3"},
                            {"-leading", "4"}, {"caf\xe9.txt", "5"}, {"x", "x"},
                            {"y", "y"},        {"lixo", "6"},        {"copiado", "7"}};
    makeTree(root, original);
    // Besides plain renames, one plan holds a move into folders that do not exist yet, a swap, a
    // trash and a copy into a new folder.
    const TRenamePlan plan =
        TRenamePlan::build(wishes(root, {{"a b.txt", "a  b.txt"},
                                         {"nl\nname", "nl name"},
                                         {"tab\tname", "-tab"},
                                         {"-leading", "\xff-leading"},
                                         {"caf\xe9.txt", "caf\xe9", "pasta/sub", TRenameOp::Move},
                                         {"x", "y"},
                                         {"y", "x"},
                                         {"lixo", nullptr},
                                         {"copiado", "copia", "outra", TRenameOp::Copy}}));
    TRenameRun run;
    QString error;
    ASSERT_TRUE(run.runHere(plan, journalIn(root), &error)) << error.toStdString();
    // "lixo" has gone to the trash, "copiado" stays beside its copy, and the folders made for the
    // move and the copy appear as entries ending in "/".
    const TTree expected = {{"a  b.txt", "1"},          {"nl name", "2"}, {"-tab", "3"},
                            {"\xff-leading", "4"},      {"pasta/", ""},   {"pasta/sub/", ""},
                            {"pasta/sub/caf\xe9", "5"}, {"y", "x"},       {"x", "y"},
                            {"copiado", "7"},           {"outra/", ""},   {"outra/copia", "7"}};
    EXPECT_EQ(snapshot(root), expected);
    EXPECT_EQ(run.report().done, 9);
    EXPECT_EQ(run.report().failed, 0);

    // Matching the original means undo also removes the copy and the folders pasta/, pasta/sub/
    // and outra/.
    const TUndoResult undo = undoRenameJournal(journalIn(root), &error);
    EXPECT_EQ(undo.failures, QStringList());
    EXPECT_EQ(snapshot(root), original);
    // A second undo does nothing.
    EXPECT_TRUE(undoRenameJournal(journalIn(root), &error).nothingToDo);
    EXPECT_EQ(snapshot(root), original);
    removeTree(root);
}

TEST(RenameRun, AFailedStepIsReportedAndTheRestIsDone) {
    const std::string root = newTreeDir("fail");
    const TTree original = {{"a", "A"}, {"c", "C"}, {"e", "E"}};
    makeTree(root, original);
    const TRenamePlan plan = TRenamePlan::build(wishes(root, {{"a", "b"}, {"c", "d"}, {"e", "f"}}));
    TRenameRun run;
    // Someone makes "d" between the plan and its step.
    run.setBeforeStep([&](int step) {
        if (step == 1)
            makeTree(root, {{"d", "theirs"}});
    });
    ASSERT_TRUE(run.runHere(plan, journalIn(root)));
    // Only the disputed wish fails: b and f are done, c stays, and the other party's d is
    // untouched.
    EXPECT_EQ(snapshot(root), (TTree{{"b", "A"}, {"c", "C"}, {"d", "theirs"}, {"f", "E"}}));
    const TRenameReport report = run.report();
    EXPECT_EQ(report.done, 2);
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(report.lines[1].status, TEntryStatus::Failed);
    EXPECT_FALSE(report.lines[1].reason.isEmpty());
    EXPECT_TRUE(report.text().contains(QStringLiteral("falhou")));
    // The failed row stays in the grid; the others go, and the grid is fresh.
    TRenameGridModel grid;
    // Row 1 gets a marker name and both state flags are raised first, so the checks can tell the
    // kept row by its cell and can see that the flags were reset.
    grid.setRows(renameGridHeaders(), std::vector<std::vector<QByteArray>>(3));
    grid.setCell(1, kColOldName, "c");
    grid.setEditModified(emModified);
    grid.setAtualizado(true);
    grid.keepRows(rowsToKeep(report));
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.cell(0, kColOldName), QByteArray("c"));
    EXPECT_EQ(grid.editModified(), emNotModified);
    EXPECT_FALSE(grid.atualizado());

    // Undo reverses only the run's own steps: a and e return, while c and the other party's d
    // stay.
    undoRenameJournal(journalIn(root), nullptr);
    EXPECT_EQ(snapshot(root), (TTree{{"a", "A"}, {"c", "C"}, {"d", "theirs"}, {"e", "E"}}));
}

TEST(RenameRun, AFailureInsideACyclePutsTheCycleBack) {
    const std::string root = newTreeDir("cycle-fail");
    makeTree(root, {{"a", "A"}, {"b", "B"}, {"c", "C"}});
    const TRenamePlan plan = TRenamePlan::build(wishes(root, {{"a", "b"}, {"b", "c"}, {"c", "a"}}));
    // Three wishes in one cycle give four steps, and the hook removes b before step 2.
    ASSERT_EQ(plan.steps().size(), 4u);
    TRenameRun run;
    run.setBeforeStep([&](int step) {
        if (step == 2) // someone removes "b" before its step
            removeTree(root + "/b");
    });
    ASSERT_TRUE(run.runHere(plan, journalIn(root)));
    // Nothing of the cycle stays done: a and c hold their old contents, the failing wish counts as
    // failed and its two partners as not attempted.
    EXPECT_EQ(snapshot(root), (TTree{{"a", "A"}, {"c", "C"}}));
    EXPECT_EQ(run.report().done, 0);
    EXPECT_EQ(run.report().failed, 1);
    EXPECT_EQ(run.report().notAttempted, 2);
}

TEST(RenameRun, UndoAfterACrashJudgesUnrecordedStepsFromTheDisk) {
    // For each cut of 0 to 7 records, the plan runs fully, the journal is truncated as a crash
    // would leave it, and undo must still restore the original.
    for (int kept = 0; kept <= 7; ++kept) {
        const std::string root = newTreeDir("crash");
        const TTree original = {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"e", "E"}, {"f", "F"}};
        makeTree(root, original);
        const TRenamePlan plan = TRenamePlan::build(
            wishes(root, {{"a", "b"}, {"b", "a"}, {"c", "d", "novo"}, {"e", nullptr}, {"f", "e"}}));
        ASSERT_EQ(plan.steps().size(), 7u);
        TRenameRun run;
        ASSERT_TRUE(run.runHere(plan, journalIn(root)));
        // The journal as a crash after `kept` records would have left it.
        QFile f(journalIn(root));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArrayList lines = f.readAll().split('\n');
        f.close();
        QByteArrayList cut;
        int records = 0;
        bool planned = false;
        // The "plan\t" line and everything before it stay. After it, each "done..." or "end" line
        // is a record, and the record numbered kept + 1 is dropped along with all that follows, so
        // kept = 0 ends the journal at the plan line.
        for (const QByteArray &line : lines) {
            if (planned && (line.startsWith("done") || line == "end") && records++ >= kept)
                break;
            planned = planned || line.startsWith("plan\t");
            cut.append(line);
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cut.join('\n') + '\n');
        f.close();

        const TUndoResult undo = undoRenameJournal(journalIn(root), nullptr);
        EXPECT_EQ(undo.failures, QStringList()) << kept;
        EXPECT_EQ(snapshot(root), original) << kept;
    }
}

TEST(RenameRun, StopLeavesNoTemporaryAndTheRestNotAttempted) {
    const std::string root = newTreeDir("stop");
    makeTree(root, {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"e", "E"}});
    const TRenamePlan plan =
        TRenamePlan::build(wishes(root, {{"a", "b"}, {"b", "a"}, {"c", "d"}, {"e", "f"}}));
    TRenameRun run;
    // The checks below show the swap of a and b completed and the other two wishes, c and e, left
    // alone.
    run.setBeforeStep([&](int step) {
        if (step == 0)
            run.stop(); // inside the swap's cycle: it finishes first
    });
    ASSERT_TRUE(run.runHere(plan, journalIn(root)));
    const TTree after = snapshot(root);
    EXPECT_FALSE(hasTemporary(after));
    EXPECT_EQ(after.at("a"), "B");
    EXPECT_EQ(after.at("b"), "A");
    EXPECT_EQ(run.report().done, 2);
    EXPECT_EQ(run.report().notAttempted, 2);
}

TEST(RenameRun, OneBatchAtATime) {
    const std::string root = newTreeDir("twice");
    makeTree(root, {{"a", "A"}, {"c", "C"}});
    const TRenamePlan plan = TRenamePlan::build(wishes(root, {{"a", "b"}, {"c", "d"}}));
    TRenameRun run;
    std::atomic<bool> release{false};
    std::atomic<bool> inside{false};
    // The hook flags that a step has begun and holds it until release is set, so the run is surely
    // busy when the second start is tried.
    run.setBeforeStep([&](int) {
        inside = true;
        waitFor([&] { return release.load(); }, 10000);
    });
    int progress = 0;
    QObject::connect(&run, &TRenameRun::progress, [&](int done, int) { progress = done; });
    ASSERT_TRUE(run.start(plan, journalIn(root)));
    ASSERT_TRUE(waitFor([&] { return inside.load(); }));
    QString error;
    // While a batch runs, start refuses another one with an error and does not create that batch's
    // journal.
    EXPECT_FALSE(run.start(plan, journalIn(root) + QStringLiteral("2"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(journalIn(root) + QStringLiteral("2")));
    release = true;
    bool finished = false;
    QObject::connect(&run, &TRenameRun::finished, [&] { finished = true; });
    ASSERT_TRUE(waitFor([&] { return finished; }));
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(run.report().done, 2);
    EXPECT_FALSE(run.isRunning());
}
