#pragma once

// The file renamer's window: choose a folder, load its files into the grid, name them, and
// process the grid as a planned batch that is shown first, runs on a worker with Stop, reports
// what it did and can be undone.

#include "renamer/rename_grid.h"
#include "renamer/rename_plan.h"
#include "renamer/rename_run.h"
#include "widgets/form_basic.h"

#include <QString>

class TCodeHighlighter;
class TThumbnailProxy;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeView;
class TRenameGroupModel;

class TfrmFileRenameA : public TformBasic {
    Q_OBJECT

public:
    // journalFolder: where batches keep their journals (the last 20 stay).
    explicit TfrmFileRenameA(const QString &journalFolder, QWidget *parent = nullptr);
    ~TfrmFileRenameA() override;

    TRenameGridModel *grid() const { return m_grid; }
    TRenameRun *run() const { return m_run; }
    bool isProcessing() const { return m_run->isRunning(); }
    // Asks a running batch to stop after its current step.
    void stopProcessing() { m_run->stop(); }

    // The folder and mask "Carregar dados" reads (the first page's choice).
    void setFolder(const QString &folder);
    void loadData();
    void atualizar();
    // The process button.
    void process();
    void undoLast();

    QTableView *gridView() const { return m_gridView; }
    // The first page's list of the chosen folder.
    QListView *folderView() const { return m_folderView; }
    QLabel *status() const { return m_status; }
    // The viewer: the page shown (its caption) and the file in it.
    QString viewerPage() const;
    QString viewedFile() const { return m_fileName; }
    // Groups the grid by the column named header (one of those that group); empty ungroups.
    void setGroupColumn(const QString &header);
    QString groupColumn() const;
    QString lastReport() const { return m_lastReport; }

signals:
    // A batch finished and its report was shown.
    void processed();

private:
    QWidget *buildFolderPage();
    QWidget *buildRenamePage();
    QWidget *buildStartPage();
    QWidget *buildNamePage();
    QWidget *buildNewFolderPage();
    QWidget *buildSearchPage();
    TRenameOptions options() const;
    QSet<int> selectedRows(const QString &header) const;
    bool confirmPlan(const TRenamePlan &plan);
    void runFinished();
    void showContextMenu(const QPoint &pos);
    void searchFrom(int start, int step);
    void saveWork();
    void loadWork();
    void createFolder();
    void assignFolder();
    void onGridClicked(const QModelIndex &index);
    QWidget *buildViewer();
    void showViewerPage(const QString &caption);
    void showFile(int row);

    QString m_journalFolder;
    TRenameGridModel *m_grid = nullptr;
    TRenameRun *m_run = nullptr;
    QString m_lastReport;
    int m_topRowSearch = -1;
    bool m_newFolderCreated = false;
    int m_rememberedToolPage = 0;

    QTabWidget *m_pages = nullptr;
    QTabWidget *m_toolPages = nullptr;
    QFileSystemModel *m_folderModel = nullptr;
    QFileSystemModel *m_fileModel = nullptr;
    QTreeView *m_folderTree = nullptr;
    QListView *m_folderView = nullptr;
    QTreeView *m_folderReport = nullptr;
    QStackedWidget *m_folderViews = nullptr;
    QLineEdit *m_mask = nullptr;
    QCheckBox *m_showFolders = nullptr;

    QTableView *m_gridView = nullptr;
    TRenameGroupModel *m_groupModel = nullptr;
    QTreeView *m_groupView = nullptr;
    QStackedWidget *m_gridViews = nullptr;
    QCheckBox *m_subfolders = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_processButton = nullptr;

    QLineEdit *m_globalPrefix = nullptr;
    QLineEdit *m_globalSuffix = nullptr;
    QCheckBox *m_ignorePrefix = nullptr;
    QCheckBox *m_ignoreSuffix = nullptr;
    QCheckBox *m_useWhenEmpty = nullptr;
    QCheckBox *m_addToPrefix = nullptr;
    QCheckBox *m_addToSuffix = nullptr;
    QLineEdit *m_separator = nullptr;
    QCheckBox *m_useSeparator = nullptr;
    QButtonGroup *m_assignName = nullptr;
    QLabel *m_nameStatus = nullptr;

    QLineEdit *m_newFolderName = nullptr;
    QLineEdit *m_newFolderWhere = nullptr;
    QCheckBox *m_ignoreExisting = nullptr;
    QButtonGroup *m_assignFolder = nullptr;
    QCheckBox *m_moveToNewFolder = nullptr;
    QListWidget *m_createdFolders = nullptr;
    QLabel *m_folderStatus = nullptr;

    QCheckBox *m_useViewer = nullptr;
    QLineEdit *m_viewedPath = nullptr;
    QStackedWidget *m_viewer = nullptr;
    QPlainTextEdit *m_textView = nullptr;
    TCodeHighlighter *m_highlighter = nullptr;
    TThumbnailProxy *m_thumbnails = nullptr;
    QLabel *m_imageView = nullptr;
    QLabel *m_otherIcon = nullptr;
    QLabel *m_otherInfo = nullptr;
    QString m_fileName;

    QLineEdit *m_searchText = nullptr;
    QComboBox *m_searchColumn = nullptr;
    QCheckBox *m_caseSensitive = nullptr;
    QLabel *m_searchStatus = nullptr;
};
