#pragma once

// One of the player's three lists: the files of one kind, in order, each with its display name,
// its title and its mark. The bar player's check list and the mini player's list are two views
// of the same model, so rows and marks are shared.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <vector>

class TPlayListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { PathRole = Qt::UserRole + 1, TitleRole, NameRole };

    explicit TPlayListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const QString &path(int row) const { return m_rows[size_t(row)].path; }
    QString displayName(int row) const;
    QString title(int row) const;
    bool marked(int row) const { return m_rows[size_t(row)].marked; }
    void setMarked(int row, bool marked);
    // The first row holding path, or -1.
    int indexOf(const QString &path) const;
    QStringList paths() const;
    QStringList markedPaths() const;
    bool anyMarked() const;

    // Appends checked rows in one step.
    void append(const QStringList &paths);
    void clear();
    void markAll(bool marked);
    void invertMarks();

private:
    struct Row {
        QString path;
        bool marked = true;
    };
    std::vector<Row> m_rows;
};
