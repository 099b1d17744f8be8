/*
 * Presents the grid as a two-level tree grouped by one groupable column. The internal id of an
 * index marks what it is: group items carry 0, and a grid row r appears as a child with id r + 1.
 * regroup fills m_groups and, for each grid row, m_groupOfRow and m_placeOfRow. The constructor's
 * connections rebuild the tree on grid resets, layout changes and edits to the grouping column,
 * and forward other edits. Data, flags and edits of rows pass through to the grid.
 */
#include "renamer/rename_group_model.h"

#include <QHash>

namespace {
// Internal ids: 0 for group items, grid row + 1 for rows.
constexpr quintptr kGroupId = 0;
} // namespace

TRenameGroupModel::TRenameGroupModel(TRenameGridModel *grid, QObject *parent)
    : QAbstractItemModel(parent), m_grid(grid) {
    // load, setRows and keepRows reset the grid, and sort changes its layout; rows may move, so
    // the maps are rebuilt.
    connect(grid, &QAbstractItemModel::modelReset, this, [this] { regroup(); });
    connect(grid, &QAbstractItemModel::layoutChanged, this, [this] { regroup(); });
    connect(grid, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) {
                const int c = m_grid->column(m_header);
                // Ungrouped, the tree shows no groups, so there is nothing to forward.
                if (m_header.isEmpty())
                    return;
                // An edit to the grouping column can move a row to another group, so the whole
                // tree is rebuilt.
                if (c >= from.column() && c <= to.column()) {
                    regroup();
                    return;
                }
                for (int r = from.row(); r <= to.row(); ++r) {
                    // Rows the maps do not cover yet are skipped.
                    if (std::size_t(r) >= m_groupOfRow.size())
                        continue;
                    const QModelIndex first =
                        createIndex(m_placeOfRow[std::size_t(r)], from.column(), quintptr(r) + 1);
                    emit dataChanged(first, first.siblingAtColumn(to.column()));
                }
            });
}

bool TRenameGroupModel::groupable(const QString &header) {
    return header == kColOldFolder || header == kColNewFolder || header == kColPrefix ||
           header == kColSuffix;
}

void TRenameGroupModel::setGroupColumn(const QString &header) {
    // Any other header leaves the tree ungrouped.
    m_header = groupable(header) ? header : QString();
    regroup();
}

void TRenameGroupModel::regroup() {
    beginResetModel();
    m_groups.clear();
    // Every row starts with -1 (no group). m_grid is a QPointer, so a destroyed grid leaves an
    // empty tree.
    m_groupOfRow.assign(std::size_t(m_grid ? m_grid->rowCount() : 0), -1);
    m_placeOfRow.assign(m_groupOfRow.size(), -1);
    if (m_grid && !m_header.isEmpty()) {
        QHash<QByteArray, int> byText;
        // Example: texts A, B, A give groups A {0, 2} and B {1}, m_groupOfRow {0, 1, 0} and
        // m_placeOfRow {0, 0, 1}. Rows with an empty cell form their own group.
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            const QByteArray text = m_grid->cell(r, m_header);
            auto it = byText.find(text);
            if (it == byText.end()) {
                it = byText.insert(text, int(m_groups.size()));
                m_groups.push_back({text, {}});
            }
            TGroup &g = m_groups[std::size_t(*it)];
            m_groupOfRow[std::size_t(r)] = *it;
            m_placeOfRow[std::size_t(r)] = int(g.rows.size());
            g.rows.push_back(r);
        }
    }
    endResetModel();
}

int TRenameGroupModel::gridRow(const QModelIndex &index) const {
    return index.isValid() && index.internalId() != kGroupId ? int(index.internalId() - 1) : -1;
}

QString TRenameGroupModel::groupText(const QModelIndex &index) const {
    if (!index.isValid())
        return {};
    const int group = index.internalId() == kGroupId
                          ? index.row()
                          : m_groupOfRow[std::size_t(index.internalId() - 1)];
    return QString::fromUtf8(m_groups[std::size_t(group)].text);
}

QModelIndex TRenameGroupModel::index(int row, int column, const QModelIndex &parent) const {
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return std::size_t(row) < m_groups.size() ? createIndex(row, column, kGroupId)
                                                  : QModelIndex();
    if (parent.internalId() != kGroupId)
        return {};
    const TGroup &g = m_groups[std::size_t(parent.row())];
    if (std::size_t(row) >= g.rows.size())
        return {};
    // The child's id carries its grid row, which parent() maps back to the group.
    return createIndex(row, column, quintptr(g.rows[std::size_t(row)]) + 1);
}

QModelIndex TRenameGroupModel::parent(const QModelIndex &child) const {
    if (!child.isValid() || child.internalId() == kGroupId)
        return {};
    // Parents are always at column 0 of the group item.
    return createIndex(m_groupOfRow[std::size_t(child.internalId() - 1)], 0, kGroupId);
}

int TRenameGroupModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid())
        return int(m_groups.size());
    // Only column 0 of a group item has children.
    if (parent.internalId() != kGroupId || parent.column() != 0)
        return 0;
    return int(m_groups[std::size_t(parent.row())].rows.size());
}

int TRenameGroupModel::columnCount(const QModelIndex &) const {
    return m_grid ? m_grid->columnCount() : 0;
}

QVariant TRenameGroupModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (index.internalId() == kGroupId) {
        if (role != Qt::DisplayRole || index.column() != 0)
            return {};
        const TGroup &g = m_groups[std::size_t(index.row())];
        // For example "Rock (3)" for three rows whose cell reads "Rock"; the other columns of a
        // group item are blank.
        return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(g.text)).arg(g.rows.size());
    }
    return m_grid->data(m_grid->index(gridRow(index), index.column()), role);
}

QVariant TRenameGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return m_grid ? m_grid->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags TRenameGroupModel::flags(const QModelIndex &index) const {
    if (!index.isValid() || index.internalId() == kGroupId)
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    return m_grid->flags(m_grid->index(gridRow(index), index.column()));
}

bool TRenameGroupModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    const int row = gridRow(index);
    // Group items (-1) refuse edits. The grid checks editable columns, and its dataChanged returns
    // through the constructor's handler.
    return row >= 0 && m_grid->setData(m_grid->index(row, index.column()), value, role);
}
