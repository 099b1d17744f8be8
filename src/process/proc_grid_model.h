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
const QStringList &procGridNames();

// A grid of texts as the monitors write it: grid row 0 is the header (the view's header), data
// rows are numbered from 1 and the last row is always an empty spare.
class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TStringGridModel(const QStringList &headers, QObject *parent = nullptr);

    int gridColumnCount() const { return int(m_headers.size()); }
    // Columns shown aligned to the right (numbers and sizes).
    void setRightAligned(const QList<int> &columns) { m_rightAligned = columns; }
    // Removes data row row (not the spare).
    void removeGridRow(int row);

    // Grid rows, header included (a cleared grid has two).
    int gridRowCount() const { return int(m_rows.size()) + 1; }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void addRow();
    // Empties every cell below the header and leaves two rows.
    void clear();
    // Changes made between beginUpdate and endUpdate reach the views once.
    void beginUpdate() { ++m_batch; }
    void endUpdate();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList emptyRow() const { return QStringList(gridColumnCount()); }

    QStringList m_headers;
    QList<int> m_rightAligned;
    QVector<QStringList> m_rows;
    int m_batch = 0;
    int m_dirtyFirst = -1, m_dirtyLast = -1;
};

// The process grids: 11 columns.
class TProcGridModel : public TStringGridModel {
    Q_OBJECT
public:
    explicit TProcGridModel(QObject *parent = nullptr);
};
