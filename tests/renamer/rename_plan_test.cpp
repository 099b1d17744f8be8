// Planning a batch: one small real folder per verdict, the order of the steps, the processing
// rules of the grid's rows.

#include "renamer/rename_plan.h"

#include "tree_fixture.h"

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

struct TPair {
    const char *from;
    const char *to; // nullptr: to the trash
};

// Each pair becomes one wish in root, with the same folder on both sides, and rows are numbered in
// the order given. A null target turns the wish into Trash with no target name.
std::vector<TRenameWish> wishes(const std::string &root, std::initializer_list<TPair> pairs) {
    std::vector<TRenameWish> out;
    int row = 0;
    for (const TPair &p : pairs) {
        TRenameWish w;
        w.row = row++;
        w.fromFolder = w.toFolder = QByteArray::fromStdString(root);
        w.fromName = p.from;
        if (p.to)
            w.toName = p.to;
        else
            w.op = TRenameOp::Trash;
        out.push_back(w);
    }
    return out;
}

// The steps as "from>to" with names relative to root (temporary names as "~").
std::vector<std::string> stepTexts(const TRenamePlan &plan, const std::string &root) {
    // Paths under root lose the "root/" prefix. Names starting with ".norva-rename-" become "~".
    // An empty side stays empty, so a trash step reads "a>" and a folder creation reads ">nova".
    std::vector<std::string> out;
    auto rel = [&](const QByteArray &p) {
        std::string s = p.toStdString();
        if (s.rfind(root + '/', 0) == 0)
            s = s.substr(root.size() + 1);
        return s.rfind(".norva-rename-", 0) == 0 ? std::string("~") : s;
    };
    for (const TRenameStep &s : plan.steps())
        out.push_back(rel(s.from) + '>' + rel(s.to));
    return out;
}

std::vector<TRenameVerdict> verdicts(const TRenamePlan &plan) {
    std::vector<TRenameVerdict> out;
    for (const TRenameEntry &e : plan.entries())
        out.push_back(e.verdict);
    return out;
}

using V = TRenameVerdict;

} // namespace

TEST(RenamePlan, Verdicts) {
    // 251 "n" plus ".mp3" is 255 bytes, which is accepted. One more byte gives 256, which is
    // InvalidName.
    const std::string n255 = std::string(251, 'n') + ".mp3";
    const std::string n256 = std::string(252, 'n') + ".mp3";
    struct TCase {
        const char *what;
        TTree tree;
        std::vector<TPair> pairs;
        std::vector<V> verdicts;
        std::vector<std::string> steps;
    } cases[] = {
        {"two to one",
         {{"a", ""}, {"b", ""}},
         {{"a", "c"}, {"b", "c"}},
         {V::SameTarget, V::SameTarget},
         {}},
        {"existing target", {{"a", ""}, {"b", ""}}, {{"a", "b"}}, {V::TargetExists}, {}},
        {"swap",
         {{"a", ""}, {"b", ""}},
         {{"a", "b"}, {"b", "a"}},
         {V::ViaTemporary, V::Ok},
         {"a>~", "b>a", "~>b"}},
        {"three-cycle",
         {{"a", ""}, {"b", ""}, {"c", ""}},
         {{"a", "b"}, {"b", "c"}, {"c", "a"}},
         {V::ViaTemporary, V::Ok, V::Ok},
         {"a>~", "c>a", "b>c", "~>b"}},
        {"chain", {{"a", ""}, {"b", ""}}, {{"a", "b"}, {"b", "c"}}, {V::Ok, V::Ok}, {"b>c", "a>b"}},
        {"slash", {{"a", ""}}, {{"a", "x/y"}}, {V::SeparatorInName}, {}},
        {"backslash", {{"a", ""}}, {{"a", "x\\y"}}, {V::SeparatorInName}, {}},
        {"dot dot", {{"a", ""}}, {{"a", ".."}}, {V::InvalidName}, {}},
        {"255 bytes", {{"a", ""}}, {{"a", n255.c_str()}}, {V::Ok}, {"a>" + n255}},
        {"256 bytes", {{"a", ""}}, {{"a", n256.c_str()}}, {V::InvalidName}, {}},
        {"replacement character",
         {{"a", ""}},
         {{"a", "caf\xEF\xBF\xBD"}},
         {V::Unrepresentable},
         {}},
        {"missing source", {{"a", ""}}, {{"none", "z"}}, {V::SourceMissing}, {}},
        {"unchanged", {{"a", ""}}, {{"a", "a"}}, {V::Unchanged}, {}},
        {"case only, case-sensitive", {{"a", ""}}, {{"a", "A"}}, {V::Ok}, {"a>A"}},
        {"trash then reuse",
         {{"a", ""}, {"b", ""}},
         {{"b", "a"}, {"a", nullptr}},
         {V::Ok, V::Ok},
         {"a>", "b>a"}},
        {"refusal spreads along a chain",
         {{"a", ""}, {"b", ""}, {"c", ""}},
         {{"a", "b"}, {"b", "c"}},
         {V::TargetExists, V::TargetExists},
         {}},
    };
    for (const TCase &c : cases) {
        const std::string root = newTreeDir("plan");
        makeTree(root, c.tree);
        std::vector<TRenameWish> w;
        int row = 0;
        for (const TPair &p : c.pairs) {
            // Each wish is built on its own and renumbered, so its row matches its position in the
            // case.
            TRenameWish one = wishes(root, {p}).front();
            one.row = row++;
            w.push_back(one);
        }
        // Built without folder rules, so the folder is treated as case-sensitive, as the "case
        // only" case shows.
        const TRenamePlan made = TRenamePlan::build(w);
        EXPECT_EQ(verdicts(made), c.verdicts) << c.what;
        EXPECT_EQ(stepTexts(made, root), c.steps) << c.what;
    }
}

TEST(RenamePlan, CaseOnlyOnACaseFoldingFileSystemGoesThroughATemporaryName) {
    const std::string root = newTreeDir("fold");
    makeTree(root, {{"musica.mp3", ""}, {"Outra.mp3", ""}});
    // The folder's real rules, with case folding forced on.
    auto folding = [](const std::string &folder) {
        auto rules = norva::platform::folderNameRules(folder);
        rules.caseFolding = true;
        return rules;
    };
    const TRenamePlan plan = TRenamePlan::build(
        wishes(root, {{"musica.mp3", "Musica.mp3"}, {"Outra.mp3", "MUSICA.MP3"}}), folding);
    // Both targets fold to the same name, so both rows are refused as SameTarget.
    EXPECT_EQ(verdicts(plan), (std::vector<V>{V::SameTarget, V::SameTarget}));
    const TRenamePlan one =
        TRenamePlan::build(wishes(root, {{"musica.mp3", "Musica.mp3"}}), folding);
    // A case-only rename on a case-folding folder goes through a temporary name in two steps.
    EXPECT_EQ(verdicts(one), (std::vector<V>{V::ViaTemporary}));
    EXPECT_EQ(stepTexts(one, root), (std::vector<std::string>{"musica.mp3>~", "~>Musica.mp3"}));
    const TRenamePlan taken =
        TRenamePlan::build(wishes(root, {{"musica.mp3", "OUTRA.mp3"}}), folding);
    // Under case folding, OUTRA.mp3 is the existing Outra.mp3, so the target exists.
    EXPECT_EQ(verdicts(taken), (std::vector<V>{V::TargetExists}));
}

TEST(RenamePlan, RowsFollowTheProcessingRules) {
    const std::string root = newTreeDir("rows");
    // "novo/" makes a folder, so the move into novo needs no folder step. nova/sub does not exist
    // yet.
    makeTree(root, {{"x.mp3.mp3", ""},
                    {"b.mp3", ""},
                    {"c.mp3", ""},
                    {"d.mp3", ""},
                    {"e.mp3", ""},
                    {"novo/", ""}});
    const QByteArray r = QByteArray::fromStdString(root);
    auto row = [&](const char *name, const char *finalName, const QByteArray &newFolder,
                   const QString &cmd) {
        TRenameRowData d;
        d.oldFolder = r;
        d.oldName = name;
        d.finalName = finalName;
        d.newFolder = newFolder;
        d.cmd = cmd.toUtf8();
        return d;
    };
    const std::vector<TRenameRowData> rows = {
        // Move only keeps the name: only the last extension comes off and goes back on.
        row("x.mp3.mp3", "", r + "/novo", kCmdMoveOnly),
        // The same folder written with a trailing separator is the same folder: a rename.
        row("b.mp3", "B", r + "/", QString()),
        row("c.mp3", "qualquer", QByteArray(), kCmdDelete),
        row("d.mp3", "D", r + "/nova/sub", QString()),
        row("e.mp3", "e.mp3", QByteArray(), QString()),
    };
    TRenameOptions options;
    const TRenamePlan plan = TRenamePlan::fromRows(rows, options);
    // Each of the five rows gives one entry.
    ASSERT_EQ(plan.entries().size(), 5u);
    EXPECT_EQ(plan.entries()[0].op, TRenameOp::Move);
    EXPECT_EQ(plan.entries()[0].to, r + "/novo/x.mp3.mp3");
    EXPECT_EQ(plan.entries()[1].op, TRenameOp::Rename);
    // The row's extension goes back onto the final name: "B" becomes "B.mp3".
    EXPECT_EQ(plan.entries()[1].to, r + "/B.mp3");
    EXPECT_EQ(plan.entries()[2].op, TRenameOp::Trash);
    EXPECT_EQ(plan.entries()[3].op, TRenameOp::Move);
    // A final name equal to the old name is Unchanged and gets no step.
    EXPECT_EQ(plan.entries()[4].verdict, TRenameVerdict::Unchanged);
    // The order is: folders created parent first, then the trash, then the moves and renames in
    // row order.
    EXPECT_EQ(stepTexts(plan, root),
              (std::vector<std::string>{">nova", ">nova/sub", "c.mp3>", "x.mp3.mp3>novo/x.mp3.mp3",
                                        "b.mp3>B.mp3", "d.mp3>nova/sub/D.mp3"}));

    options.moveToNewFolder = false;
    // With moveToNewFolder off, the row bound for the new folder becomes a Copy.
    EXPECT_EQ(TRenamePlan::fromRows(rows, options).entries()[3].op, TRenameOp::Copy);
}
