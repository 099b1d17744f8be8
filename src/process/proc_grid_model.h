#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// Columns of a process grid.
enum TProcGridColumn {
    pgcWhatToDo = 0,
    pgcProcName,
    pgcFileName,
    pgcPath,
    pgcPid,
    pgcSize,
    pgcSizeMin,
    pgcSizeMax,
    pgcHighMem,
    pgcIndex,
    pgcAtivo,
    kProcGridColumns
};

// The column titles, from the window's hidden title list; "Modified" has no column.
const QStringList &ProcGridNames();

// A grid of texts as the monitors write it: grid row 0 is the header (the view's header), data
// rows are numbered from 1 and the last row is always an empty spare.
class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TStringGridModel(const QStringList &aHeaders, QObject *aParent = nullptr);

    int ColumnCount() const { return int(FHeaders.size()); }
    // Columns shown aligned to the right (numbers and sizes).
    void SetRightAligned(const QList<int> &aColumns) { FRightAligned = aColumns; }
    // Removes data row aRow (not the spare).
    void RemoveRow(int aRow);

    // Grid rows, header included (a cleared grid has two).
    int RowCount() const { return int(FRows.size()) + 1; }
    QString Cell(int aRow, int aColumn) const;
    void SetCell(int aRow, int aColumn, const QString &aText);
    void AddRow();
    // Empties every cell below the header and leaves two rows.
    void Clear();
    // Changes made between BeginUpdate and EndUpdate reach the views once.
    void BeginUpdate() { ++FBatch; }
    void EndUpdate();

    int rowCount(const QModelIndex &aParent = {}) const override;
    int columnCount(const QModelIndex &aParent = {}) const override;
    QVariant data(const QModelIndex &aIndex, int aRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

private:
    QStringList EmptyRow() const { return QStringList(ColumnCount()); }

    QStringList FHeaders;
    QList<int> FRightAligned;
    QVector<QStringList> FRows;
    int FBatch = 0;
    int FDirtyFirst = -1, FDirtyLast = -1;
};

// The process grids: 11 columns.
class TProcGridModel : public TStringGridModel {
    Q_OBJECT
public:
    explicit TProcGridModel(QObject *aParent = nullptr);
};
