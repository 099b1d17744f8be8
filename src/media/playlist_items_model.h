#pragma once

// The items of one playlist for the manager's list: each row is a path, shown shortened to 85
// characters. Nothing is asked of the disk per row.

#include <QAbstractListModel>
#include <QStringList>

class TPlayListItemsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kPathRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QStringList &paths() const { return m_paths; }
    void setPaths(const QStringList &paths);
    void append(const QStringList &paths);
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    QStringList m_paths;
};
