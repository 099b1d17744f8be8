// The renamer's grid: names ("Atualizar", old names), loading a real folder, search, work files.

#include "renamer/rename_grid.h"
#include "renamer/rename_group_model.h"
#include "renamer/work_file.h"

#include "core/log.h"
#include "tree_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

// A grid of rows given as (old name, new name, prefix, suffix).
struct TRowCells {
    const char *oldName;
    const char *newName;
    const char *prefix;
    const char *suffix;
};

// Each row has ten columns in the order of renameGridHeaders(): 1 old folder, 3 old name, 4 new
// name, 5 prefix, 6 suffix, 9 final name. The final name starts as "velho", so a test can tell an
// untouched final name from one atualizar rewrote or cleared. setRows replaces every row, so a
// grid can be refilled between cases.
void fill(TRenameGridModel &grid, std::initializer_list<TRowCells> rows) {
    std::vector<std::vector<QByteArray>> cells;
    for (const TRowCells &r : rows) {
        std::vector<QByteArray> row(10);
        row[1] = "/m";
        row[3] = r.oldName;
        row[4] = r.newName;
        row[5] = r.prefix;
        row[6] = r.suffix;
        row[9] = "velho";
        cells.push_back(row);
    }
    grid.setRows(renameGridHeaders(), std::move(cells));
}

} // namespace

TEST(RenameGrid, Atualizar) {
    struct TCase {
        const char *what;
        TRowCells row;
        TRenameOptions options;
        QSet<int> selected;
        const char *finalName;
    };
    // Every case starts from base, with global prefix "A". with() copies base and applies one
    // change to the copy, so cases never share edits.
    TRenameOptions base;
    base.globalPrefix = QStringLiteral("A");
    auto with = [&](auto change) {
        TRenameOptions o = base;
        change(o);
        return o;
    };
    // Pieces are joined with " - ". For example, "pieces" gives A, P, Show, X, which becomes "A -
    // P - Show - X". A "-" inside the new name splits it the same way: "Rock-Pop" becomes "Rock -
    // Pop". Empty pieces such as those around " - Show - " are dropped. With assignTo Selected, a
    // row that is not selected gets an empty final name. With assignTo Empty, a filled row keeps
    // "velho".
    const TCase cases[] = {
        {"prefix", {"x.mp3", "Show", "", ""}, base, {}, "A - Show"},
        {"separator inside", {"x.mp3", "Rock-Pop", "", ""}, base, {}, "A - Rock - Pop"},
        {"pieces", {"x.mp3", "Show", "P", "X"}, base, {}, "A - P - Show - X"},
        {"ignore suffix",
         {"x.mp3", "Show", "", "X"},
         with([](TRenameOptions &o) {
             // The suffix pair needs one of its two flags set. Base has addToSuffix on, so this
             // case turns it off when it turns ignoreSuffix on; the prefix case below does the
             // same.
             o.ignoreSuffix = true;
             o.addToSuffix = false;
         }),
         {},
         "A - Show"},
        {"ignore prefix",
         {"x.mp3", "Show", "P", ""},
         with([](TRenameOptions &o) {
             o.ignorePrefix = true;
             o.addToPrefix = false;
         }),
         {},
         "A - Show"},
        {"no separator",
         {"x.mp3", "Show", "", ""},
         with([](TRenameOptions &o) { o.useSeparator = false; }),
         {},
         "AShow"},
        {"None is a name", {"x.mp3", "None", "", ""}, base, {}, "A - None"},
        {"empty pieces dropped", {"x.mp3", " - Show - ", "", ""}, base, {}, "A - Show"},
        {"selected only, not selected",
         {"x.mp3", "Show", "", ""},
         with([](TRenameOptions &o) { o.assignTo = TAssignTo::Selected; }),
         {},
         ""},
        {"selected only, selected",
         {"x.mp3", "Show", "", ""},
         with([](TRenameOptions &o) { o.assignTo = TAssignTo::Selected; }),
         {0},
         "A - Show"},
        {"empty only skips filled",
         {"x.mp3", "Show", "", ""},
         with([](TRenameOptions &o) { o.assignTo = TAssignTo::Empty; }),
         {},
         "velho"},
        {"empty only fills empty",
         {"x.mp3", "", "P", ""},
         with([](TRenameOptions &o) { o.assignTo = TAssignTo::Empty; }),
         {},
         "A - P"},
    };
    for (const TCase &c : cases) {
        TRenameGridModel grid;
        fill(grid, {c.row});
        // Each case must succeed, leave the grid marked as updated and mark it modified.
        EXPECT_TRUE(grid.atualizar(c.options, c.selected)) << c.what;
        EXPECT_EQ(grid.text(0, kColFinalName), QString::fromUtf8(c.finalName)) << c.what;
        EXPECT_TRUE(grid.atualizado()) << c.what;
        EXPECT_EQ(grid.editModified(), emModified) << c.what;
    }

    // Neither option of the prefix pair: nothing happens.
    TRenameGridModel grid;
    fill(grid, {{"x.mp3", "Show", "", ""}});
    // With both flags of the prefix pair off, atualizar returns false, leaves the final name as
    // "velho" and the grid is not marked as updated.
    TRenameOptions neither = base;
    neither.addToPrefix = false;
    EXPECT_FALSE(grid.atualizar(neither));
    EXPECT_EQ(grid.text(0, kColFinalName), QStringLiteral("velho"));
    EXPECT_FALSE(grid.atualizado());
}

// takeOldName removes only the last extension. For example, "x.mp3.mp3" becomes "x.mp3", a name
// without a dot stays whole, and a byte that is not valid UTF-8 is carried through as it is.
TEST(RenameGrid, OldNames) {
    const struct {
        const char *oldName;
        const char *newName;
    } cases[] = {{"musica.ao.vivo.mp3", "musica.ao.vivo"},
                 {"LEIAME", "LEIAME"},
                 {"x.mp3.mp3", "x.mp3"},
                 {"caf\xe9.mp3", "caf\xe9"}};
    TRenameGridModel grid;
    for (const auto &c : cases) {
        // fill replaces the single row on each pass, so row 0 is always the current case.
        fill(grid, {{c.oldName, "", "", ""}});
        grid.takeOldName(0);
        EXPECT_EQ(grid.cell(0, kColNewName), QByteArray(c.newName)) << c.oldName;
    }
    fill(grid, {{"a.txt", "", "", ""}});
    grid.setCell(0, kColOldFolder, "/música/Rock/");
    // The prefix comes from the folder's last component with the trailing "/" ignored, so
    // "/música/Rock/" gives "Rock". The empty new name is filled with the old name without its
    // extension.
    grid.addFolderNamePrefix();
    EXPECT_EQ(grid.text(0, kColPrefix), QStringLiteral("Rock"));
    EXPECT_EQ(grid.text(0, kColNewName), QStringLiteral("a"));
}

TEST(RenameGrid, LoadsAFolderAsItsBytes) {
    const std::string root = newTreeDir("load");
    makeTree(root, {{"b.mp3", ""},
                    {"a \xff.mp3", ""},
                    {"nota.txt", ""},
                    {"sub/c.mp3", ""},
                    {"sub/deep/d.mp3", ""},
                    {"pack.zip/e.mp3", ""}});
    TRenameGridModel grid;
    // Non-recursive with the mask *.mp3: nota.txt and everything in subfolders are left out,
    // leaving 2 rows in name order.
    ASSERT_TRUE(grid.load(QByteArray::fromStdString(root), QStringLiteral("*.mp3"), false));
    ASSERT_EQ(grid.rowCount(), 2);
    // cell() returns the raw bytes of the name, while text() shows the invalid byte as U+FFFD.
    EXPECT_EQ(grid.cell(0, kColOldName), QByteArray("a \xff.mp3"));
    EXPECT_EQ(grid.text(0, kColOldName), QStringLiteral("a \uFFFD.mp3"));
    // A file at the top level has the root itself as its folder, with no trailing "/".
    EXPECT_EQ(grid.cell(1, kColOldFolder), QByteArray::fromStdString(root));

    ASSERT_TRUE(grid.load(QByteArray::fromStdString(root), QStringLiteral("*.mp3"), true));
    QStringList names;
    for (int r = 0; r < grid.rowCount(); ++r)
        names << grid.text(r, kColOldFolder).mid(int(root.size())) + u'|' +
                     grid.text(r, kColOldName);
    // Subfolder files first (with their folder's trailing "/"), archives not entered.
    EXPECT_EQ(names, QStringList({"/sub/|c.mp3", "/sub/deep/|d.mp3", "|a \uFFFD.mp3", "|b.mp3"}));
    EXPECT_EQ(grid.editModified(), emNotModified);

    // A missing folder makes load fail, and the rows from the previous load are gone as well.
    EXPECT_FALSE(grid.load(QByteArray::fromStdString(root + "/none"), QStringLiteral("*.*"), true));
    EXPECT_EQ(grid.rowCount(), 0);
    removeTree(root);
}

TEST(RenameGrid, CommandsAndSearch) {
    TRenameGridModel grid;
    fill(grid, {{"a.mp3", "Um", "", ""}, {"b.mp3", "Dois", "", ""}, {"c.mp3", "um", "", ""}});
    // Toggling the same command twice clears it again.
    grid.toggleCommand(1, kCmdDelete);
    EXPECT_EQ(grid.text(1, kColCmd), kCmdDelete);
    grid.toggleCommand(1, kCmdDelete);
    EXPECT_EQ(grid.text(1, kColCmd), QString());
    // The arguments are text, column, case-sensitive, start row and direction. Some examples: "UM"
    // case-insensitively from row 0 finds "Um" at 0; from row 1 it finds "um" at 2. Case-sensitive
    // "um" skips "Um" and finds 2. Searching backward from row 1 finds 0. A miss gives -1.
    EXPECT_EQ(grid.search(QStringLiteral("UM"), kColNewName, false, 0, 1), 0);
    EXPECT_EQ(grid.search(QStringLiteral("UM"), kColNewName, false, 1, 1), 2);
    EXPECT_EQ(grid.search(QStringLiteral("um"), kColNewName, true, 0, 1), 2);
    EXPECT_EQ(grid.search(QStringLiteral("um"), kColNewName, false, 1, -1), 0);
    EXPECT_EQ(grid.search(QStringLiteral("xx"), kColNewName, false, 0, 1), -1);
    // The old name column is read-only. An accepted edit of the new name marks the grid modified.
    EXPECT_FALSE(grid.flags(grid.index(0, grid.column(kColOldName))) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.setData(grid.index(0, grid.column(kColNewName)), QStringLiteral("Três")));
    EXPECT_EQ(grid.editModified(), emModified);
}

TEST(RenameWorkFile, GoldenLayout) {
    // Widths are 64 for every column except column 3, which is 120.
    TWorkFileContent c{renameGridHeaders(), QList<int>(10, 64), {}};
    std::vector<QByteArray> row(10);
    row[1] = "/música";
    row[3] = "a.mp3";
    row[4] = "dois\r\nlinhas";
    c.rows.push_back(row);
    c.widths[3] = 120;
    // The expected file is a UTF-8 BOM and a first line "10,2", then one "cw column,width" line
    // per column, then each header as "column,0,text", then only the non-empty data cells as
    // "column,row,text", all ending in CRLF.
    QByteArray expected = "\xEF\xBB\xBF"
                          "10,2\r\n";
    for (int i = 0; i < 10; ++i)
        expected += "cw " + QByteArray::number(i) + ',' + (i == 3 ? "120" : "64") + "\r\n";
    const char *headers[] = {
        "CMD",          "Pasta Velha",       "Pasta Nova",       "Nome Velho",
        "Nome Novo",    "Prefix individual", "Sufix individual", "GlobalPrefix",
        "Global Sufix", "Nome Final"};
    for (int i = 0; i < 10; ++i)
        expected += QByteArray::number(i) + ",0," + headers[i] + "\r\n";
    // Empty cells of the data row are not written. The CRLF inside column 4 is written as a tab
    // followed by a backspace.
    expected += "1,1,/música\r\n3,1,a.mp3\r\n4,1,dois\t\x08linhas\r\n";
    EXPECT_EQ(renderWorkFile(c), expected);
}

TEST(RenameWorkFile, EveryCellKindRoundTrips) {
    // Each kind holds something a cell must survive: a comma, CR and LF, control bytes, a NUL (the
    // explicit length keeps it), bytes that are not valid UTF-8, and backslashes.
    const QByteArray kinds[] = {
        "plain",   "vírgula, e mais", "cr\rlf\nboth\r\n",      "lf\nonly", "tab\tx",
        "bs\x08x", "one\x01x",        QByteArray("nul\0x", 5), "\xff\xfe", "back\\slash\\x41"};
    for (const QByteArray &kind : kinds) {
        TWorkFileContent c{renameGridHeaders(), QList<int>(10, 64), {}};
        std::vector<QByteArray> row(10);
        row[1] = "/p";
        row[3] = kind;
        row[4] = kind;
        c.rows.push_back(row);
        const QByteArray file = renderWorkFile(c);
        // The file is valid UTF-8 even when the cell holds invalid bytes such as \xff\xfe.
        EXPECT_TRUE(isValidUtf8(file)) << kind.toHex().constData();
        TWorkFileContent back;
        QString error;
        ASSERT_TRUE(parseWorkFile(file, QStringLiteral("x"), back, &error)) << error.toStdString();
        ASSERT_EQ(back.rows.size(), 1u) << kind.toHex().constData();
        EXPECT_EQ(back.rows[0][3], kind) << kind.toHex().constData();
        EXPECT_EQ(back.rows[0][4], kind) << kind.toHex().constData();
        // A first line of "10,2,2" marks the lossless layout. The renderer must use it exactly
        // when the older escape cannot carry the value, that is, when the value has a tab,
        // backspace, \x01 or NUL, or is not valid UTF-8. So "tab\tx" gets it and "lf\nonly" does
        // not.
        const bool lossless = file.startsWith("\xEF\xBB\xBF"
                                              "10,2,2\r\n");
        const bool oldEscapeCarries = !kind.contains('\t') && !kind.contains('\x08') &&
                                      !kind.contains('\x01') && !kind.contains('\0') &&
                                      isValidUtf8(kind);
        EXPECT_EQ(lossless, !oldEscapeCarries) << kind.toHex().constData();
    }
}

TEST(RenameWorkFile, InjectionAndBadLinesAndWindowsPaths) {
    // A name with a raw line feed once wrote a second cell; now it stays one cell.
    TWorkFileContent c{renameGridHeaders(), QList<int>(10, 64), {}};
    std::vector<QByteArray> row(10);
    row[3] = "x\n4,1,evil";
    c.rows.push_back(row);
    const QByteArray file = renderWorkFile(c);
    // Every line feed ends a line: none is left raw inside a cell, for any reader.
    EXPECT_EQ(file.count('\n'), file.count("\r\n"));
    TWorkFileContent back;
    ASSERT_TRUE(parseWorkFile(file, QStringLiteral("x"), back, nullptr));
    // The whole text, line feed included, comes back in column 3, and column 4 stays empty, so no
    // extra cell was read.
    EXPECT_EQ(back.rows[0][3], QByteArray("x\n4,1,evil"));
    EXPECT_EQ(back.rows[0][4], QByteArray());

    // An old file from Windows: "\" folders, a bad line, a cell outside the grid.
    clearPendingLog();
    const QByteArray old = "\xEF\xBB\xBF"
                           "10,2\r\ncw 0,30\r\n1,1,C:\\Musicas\\\r\n3,1,a.mp3\r\nlixo\r\n"
                           "12,1,fora\r\n1,5,fora\r\n";
    ASSERT_TRUE(parseWorkFile(old, QStringLiteral("velho.stgWork"), back, nullptr));
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0][1], QByteArray("C:/Musicas/"));
    EXPECT_EQ(back.rows[0][3], QByteArray("a.mp3"));
    EXPECT_EQ(back.widths[0], 30);
    EXPECT_EQ(pendingLogLines().size(), 1);

    QString error;
    // A file with no data fails, and the error names the file.
    EXPECT_FALSE(parseWorkFile("\xEF\xBB\xBF"
                               "0,0\r\n",
                               QStringLiteral("v.stgWork"), back, &error));
    EXPECT_EQ(error, QStringLiteral("File contains no data or corrupt file v.stgWork"));
}

TEST(RenameWorkFile, SaveAndLoadKeepTheGrid) {
    TRenameGridModel grid;
    // The first row has a byte that is not valid UTF-8 and has prefix and suffix set, and column 4
    // is given a width of 200, so that the round trip through a real file checks bytes, widths and
    // headers.
    fill(grid, {{"a \xff.mp3", "Um", "p", "s"}, {"b.mp3", "Dois", "", ""}});
    grid.setColumnWidth(4, 200);
    const QString file = newTestDir(QStringLiteral("work")) + QStringLiteral("/t.stgWork");
    ASSERT_TRUE(saveWorkFile(grid, file, nullptr));
    TRenameGridModel back;
    ASSERT_TRUE(loadWorkFile(back, file, nullptr));
    EXPECT_EQ(back.rows(), grid.rows());
    EXPECT_EQ(back.columnWidths(), grid.columnWidths());
    EXPECT_EQ(back.headers(), grid.headers());
}

TEST(RenameGrid, ViewerSizeText) {
    // A Brazilian Portuguese locale, so decimals use a comma.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {{0, "0 bytes"},
                 {1023, "1023 bytes"},
                 {1024, "1 Kb"},
                 {1536, "1,5 Kb"},
                 {1048575, "1024 Kb"},
                 {3 << 20, "3 Mb"},
                 {qint64(5) << 30, "5 Gb"},
                 {(qint64(2) << 40), "2048 Gb"}};
    for (const auto &c : cases)
        EXPECT_EQ(viewerSizeText(c.bytes, br), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(RenameGrid, GroupedByAColumn) {
    TRenameGridModel grid;
    fill(grid, {{"a.mp3", "", "", ""}, {"b.mp3", "", "", ""}, {"c.mp3", "", "", ""}});
    grid.setCell(0, kColOldFolder, "/A");
    grid.setCell(1, kColOldFolder, "/B");
    grid.setCell(2, kColOldFolder, "/A");
    TRenameGroupModel groups(&grid);
    // With no group column there are no groups at all.
    EXPECT_EQ(groups.rowCount(), 0);
    groups.setGroupColumn(kColOldFolder);
    ASSERT_EQ(groups.rowCount(), 2);
    const QModelIndex a = groups.index(0, 0);
    // A group shows its value and its number of rows. Rows /A and /A give "/A (2)", while
    // groupText gives the bare value.
    EXPECT_EQ(groups.data(a).toString(), QStringLiteral("/A (2)"));
    ASSERT_EQ(groups.rowCount(a), 2);
    // The second child of /A maps back to grid row 2.
    EXPECT_EQ(groups.gridRow(groups.index(1, 0, a)), 2);
    EXPECT_EQ(groups.parent(groups.index(1, 0, a)), a);
    EXPECT_EQ(groups.groupText(groups.index(1, 0, a)), QStringLiteral("/A"));

    // An edit goes to the grid; a change of the grouping column regroups.
    const int newName = grid.column(kColNewName);
    // An edit made through the group model lands in the grid row the child maps to.
    EXPECT_TRUE(groups.setData(groups.index(1, newName, a), QStringLiteral("Três")));
    EXPECT_EQ(grid.text(2, kColNewName), QStringLiteral("Três"));
    grid.setCell(1, kColOldFolder, "/A");
    // Changing the grouping column's value in the grid regroups on its own: all three rows are now
    // in /A.
    EXPECT_EQ(groups.rowCount(), 1);

    groups.setGroupColumn(kColOldName); // not a grouping column
    // A column that cannot group clears the grouping: no groups and an empty group column.
    EXPECT_EQ(groups.rowCount(), 0);
    EXPECT_EQ(groups.groupColumn(), QString());
}
