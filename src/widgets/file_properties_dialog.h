#pragma once

#include <QDialog>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

// Our own "properties" of a file or folder (Linux has no desktop verb for it): name, folder,
// type, size, times, owner, group, permissions and a link's target, all as plain text. A path
// that does not exist shows a line saying so instead of the fields.
class TfrmFileProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFileProperties(const QString &path, QWidget *parent = nullptr,
                                const QLocale &locale = QLocale());

    const QString &filePath() const { return m_path; }
    // False when the path was not there (the dialog then shows m_naoEncontradoLabel only).
    bool fileFound() const { return m_found; }
    // The captions shown, in order ("Nome", "Pasta", ...).
    QStringList fieldCaptions() const;
    // The value beside caption; empty when that field is not shown.
    QString fieldText(const QString &caption) const;

    QLabel *m_naoEncontradoLabel = nullptr;
    QPushButton *m_abrirPastaButton = nullptr;
    QPushButton *m_fecharButton = nullptr;

private:
    void addField(const QString &caption, const QString &value);
    void abrirPasta();

    QString m_path;
    QString m_folder;
    bool m_found = false;
    QList<QPair<QString, QLabel *>> m_fields;
};

// Shows the properties of path in a window of its own over parent; it is not modal and frees
// itself when closed.
void showFileProperties(QWidget *parent, const QString &path);
