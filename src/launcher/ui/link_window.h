#pragma once

// The mini explorer "Links": a folder browser that hands a chosen folder (and kind of file) back
// to the tool that opened it, with a list of remembered folders kept in "MiniExplorer.iniEx".

#include "core/file_search.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QPushButton;
class TFolderBrowser;
class TIniManager;

inline const QString kMiniExplorerFile = QStringLiteral("MiniExplorer");

class TfrmLink : public QDialog {
    Q_OBJECT
public:
    // dataFolder: where "MiniExplorer.iniEx" lives.
    explicit TfrmLink(const QString &dataFolder, QWidget *parent = nullptr);
    ~TfrmLink() override;

    // Reads the settings again, shows path (else the last folder), remembers the caller and
    // whether to stay on top; "App Config" starts with "OK" off and the kind "Imagem".
    void inicializar(const QString &path, const QString &caller, bool stayOnTop = true);
    // Remembers folder as the last one and, when new, in the list of folders (saved).
    void registrarAtalho(const QString &folder);

    QString lastPath() const { return m_lastPath; }
    bool hasPic() const { return m_hasPic; }
    TSearchFTypeX fileTypeX() const { return m_fileType; }
    void setFileTypeX(TSearchFTypeX type);
    const QString &caller() const { return m_caller; }
    QStringList folders() const;
    TFolderBrowser *browser() const { return m_browser; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *saveFolderButton() const { return m_saveFolder; }
    QCheckBox *autoSaveBox() const { return m_autoSave; }
    QListWidget *foldersList() const { return m_folders; }

    // "OK": refused while "Qualquer arquivo" is chosen; else the window closes accepted.
    void ok();
    // A file of the list became current (the picture choice of "App Config").
    void itemSelected(const QString &fullPath, bool isFolder);

    // Tests answer the messages here instead of a message box.
    std::function<void(const QString &)> messageHook;

signals:
    // "OK" closed the window: the folder and kind of file chosen.
    void chosen(const QString &caller, const QString &folder, TSearchFTypeX type);
    // The window keeps the main window's single-key shortcuts off while it is shown.
    void focusEntered();
    void focusLeft();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void readSettings();
    void writeSettings();
    void message(const QString &text);

    QString m_dataFolder;
    std::unique_ptr<TIniManager> m_registro;
    QString m_lastPath;
    QString m_caller;
    TSearchFTypeX m_fileType = sftxAny;
    bool m_hasPic = false;
    bool m_shown = false;
    TFolderBrowser *m_browser;
    QButtonGroup *m_kind;
    QListWidget *m_folders;
    QCheckBox *m_autoSave;
    QPushButton *m_saveFolder;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
