/*
 * Holds one list's rows, each a path and a mark, in a vector and serves them to Qt views. Display
 * and name roles give the file name without extension, the title role gives joinNameParts of the
 * path, and the path and tooltip roles give the full path. The mark is the only thing a view can
 * change, as its check state. Appends, clears and mark changes send the matching insert, reset or
 * dataChanged signals so every attached view stays in step.
 */
#include "media/player_list_model.h"

#include "core/util_paths.h"

TPlayListModel::TPlayListModel(QObject *parent) : QAbstractListModel(parent) {}

int TPlayListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: only the invalid root has rows.
    return parent.isValid() ? 0 : count();
}

QString TPlayListModel::displayName(int row) const {
    return fileNameNoExt(path(row));
}

QString TPlayListModel::title(int row) const {
    return joinNameParts(path(row));
}

QVariant TPlayListModel::data(const QModelIndex &index, int role) const {
    // Rows past the end give an empty value rather than indexing the vector.
    if (!index.isValid() || index.row() >= count())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return displayName(row);
    case TitleRole:
        return title(row);
    case PathRole:
    case Qt::ToolTipRole:
        return path(row);
    case Qt::CheckStateRole:
        return marked(row) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool TPlayListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Only the check state is editable; any value other than Checked unmarks the row.
    if (!index.isValid() || index.row() >= count() || role != Qt::CheckStateRole)
        return false;
    setMarked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags TPlayListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

void TPlayListModel::setMarked(int row, bool marked) {
    // Out-of-range rows and unchanged marks emit nothing.
    if (row < 0 || row >= count() || m_rows[size_t(row)].marked == marked)
        return;
    m_rows[size_t(row)].marked = marked;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::CheckStateRole});
}

// Linear scan, so with duplicate paths the first row wins.
int TPlayListModel::indexOf(const QString &path) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].path == path)
            return int(i);
    return -1;
}

QStringList TPlayListModel::paths() const {
    QStringList out;
    out.reserve(count());
    for (const Row &row : m_rows)
        out.append(row.path);
    return out;
}

QStringList TPlayListModel::markedPaths() const {
    QStringList out;
    for (const Row &row : m_rows)
        if (row.marked)
            out.append(row.path);
    return out;
}

bool TPlayListModel::anyMarked() const {
    for (const Row &row : m_rows)
        if (row.marked)
            return true;
    return false;
}

void TPlayListModel::append(const QStringList &paths) {
    if (paths.isEmpty())
        return;
    // E.g. five rows plus three paths announce rows 5 to 7.
    beginInsertRows(QModelIndex(), count(), count() + int(paths.size()) - 1);
    m_rows.reserve(m_rows.size() + size_t(paths.size()));
    for (const QString &path : paths)
        m_rows.push_back(Row{path, true});
    endInsertRows();
}

void TPlayListModel::clear() {
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TPlayListModel::markAll(bool marked) {
    if (m_rows.empty())
        return;
    for (Row &row : m_rows)
        row.marked = marked;
    // One dataChanged spans every row instead of one per row.
    emit dataChanged(index(0), index(count() - 1), {Qt::CheckStateRole});
}

void TPlayListModel::invertMarks() {
    if (m_rows.empty())
        return;
    for (Row &row : m_rows)
        row.marked = !row.marked;
    emit dataChanged(index(0), index(count() - 1), {Qt::CheckStateRole});
}
