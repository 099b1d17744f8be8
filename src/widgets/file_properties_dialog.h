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
    explicit TfrmFileProperties(const QString &aPath, QWidget *aParent = nullptr,
                                const QLocale &aLocale = QLocale());

    const QString &FilePath() const { return FPath; }
    // False when the path was not there (the dialog then shows lblNaoEncontrado only).
    bool FileFound() const { return FFound; }
    // The captions shown, in order ("Nome", "Pasta", ...).
    QStringList FieldCaptions() const;
    // The value beside aCaption; empty when that field is not shown.
    QString FieldText(const QString &aCaption) const;

    QLabel *lblNaoEncontrado = nullptr;
    QPushButton *btnAbrirPasta = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void addField(const QString &aCaption, const QString &aValue);
    void abrirPasta();

    QString FPath;
    QString FFolder;
    bool FFound = false;
    QList<QPair<QString, QLabel *>> FFields;
};

// Shows the properties of aPath in a window of its own over aParent; it is not modal and frees
// itself when closed.
void ShowFileProperties(QWidget *aParent, const QString &aPath);
