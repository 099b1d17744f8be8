#pragma once

// The renamer's grid: one row per file with ten columns found by their header text. Cells hold
// bytes: "Pasta Velha" and "Nome Velho" as the file system gives them (a name that is not UTF-8
// is never decoded on its way to the disk), the others as UTF-8; views show them decoded.

#include "core/edit_states.h" // TEditModified: whether the grid has unsaved edits

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

inline const QString kColCmd = QStringLiteral("CMD");
inline const QString kColOldFolder = QStringLiteral("Pasta Velha");
inline const QString kColNewFolder = QStringLiteral("Pasta Nova");
inline const QString kColOldName = QStringLiteral("Nome Velho");
inline const QString kColNewName = QStringLiteral("Nome Novo");
inline const QString kColPrefix = QStringLiteral("Prefix individual");
inline const QString kColSuffix = QStringLiteral("Sufix individual");
inline const QString kColGlobalPrefix = QStringLiteral("GlobalPrefix");
inline const QString kColGlobalSuffix = QStringLiteral("Global Sufix");
inline const QString kColFinalName = QStringLiteral("Nome Final");

QStringList renameGridHeaders();

inline const QString kCmdDelete = QStringLiteral("Apagar");
inline const QString kCmdCopyOnly = QStringLiteral("Copiar apenas");
inline const QString kCmdMoveOnly = QStringLiteral("Mover apenas");

// Which rows "Atualizar" and "Atribuir" write.
enum class TAssignTo { All, Selected, Empty };

// The options of the "Nome Propriedades" and "Nova Pasta Global" pages that naming and
// processing read.
struct TRenameOptions {
    QString globalPrefix;
    QString globalSuffix;
    bool ignorePrefix = false; // "Ignorar prefixos individual"
    bool ignoreSuffix = false; // "Ignorar sufixo individual"
    bool useWhenEmpty = true;  // "Usar quando Individual não informado"
    bool addToPrefix = true;   // "Adicionar ao prefixo individual"
    bool addToSuffix = true;   // "Adicionar ao sufixo individual"
    QChar separator = u'-';    // "Separador"
    bool useSeparator = true;  // "Usar separador"
    TAssignTo assignTo = TAssignTo::All;
    bool moveToNewFolder = true; // "Mover para nova pasta ..."
};

// The cells processing reads from one row.
struct TRenameRowData {
    QByteArray oldFolder, oldName, newFolder, newName, prefix, suffix, finalName, cmd;
};

// The last extension of name with its dot (empty without one).
QByteArray lastExtension(const QByteArray &name);
// name without its last extension ("x.mp3.mp3" gives "x.mp3"; a name without "." is kept).
QByteArray withoutLastExtension(const QByteArray &name);

// The clean-up of a raw name by "Atualizar": cut at the separator, trim the pieces, drop empty
// ones, join with " s ".
QByteArray cleanFinalName(const QByteArray &raw, QChar separator);

// The viewer's size text: below 1024 "n bytes", then KiB, MiB, GiB with up to two decimals
// ("1,5 Kb", "3 Mb"), the locale's decimal separator.
QString viewerSizeText(qint64 bytes, const QLocale &locale);

class TRenameGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TRenameGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The column whose header is text; -1 when none.
    int column(const QString &header) const;
    QStringList headers() const { return m_headers; }
    QByteArray cell(int row, const QString &header) const;
    QString text(int row, const QString &header) const;
    void setCell(int row, const QString &header, const QByteArray &bytes);
    QByteArray cellAt(int row, int column) const;
    TRenameRowData rowData(int row) const;
    // rowData of every row, with the columns found once.
    std::vector<TRenameRowData> allRowData() const;
    // setCell by column index (-1: no such column).
    void setCellAt(int row, int column, const QByteArray &bytes);

    TEditModified editModified() const { return m_editModified; }
    void setEditModified(TEditModified value) { m_editModified = value; }
    bool atualizado() const { return m_atualizado; }
    void setAtualizado(bool value) { m_atualizado = value; }

    QList<int> columnWidths() const { return m_widths; }
    void setColumnWidth(int column, int width);

    // "Carregar dados": the files of folder matching mask (with subfolders, those of every
    // subfolder not named like an archive), read with one listing per folder and put in with one
    // reset. False when folder cannot be read (the grid is then empty).
    bool load(const QByteArray &folder, const QString &mask, bool subfolders);

    // Row commands: the text, or empty when the cell already holds it.
    void toggleCommand(int row, const QString &command);
    // "Pegar nome velho": "Nome Novo" := "Nome Velho" without its last extension.
    void takeOldName(int row);
    void takeOldNameAll();
    // "Adicionar Nome da pasta": old names, then each row's folder name as its prefix.
    void addFolderNamePrefix();
    // "Atualizar"; selectedRows: rows whose "Nome Novo" cell is selected. False when it does
    // nothing (neither option of the prefix pair, or of the suffix pair, is on).
    bool atualizar(const TRenameOptions &options, const QSet<int> &selectedRows = {});
    // "Atribuir": folder into "Pasta Nova" of the rows options.assignTo names.
    void assignFolder(const QByteArray &folder, TAssignTo assignTo, const QSet<int> &selectedRows,
                      bool ignoreExisting);
    // Search in the column named header from row start (inclusive) by step (+1 or -1); the row
    // found or -1.
    int search(const QString &what, const QString &header, bool caseSensitive, int start,
               int step) const;

    // Replaces every row (a work file was read, or a test fills the grid).
    void setRows(const QStringList &headers, std::vector<std::vector<QByteArray>> rows);
    const std::vector<std::vector<QByteArray>> &rows() const { return m_rows; }
    // After processing: only the rows in keep stay; not modified, not "atualizado".
    void keepRows(const QSet<int> &keep);

private:
    QStringList m_headers;
    QList<int> m_widths;
    std::vector<std::vector<QByteArray>> m_rows;
    TEditModified m_editModified = emNotModified;
    bool m_atualizado = false;
};
