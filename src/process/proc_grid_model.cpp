#include "process/proc_grid_model.h"


const QStringList &ProcGridNames() {
    static const QStringList names{
        QStringLiteral("WhatToDO"), QStringLiteral("ProcName"), QStringLiteral("FileName"),
        QStringLiteral("Path"),     QStringLiteral("Pid"),      QStringLiteral("Size"),
        QStringLiteral("SizeMin"),  QStringLiteral("SizeMax"),  QStringLiteral("HighMem"),
        QStringLiteral("Index"),    QStringLiteral("Ativo"),    QStringLiteral("Modified")};
    return names;
}

TProcGridModel::TProcGridModel(QObject *parent)
    : TStringGridModel(ProcGridNames().mid(0, kProcGridColumns), parent) {
    SetRightAligned({pgcPid, pgcSize, pgcSizeMin, pgcSizeMax, pgcHighMem, pgcIndex});
}

TStringGridModel::TStringGridModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers) {
    m_rows.append(EmptyRow());
}

QString TStringGridModel::Cell(int row, int column) const {
    if (row < 1 || row > m_rows.size() || column < 0 || column >= ColumnCount())
        return {};
    return m_rows[row - 1][column];
}

void TStringGridModel::SetCell(int row, int column, const QString &text) {
    if (row < 1 || column < 0 || column >= ColumnCount())
        return;
    while (row > m_rows.size())
        AddRow();
    QString &cell = m_rows[row - 1][column];
    if (cell == text)
        return;
    cell = text;
    const int modelRow = row - 1;
    if (m_batch > 0) {
        m_dirtyFirst = m_dirtyFirst < 0 ? modelRow : qMin(m_dirtyFirst, modelRow);
        m_dirtyLast = qMax(m_dirtyLast, modelRow);
        return;
    }
    emit dataChanged(index(modelRow, 0), index(modelRow, ColumnCount() - 1));
}

void TStringGridModel::AddRow() {
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(EmptyRow());
    endInsertRows();
}

void TStringGridModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_rows.append(EmptyRow());
    m_dirtyFirst = m_dirtyLast = -1;
    endResetModel();
}

void TStringGridModel::RemoveRow(int row) {
    if (row < 1 || row >= m_rows.size()) // the spare row stays
        return;
    beginRemoveRows({}, row - 1, row - 1);
    m_rows.removeAt(row - 1);
    endRemoveRows();
}

void TStringGridModel::EndUpdate() {
    if (m_batch > 0 && --m_batch == 0 && m_dirtyFirst >= 0) {
        const int first = m_dirtyFirst, last = qMin(m_dirtyLast, int(m_rows.size()) - 1);
        m_dirtyFirst = m_dirtyLast = -1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, ColumnCount() - 1));
    }
}

int TStringGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TStringGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant TStringGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QStringList &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return row[index.column()];
    case Qt::TextAlignmentRole:
        if (m_rightAligned.contains(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < ColumnCount() ? m_headers[section] : QVariant();
    return section + 1;
}
