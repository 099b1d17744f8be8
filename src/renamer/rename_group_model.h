#pragma once

// The grid grouped by one column: a tree whose top items are the column's distinct texts (in the
// order they first appear) and whose children are the grid's rows with that text. Edits go to
// the grid; a change to the grouping column regroups.

#include "renamer/rename_grid.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <vector>

class TRenameGroupModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TRenameGroupModel(TRenameGridModel *grid, QObject *parent = nullptr);

    // The header text of the grouping column ("Pasta Velha", "Pasta Nova", "Prefix individual"
    // or "Sufix individual"); empty: not grouped.
    void setGroupColumn(const QString &header);
    QString groupColumn() const { return m_header; }

    // The grid row of index (-1 for a group item), and the group text of a group item or a row.
    int gridRow(const QModelIndex &index) const;
    QString groupText(const QModelIndex &index) const;
    int groupCount() const { return int(m_groups.size()); }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Columns the grid can be grouped by.
    static bool groupable(const QString &header);

private:
    void regroup();

    struct TGroup {
        QByteArray text;
        std::vector<int> rows;
    };
    QPointer<TRenameGridModel> m_grid;
    QString m_header;
    std::vector<TGroup> m_groups;
    std::vector<int> m_groupOfRow; // grid row -> group
    std::vector<int> m_placeOfRow; // grid row -> position in its group
};
