#include "process/proc_grid_model.h"


const QStringList &ProcGridNames() {
    static const QStringList names{
        QStringLiteral("WhatToDO"), QStringLiteral("ProcName"), QStringLiteral("FileName"),
        QStringLiteral("Path"),     QStringLiteral("Pid"),      QStringLiteral("Size"),
        QStringLiteral("SizeMin"),  QStringLiteral("SizeMax"),  QStringLiteral("HighMem"),
        QStringLiteral("Index"),    QStringLiteral("Ativo"),    QStringLiteral("Modified")};
    return names;
}

namespace {
QStringList EmptyRow() { return QStringList(int(kProcGridColumns)); }
} // namespace

TProcGridModel::TProcGridModel(QObject *aParent) : QAbstractTableModel(aParent) {
    FRows.append(EmptyRow());
}

QString TProcGridModel::Cell(int aRow, int aColumn) const {
    if (aRow < 1 || aRow > FRows.size() || aColumn < 0 || aColumn >= kProcGridColumns)
        return {};
    return FRows[aRow - 1][aColumn];
}

void TProcGridModel::SetCell(int aRow, int aColumn, const QString &aText) {
    if (aRow < 1 || aColumn < 0 || aColumn >= kProcGridColumns)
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
    emit dataChanged(index(modelRow, 0), index(modelRow, kProcGridColumns - 1));
}

void TProcGridModel::AddRow() {
    beginInsertRows({}, int(FRows.size()), int(FRows.size()));
    FRows.append(EmptyRow());
    endInsertRows();
}

void TProcGridModel::Clear() {
    beginResetModel();
    FRows.clear();
    FRows.append(EmptyRow());
    FDirtyFirst = FDirtyLast = -1;
    endResetModel();
}

void TProcGridModel::EndUpdate() {
    if (FBatch > 0 && --FBatch == 0 && FDirtyFirst >= 0) {
        const int first = FDirtyFirst, last = qMin(FDirtyLast, int(FRows.size()) - 1);
        FDirtyFirst = FDirtyLast = -1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, kProcGridColumns - 1));
    }
}

int TProcGridModel::rowCount(const QModelIndex &aParent) const {
    return aParent.isValid() ? 0 : int(FRows.size());
}

int TProcGridModel::columnCount(const QModelIndex &aParent) const {
    return aParent.isValid() ? 0 : int(kProcGridColumns);
}

QVariant TProcGridModel::data(const QModelIndex &aIndex, int aRole) const {
    if (!aIndex.isValid() || aIndex.row() >= FRows.size())
        return {};
    const QStringList &row = FRows[aIndex.row()];
    switch (aRole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return row[aIndex.column()];
    case Qt::TextAlignmentRole:
        if (aIndex.column() >= pgcPid && aIndex.column() <= pgcIndex)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant TProcGridModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
    if (aRole != Qt::DisplayRole)
        return {};
    if (aOrientation == Qt::Horizontal)
        return aSection >= 0 && aSection < kProcGridColumns ? ProcGridNames()[aSection] : QVariant();
    return aSection + 1;
}
