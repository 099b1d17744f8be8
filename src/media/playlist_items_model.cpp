/*
 * Keeps one playlist's paths as a flat list model: rows map one to one onto m_paths, and every
 * edit is wrapped in Qt's begin/end notifications so attached views update.
 */
#include "media/playlist_items_model.h"

#include "core/util_text.h"
#include "media/playlist_entries.h"

int TPlayListItemsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_paths.size());
}

QVariant TPlayListItemsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_paths.size())
        return {};
    const QString &path = m_paths[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        // Only the display is shortened in the middle; the tooltip and kPathRole give the full
        // path.
        return shortenMiddle(path, TKPLPlayListFile::kCompactLength);
    case Qt::ToolTipRole:
    case kPathRole:
        return path;
    default:
        return {};
    }
}

void TPlayListItemsModel::setPaths(const QStringList &paths) {
    beginResetModel();
    m_paths = paths;
    endResetModel();
}

void TPlayListItemsModel::append(const QStringList &paths) {
    if (paths.isEmpty())
        return;
    // New rows are numbered from the current end: with 3 paths and 2 appended, rows 3 to 4 are
    // announced.
    beginInsertRows(QModelIndex(), int(m_paths.size()), int(m_paths.size() + paths.size()) - 1);
    m_paths.append(paths);
    endInsertRows();
}

bool TPlayListItemsModel::removeRows(int row, int count, const QModelIndex &parent) {
    // A range past the end, such as row 2 with count 3 on four paths, is refused with false and no
    // change.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_paths.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_paths.remove(row, count);
    endRemoveRows();
    return true;
}
