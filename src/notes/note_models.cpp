/*
 * Provides two Qt item models over the notes database. TNoteListModel reads notes from TNoteStore
 * by the current filter, kPageSize at a time, and loads later pages through canFetchMore and
 * fetchMore. It keeps check marks by note code, and reload and setFilter clear them.
 * TLoginTableModel shows TLoginMan's logins as three text columns and six check-state flag
 * columns, and re-reads them on reload.
 */
#include "notes/note_models.h"

#include "notes/notes_database.h"

TNoteListModel::TNoteListModel(TNoteStore *store, std::function<QDateTime()> clock, QObject *parent)
    : QAbstractListModel(parent), m_store(store), m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

void TNoteListModel::setFilter(const TNoteFilter &filter) {
    m_filter = filter;
    reload();
}

void TNoteListModel::reload() {
    beginResetModel();
    m_notes = m_store ? m_store->list(m_filter, m_clock(), kPageSize, 0) : QList<TNote>();
    // A full page means more may follow. When the total is an exact multiple of kPageSize, one
    // more fetch returns an empty page and clears this flag.
    m_more = m_notes.size() == kPageSize;
    m_checked.clear();
    endResetModel();
}

QList<qint64> TNoteListModel::checkedNotes() const {
    return m_checked.values();
}

int TNoteListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_notes.size());
}

QVariant TNoteListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_notes.size())
        return {};
    const TNote &n = m_notes[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        // The time shown is the next occurrence, else the last notice, else the creation time,
        // always in the store's zone.
        const std::optional<qint64> when = n.proximo ? n.proximo : n.avisado;
        const QDateTime at = when ? QDateTime::fromSecsSinceEpoch(*when, m_store->zone())
                                  : n.criada.toTimeZone(m_store->zone());
        QString text =
            noteTimeText(at) + QStringLiteral("  ") + n.tipo + QStringLiteral(" - ") + n.titulo;
        if (n.criptografada)
            text += QStringLiteral(" (criptografada)");
        return text;
    }
    case Qt::ToolTipRole:
        // Encrypted notes get no tool tip; other notes show at most 500 characters of their text.
        return n.criptografada ? QVariant() : QVariant(n.texto.left(500));
    case Qt::CheckStateRole:
        // Check marks are keyed by codNota rather than by row, so they survive fetchMore appending
        // rows.
        return m_checked.contains(n.codNota) ? Qt::Checked : Qt::Unchecked;
    case CodNotaRole:
        return n.codNota;
    default:
        return {};
    }
}

bool TNoteListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || index.row() >= m_notes.size())
        return false;
    const qint64 cod = m_notes[index.row()].codNota;
    // Any value other than Qt::Checked, Qt::PartiallyChecked included, removes the mark.
    if (value.toInt() == Qt::Checked)
        m_checked.insert(cod);
    else
        m_checked.remove(cod);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TNoteListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool TNoteListModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && m_more;
}

void TNoteListModel::fetchMore(const QModelIndex &parent) {
    if (parent.isValid() || !m_more || !m_store)
        return;
    // The offset is the number of rows already held, so each page follows on from the last.
    const QList<TNote> page = m_store->list(m_filter, m_clock(), kPageSize, int(m_notes.size()));
    m_more = page.size() == kPageSize;
    if (page.isEmpty())
        return;
    // The new rows follow the current last row: with 200 rows held and 150 fetched, rows 200..349
    // are inserted.
    beginInsertRows(QModelIndex(), int(m_notes.size()), int(m_notes.size() + page.size() - 1));
    m_notes += page;
    endInsertRows();
}

// ---- TLoginTableModel

namespace {
const char *const kHeaders[] = {"Nome",       "E-mail",   "Usuário",   "Resumo",  "Contas",
                                "Privilégio", "Inserção", "Alteração", "Exclusão"};
}

TLoginTableModel::TLoginTableModel(TdmNVTools *database, QObject *parent)
    : QAbstractTableModel(parent), m_database(database), m_man(database) {}

TBDQueryResponse TLoginTableModel::reload() {
    beginResetModel();
    // A fresh TLoginMan drops the old logins before the read, and the view is reset around it even
    // when the read fails.
    m_man = TLoginMan(m_database);
    const TBDQueryResponse result = m_man.logBDFind();
    endResetModel();
    return result;
}

int TLoginTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_man.count();
}

int TLoginTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(std::size(kHeaders));
}

QVariant TLoginTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_man.count())
        return {};
    const TLogin &l = login(index.row());
    // The order follows the headers from "Resumo" to "Exclusão", which are columns 3 to 8.
    const bool flags[6] = {l.logResumo(),   l.logConta(),     l.logPrivilegios(),
                           l.logInsercao(), l.logAlteracao(), l.logExclusao()};
    // Flag columns answer only Qt::CheckStateRole and have no display text.
    if (index.column() >= 3) {
        if (role == Qt::CheckStateRole)
            return flags[index.column() - 3] ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return l.pessNome();
    case 1:
        return l.pessEmail();
    // Only column 2 reaches the default, because columns from 3 on return above.
    default:
        return l.logUserName();
    }
}

QVariant TLoginTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(std::size(kHeaders)))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kHeaders[section]);
}
