#pragma once

#include "notes/note_store.h"
#include "notes/people.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QSet>

#include <functional>

// One list of the notes window ("Busca", "Hoje", "Anteriores", "Futuras", "Lixeira"), read a
// page at a time as the view scrolls, with a check box per note.
class TNoteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 200;
    enum TRoles { CodNotaRole = Qt::UserRole + 1 };

    TNoteListModel(TNoteStore *store, std::function<QDateTime()> clock, QObject *parent = nullptr);

    void setFilter(const TNoteFilter &filter);
    const TNoteFilter &filter() const { return m_filter; }
    // Reads the first page again.
    void reload();
    const TNote &note(int row) const { return m_notes[row]; }
    QList<qint64> checkedNotes() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    TNoteStore *m_store;
    std::function<QDateTime()> m_clock;
    TNoteFilter m_filter;
    QList<TNote> m_notes;
    QSet<qint64> m_checked;
    bool m_more = false;
};

// The logins of "Cad User": Nome, E-mail, Usuário and the six flags.
class TLoginTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLoginTableModel(TdmNVTools *database, QObject *parent = nullptr);

    // Reads the logins again; the result of the read.
    TBDQueryResponse reload();
    const TLogin &login(int row) const { return m_man.logins()[std::size_t(row)]; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TdmNVTools *m_database;
    TLoginMan m_man;
};
