/*
 * Backs the process and service grids with a Qt table model whose rows are string lists. It maps
 * the grid's data rows, numbered from 1 with row 0 as the view's header, to 0-based model rows.
 * m_rows always ends with an empty spare row: writers fill that spare and then call addRow.
 * setCell either signals each change at once or, between beginUpdate and endUpdate, widens a dirty
 * range that endUpdate reports in one dataChanged.
 */
#include "process/proc_grid_model.h"

const QStringList &procGridNames() {
    static const QStringList names{
        QStringLiteral("WhatToDO"), QStringLiteral("ProcName"), QStringLiteral("FileName"),
        QStringLiteral("Path"),     QStringLiteral("Pid"),      QStringLiteral("Size"),
        QStringLiteral("SizeMin"),  QStringLiteral("SizeMax"),  QStringLiteral("HighMem"),
        QStringLiteral("Index"),    QStringLiteral("Ativo"),    QStringLiteral("Modified")};
    return names;
}

TProcGridModel::TProcGridModel(QObject *parent)
    : TStringGridModel(procGridNames().mid(0, kProcGridColumns), parent) {
    setRightAligned({pgcPid, pgcSize, pgcSizeMin, pgcSizeMax, pgcHighMem, pgcIndex});
}

TStringGridModel::TStringGridModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers) {
    m_rows.append(emptyRow());
}

QString TStringGridModel::cell(int row, int column) const {
    // Grid row r reads m_rows[r - 1], so row 1 is m_rows[0]. Row 0 is the header and reads as
    // empty.
    if (row < 1 || row > m_rows.size() || column < 0 || column >= gridColumnCount())
        return {};
    return m_rows[row - 1][column];
}

void TStringGridModel::setCell(int row, int column, const QString &text) {
    if (row < 1 || column < 0 || column >= gridColumnCount())
        return;
    // Writing past the end grows the grid one row at a time: setCell(5, ...) on a fresh two-row
    // grid appends until m_rows has five entries.
    while (row > m_rows.size())
        addRow();
    QString &cell = m_rows[row - 1][column];
    // An unchanged text emits nothing and leaves the dirty range alone.
    if (cell == text)
        return;
    cell = text;
    const int modelRow = row - 1;
    if (m_batch > 0) {
        // Within a batch only the lowest and highest touched rows are kept, so writes to model
        // rows 3 and 7 are reported as one change covering 3 to 7.
        m_dirtyFirst = m_dirtyFirst < 0 ? modelRow : qMin(m_dirtyFirst, modelRow);
        m_dirtyLast = qMax(m_dirtyLast, modelRow);
        return;
    }
    emit dataChanged(index(modelRow, 0), index(modelRow, gridColumnCount() - 1));
}

void TStringGridModel::addRow() {
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(emptyRow());
    endInsertRows();
}

void TStringGridModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_rows.append(emptyRow());
    m_dirtyFirst = m_dirtyLast = -1;
    endResetModel();
}

void TStringGridModel::removeGridRow(int row) {
    // row == m_rows.size() is the spare row, so it is refused and the model never has fewer than
    // one row.
    if (row < 1 || row >= m_rows.size()) // the spare row stays
        return;
    beginRemoveRows({}, row - 1, row - 1);
    m_rows.removeAt(row - 1);
    endRemoveRows();
}

void TStringGridModel::endUpdate() {
    // Nested batches count down, and only the outermost endUpdate emits. The last dirty row is
    // clamped because rows may have been removed during the batch.
    if (m_batch > 0 && --m_batch == 0 && m_dirtyFirst >= 0) {
        const int first = m_dirtyFirst, last = qMin(m_dirtyLast, int(m_rows.size()) - 1);
        m_dirtyFirst = m_dirtyLast = -1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, gridColumnCount() - 1));
    }
}

int TStringGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TStringGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : gridColumnCount();
}

QVariant TStringGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QStringList &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row[index.column()];
    case Qt::TextAlignmentRole:
        if (m_rightAligned.contains(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < gridColumnCount() ? m_headers[section] : QVariant();
    // Vertical headers number model rows from 1, matching the grid's data-row numbers.
    return section + 1;
}
