#include "process/proc_grid_model.h"


const QStringList &ProcGridNames() {
    static const QStringList names{
        QStringLiteral("WhatToDO"), QStringLiteral("ProcName"), QStringLiteral("FileName"),
        QStringLiteral("Path"),     QStringLiteral("Pid"),      QStringLiteral("Size"),
        QStringLiteral("SizeMin"),  QStringLiteral("SizeMax"),  QStringLiteral("HighMem"),
        QStringLiteral("Index"),    QStringLiteral("Ativo"),    QStringLiteral("Modified")};
    return names;
}

TProcGridModel::TProcGridModel(QObject *aParent)
    : TStringGridModel(ProcGridNames().mid(0, kProcGridColumns), aParent) {
    SetRightAligned({pgcPid, pgcSize, pgcSizeMin, pgcSizeMax, pgcHighMem, pgcIndex});
}

TStringGridModel::TStringGridModel(const QStringList &aHeaders, QObject *aParent)
    : QAbstractTableModel(aParent), FHeaders(aHeaders) {
    FRows.append(EmptyRow());
}

QString TStringGridModel::Cell(int aRow, int aColumn) const {
    if (aRow < 1 || aRow > FRows.size() || aColumn < 0 || aColumn >= ColumnCount())
        return {};
    return FRows[aRow - 1][aColumn];
}

void TStringGridModel::SetCell(int aRow, int aColumn, const QString &aText) {
    if (aRow < 1 || aColumn < 0 || aColumn >= ColumnCount())
        return;
    while (aRow > FRows.size())
        AddRow();
    QString &cell = FRows[aRow - 1][aColumn];
    if (cell == aText)
        return;
    cell = aText;
    const int modelRow = aRow - 1;
    if (FBatch > 0) {
        FDirtyFirst = FDirtyFirst < 0 ? modelRow : qMin(FDirtyFirst, modelRow);
        FDirtyLast = qMax(FDirtyLast, modelRow);
        return;
    }
    emit dataChanged(index(modelRow, 0), index(modelRow, ColumnCount() - 1));
}

void TStringGridModel::AddRow() {
    beginInsertRows({}, int(FRows.size()), int(FRows.size()));
    FRows.append(EmptyRow());
    endInsertRows();
}

void TStringGridModel::Clear() {
    beginResetModel();
    FRows.clear();
    FRows.append(EmptyRow());
    FDirtyFirst = FDirtyLast = -1;
    endResetModel();
}

void TStringGridModel::RemoveRow(int aRow) {
    if (aRow < 1 || aRow >= FRows.size()) // the spare row stays
        return;
    beginRemoveRows({}, aRow - 1, aRow - 1);
    FRows.removeAt(aRow - 1);
    endRemoveRows();
}

void TStringGridModel::EndUpdate() {
    if (FBatch > 0 && --FBatch == 0 && FDirtyFirst >= 0) {
        const int first = FDirtyFirst, last = qMin(FDirtyLast, int(FRows.size()) - 1);
        FDirtyFirst = FDirtyLast = -1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, ColumnCount() - 1));
    }
}

int TStringGridModel::rowCount(const QModelIndex &aParent) const {
    return aParent.isValid() ? 0 : int(FRows.size());
}

int TStringGridModel::columnCount(const QModelIndex &aParent) const {
    return aParent.isValid() ? 0 : ColumnCount();
}

QVariant TStringGridModel::data(const QModelIndex &aIndex, int aRole) const {
    if (!aIndex.isValid() || aIndex.row() >= FRows.size())
        return {};
    const QStringList &row = FRows[aIndex.row()];
    switch (aRole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return row[aIndex.column()];
    case Qt::TextAlignmentRole:
        if (FRightAligned.contains(aIndex.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant TStringGridModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
    if (aRole != Qt::DisplayRole)
        return {};
    if (aOrientation == Qt::Horizontal)
        return aSection >= 0 && aSection < ColumnCount() ? FHeaders[aSection] : QVariant();
    return aSection + 1;
}
