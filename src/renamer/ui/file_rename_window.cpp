/*
 * Builds the rename window: a folder page for browsing and choosing a folder, and a rename page
 * where a grid of rows (TRenameGridModel) is loaded, edited and turned into a plan that TRenameRun
 * applies on a worker. The usual path is loadData (fills the grid from the folder tree's current
 * folder and mask), atualizar (computes new names from options()), process (builds a TRenamePlan
 * from all rows, confirms it in a dialog, starts the run with a new journal), then runFinished
 * (reads the report back and keeps only rows still to do); undoLast reverses the newest journal.
 * The grid shows either flat or through TRenameGroupModel as a tree, and most grid-changing
 * actions first call setGroupColumn(QString()) so they work on the flat view. A stacked viewer
 * below the grid shows the clicked row's old file as a picture, text or a summary.
 */
#include "renamer/ui/file_rename_window.h"

#include "core/alert.h"
#include "core/file_classes.h"
#include "core/text_codec.h"
#include "core/util_paths.h"
#include "core/version_info.h"
#include "renamer/rename_group_model.h"
#include "renamer/work_file.h"
#include "widgets/code_highlighter.h"
#include "widgets/file_properties_dialog.h"
#include "widgets/shell_open.h"
#include "widgets/thumbnail_proxy.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Label of the process button; its reminder matches process(), which refuses to build a plan until
// the grid reports it is updated.
const QString kProcessText = QStringLiteral("Quando o trabalho temrinar cliqu eaqui para processar "
                                            "Nomes (Lembre-se de atualizar antes de processar)");

// The plan as the dialog shows it: one row per grid row, refused ones in red.
class TPlanModel : public QAbstractTableModel {
public:
    // Read-only table over a plan's entries for the confirmation dialog; it holds a reference, so
    // the plan must outlive the model (in confirmPlan the model dies with the dialog before the
    // plan's caller returns).
    explicit TPlanModel(const TRenamePlan &plan, QObject *parent)
        : QAbstractTableModel(parent), m_plan(plan) {}
    int rowCount(const QModelIndex &parent = {}) const override {
        // A flat table: only the invisible root has children, one per plan entry, so entry i is
        // row i.
        return parent.isValid() ? 0 : int(m_plan.entries().size());
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : 4;
    }
    // Only the four horizontal display headers are supplied; vertical headers and other roles fall
    // back to the base class, which numbers rows.
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const char *const headers[] = {"Operação", "Origem", "Destino", "Situação"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(headers[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }
    // Colour is answered before the display-role filter, so a refused entry is red in all four
    // columns; every other non-display role yields nothing.
    QVariant data(const QModelIndex &index, int role) const override {
        const TRenameEntry &e = m_plan.entries()[std::size_t(index.row())];
        if (role == Qt::ForegroundRole && isRefused(e.verdict))
            return QColor(Qt::red);
        if (role != Qt::DisplayRole)
            return {};
        // Columns map in header order; column 3 (and any other) shows the verdict text.
        switch (index.column()) {
        case 0:
            return opText(e.op);
        case 1:
            return QString::fromUtf8(e.from);
        case 2:
            return QString::fromUtf8(e.to);
        default:
            return verdictText(e.verdict);
        }
    }

private:
    // A reference, not a copy: a batch can hold many entries and the dialog only reads them while
    // the plan is alive.
    const TRenamePlan &m_plan;
};

// Makes an unparented check box; it gets its owner when a layout that sits on a widget takes it.
QCheckBox *check(const QString &text, bool on) {
    auto *box = new QCheckBox(text);
    box->setChecked(on);
    return box;
}

// Adds a label and three radio buttons with ids 0, 1 and 2 in that order, the first checked;
// assignOf reads the same ids back, so the order of texts and the switch there must match.
QButtonGroup *assignChoices(QWidget *parent, QHBoxLayout *row) {
    auto *group = new QButtonGroup(parent);
    row->addWidget(new QLabel(QStringLiteral("Atribuir a: ")));
    const QString texts[] = {QStringLiteral("Todos"), QStringLiteral("Selecionados apenas"),
                             QStringLiteral("Vazios apenas")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(texts[i]);
        radio->setChecked(i == 0);
        group->addButton(radio, i);
        row->addWidget(radio);
    }
    row->addStretch();
    return group;
}

// Id 1 is Selected, 2 is Empty; any other id, -1 from a group with nothing checked included, falls
// back to All.
TAssignTo assignOf(const QButtonGroup *group) {
    switch (group->checkedId()) {
    case 1:
        return TAssignTo::Selected;
    case 2:
        return TAssignTo::Empty;
    default:
        return TAssignTo::All;
    }
}

} // namespace

// Page 0 is the folder page and page 1 the rename page; both the grid model and the run are
// children of the window, so they are destroyed with it.
TfrmFileRenameA::TfrmFileRenameA(const QString &journalFolder, QWidget *parent)
    : TformBasic(QStringLiteral("Renomeador fácil"), parent), m_journalFolder(journalFolder),
      m_grid(new TRenameGridModel(this)), m_run(new TRenameRun(this)) {
    setObjectName(QStringLiteral("frmFileRenameA"));
    m_topBasicFrame->setFrameTopTitle(QStringLiteral("Norva Labs - Renomeador de arquivos"));
    connect(m_topBasicFrame->m_closeFormButton, &QPushButton::clicked, this, &QWidget::close);
    auto *layout = new QVBoxLayout(clientArea());
    m_pages = new QTabWidget;
    m_pages->addTab(buildFolderPage(), QStringLiteral("Com o que vou trabalhar"));
    m_pages->addTab(buildRenamePage(), QStringLiteral("Renomear arquivos"));
    layout->addWidget(m_pages);
    // Leaving the rename page drops any grouping, so coming back shows the flat grid.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page != 1)
            setGroupColumn(QString());
    });
    // The maximum is set before the value because QProgressBar ignores a value outside its current
    // range; with the old maximum at 0, a value of 5 out of 40 would otherwise be dropped.
    connect(m_run, &TRenameRun::progress, this, [this](int done, int total) {
        m_progress->setMaximum(total);
        m_progress->setValue(done);
    });
    connect(m_run, &TRenameRun::finished, this, &TfrmFileRenameA::runFinished);
    resize(900, 600);
}

TfrmFileRenameA::~TfrmFileRenameA() {
    // A batch still running stops after its step; the run waits for it.
    m_run->stop();
}

// Builds the folder page: a tree of folders on the left and, on the right, two views of one file
// model stacked so only one shows, plus a mask bar and a row of look controls; returns the page
// unparented for the tab widget to take.
QWidget *TfrmFileRenameA::buildFolderPage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    m_mask = new QLineEdit(QStringLiteral("*.*"));
    auto *applyMask = new QPushButton(QStringLiteral("Aplicar máscara"));
    m_showFolders = check(QStringLiteral("Mostrar Pastas"), true);
    auto *choose = new QPushButton(QStringLiteral("Escolher e usar"));
    bar->addWidget(m_mask);
    bar->addWidget(applyMask);
    bar->addWidget(m_showFolders);
    bar->addStretch();
    bar->addWidget(choose);
    layout->addLayout(bar);

    m_folderModel = new QFileSystemModel(this);
    // The tree lists folders only; rooting it at "/" lets any folder, including the home folder
    // chosen at the end, be found and selected.
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folderModel->setRootPath(QStringLiteral("/"));
    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    // With name filters on, files that do not match are hidden rather than shown greyed out.
    m_fileModel->setNameFilterDisables(false);
    m_folderTree = new QTreeView;
    m_folderTree->setModel(m_folderModel);
    m_folderTree->setHeaderHidden(true);
    // Only the name column stays in the folder tree; size, type and date columns are hidden.
    for (int c = 1; c < m_folderModel->columnCount(); ++c)
        m_folderTree->hideColumn(c);
    // The list view reads through the thumbnail proxy while the report view reads the file model
    // directly, which is why setFolder maps the root index for one and not the other.
    m_thumbnails = new TThumbnailProxy(this);
    m_thumbnails->setSourceModel(m_fileModel);
    m_folderView = new QListView;
    m_folderView->setModel(m_thumbnails);
    m_folderView->setResizeMode(QListView::Adjust);
    m_folderReport = new QTreeView;
    m_folderReport->setModel(m_fileModel);
    m_folderReport->setRootIsDecorated(false);
    // Stack page 0 is the list view and page 1 the report view; applyStyle picks between them by
    // these positions.
    m_folderViews = new QStackedWidget;
    m_folderViews->addWidget(m_folderView);
    m_folderViews->addWidget(m_folderReport);
    auto *split = new QSplitter;
    split->addWidget(m_folderTree);
    split->addWidget(m_folderViews);
    layout->addWidget(split);

    // How the folder's items are shown; only the icon view takes the size boxes.
    auto *looks = new QHBoxLayout;
    auto *style = new QComboBox;
    // Style index 0 is Icon, 1 List View, 2 Report and 3 Small Icons; applyStyle depends on this
    // order.
    style->addItems({QStringLiteral("Icon"), QStringLiteral("List View"), QStringLiteral("Report"),
                     QStringLiteral("Small Icons")});
    auto *sizes = new QComboBox;
    sizes->addItems({QStringLiteral("32x32"), QStringLiteral("48x48"), QStringLiteral("96x96"),
                     QStringLiteral("128x128")});
    // Index 1 is 48x48, matching the spin boxes' starting value of 48.
    sizes->setCurrentIndex(1);
    auto *width = new QSpinBox;
    auto *height = new QSpinBox;
    for (QSpinBox *box : {width, height}) {
        box->setRange(16, 256);
        box->setValue(48);
    }
    looks->addWidget(style);
    looks->addWidget(sizes);
    looks->addWidget(width);
    looks->addWidget(height);
    looks->addStretch();
    layout->addLayout(looks);
    // Example: choice 3 gives list mode, 16x16 icons, no wrapping, stack page 0 and no thumbnails;
    // choice 2 shows the report view; choice 0 uses the spin boxes' width and height and turns
    // size controls and thumbnails on.
    auto applyStyle = [this, style, sizes, width, height] {
        const int choice = style->currentIndex();
        const bool icon = choice == 0;
        for (QWidget *w : std::initializer_list<QWidget *>{sizes, width, height})
            w->setEnabled(icon);
        m_folderViews->setCurrentIndex(choice == 2 ? 1 : 0);
        m_folderView->setViewMode(icon ? QListView::IconMode : QListView::ListMode);
        m_folderView->setIconSize(icon          ? QSize(width->value(), height->value())
                                  : choice == 3 ? QSize(16, 16)
                                                : QSize(24, 24));
        m_folderView->setWrapping(icon);
        // Only the icon view shows pictures as thumbnails.
        m_thumbnails->setThumbnailSize(icon ? m_folderView->iconSize() : QSize());
    };
    // Style and both spin boxes re-apply the look, so a size change in icon view takes effect at
    // once.
    connect(style, &QComboBox::currentIndexChanged, this, applyStyle);
    connect(width, &QSpinBox::valueChanged, this, applyStyle);
    connect(height, &QSpinBox::valueChanged, this, applyStyle);
    // Picking "96x96" takes the text before 'x', 96, into both spin boxes; each changed box fires
    // applyStyle, so the look is re-applied once per box.
    connect(sizes, &QComboBox::currentIndexChanged, this, [sizes, width, height] {
        const int side = sizes->currentText().section(u'x', 0, 0).toInt();
        width->setValue(side);
        height->setValue(side);
    });
    // Called once by hand because no signal has fired yet; it also sets the initial thumbnail
    // size.
    applyStyle();

    connect(m_folderTree, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { setFolder(m_folderModel->filePath(index)); });
    // A mask such as "*.jpg;*.png" becomes two name filters; empty parts from a stray ';' are
    // skipped.
    connect(applyMask, &QPushButton::clicked, this, [this] {
        m_fileModel->setNameFilters(m_mask->text().split(u';', Qt::SkipEmptyParts));
    });
    // Turning folders off leaves only files; the mask's name filters stay in force either way.
    connect(m_showFolders, &QCheckBox::toggled, this, [this](bool on) {
        m_fileModel->setFilter((on ? QDir::AllDirs : QDir::Filters()) | QDir::Files |
                               QDir::NoDotAndDotDot);
    });
    // Only switches to the rename page and its Start tab and asks the user to load; loading itself
    // happens in loadData from the folder tree's current folder.
    connect(choose, &QPushButton::clicked, this, [this] {
        m_pages->setCurrentIndex(1);
        m_toolPages->setCurrentIndex(0);
        showAlert(QStringLiteral("Por favor clique no botão carregar dados para continuar"),
                  talWarning);
    });
    // Starts on the home folder; selecting it in the tree is what makes it loadData's default
    // folder.
    setFolder(QDir::homePath());
    return page;
}

// The tree's current index is what loadData later reads, so selecting the folder here is what
// "uses" it; the file model is re-rooted and both right-hand views are pointed at the new root.
void TfrmFileRenameA::setFolder(const QString &folder) {
    const QModelIndex index = m_folderModel->index(folder);
    m_folderTree->setCurrentIndex(index);
    m_folderTree->scrollTo(index);
    const QModelIndex root = m_fileModel->setRootPath(folder);
    m_folderView->setRootIndex(m_thumbnails->mapFromSource(root));
    m_folderReport->setRootIndex(root);
}

// Builds the rename page: tool tabs on top (0 Start, 1 Name properties, 2 New folder, 3 Search),
// the grid or group tree over the viewer, and process and stop buttons; other methods switch tabs
// by these indexes.
QWidget *TfrmFileRenameA::buildRenamePage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_toolPages = new QTabWidget;
    m_toolPages->addTab(buildStartPage(), QStringLiteral("Iniciar"));
    m_toolPages->addTab(buildNamePage(), QStringLiteral("Nome Propriedades"));
    m_toolPages->addTab(buildNewFolderPage(), QStringLiteral("Nova Pasta Global"));
    m_toolPages->addTab(buildSearchPage(), QStringLiteral("Procurar na grade"));
    layout->addWidget(m_toolPages);

    m_gridView = new QTableView;
    m_gridView->setModel(m_grid);
    // Sorting by header click is allowed while the sort arrow itself stays hidden.
    m_gridView->setSortingEnabled(true);
    m_gridView->setWordWrap(false);
    // Rows are one text line tall plus 6 pixels, since word wrap is off.
    m_gridView->verticalHeader()->setDefaultSectionSize(m_gridView->fontMetrics().height() + 6);
    m_gridView->horizontalHeader()->setSortIndicatorShown(false);
    m_gridView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_gridView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells, not whole rows, are selected; selectedRows picks the rows whose cell in one named
    // column is selected.
    m_gridView->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(m_gridView, &QWidget::customContextMenuRequested, this,
            &TfrmFileRenameA::showContextMenu);
    connect(m_gridView, &QTableView::clicked, this, &TfrmFileRenameA::onGridClicked);
    // Widths the user drags are stored in the grid model, so they survive a reset and carry over
    // to the group view.
    connect(m_gridView->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { m_grid->setColumnWidth(column, width); });
    // Re-applies stored widths with a 40-pixel floor; a stored width of 12 shows as 40.
    auto applyWidths = [this] {
        const QList<int> widths = m_grid->columnWidths();
        for (int c = 0; c < widths.size(); ++c)
            m_gridView->setColumnWidth(c, std::max(widths[c], 40));
    };
    connect(m_grid, &QAbstractItemModel::modelReset, this, applyWidths);
    applyWidths();
    // Grouped, the rows show as a tree under their group's text.
    m_groupModel = new TRenameGroupModel(m_grid, this);
    m_groupView = new QTreeView;
    m_groupView->setModel(m_groupModel);
    // A group's text spans the row, whatever the width of the first column.
    connect(m_groupModel, &QAbstractItemModel::modelReset, this, [this] {
        for (int g = 0; g < m_groupModel->rowCount(); ++g)
            m_groupView->setFirstColumnSpanned(g, QModelIndex(), true);
        m_groupView->expandAll();
    });
    m_groupView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_groupView->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_gridView->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking a grid header groups by that column, but only when the column is groupable
    // and no batch is running; right-clicking the group view's header ungroups.
    connect(m_gridView->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                const int column = m_gridView->horizontalHeader()->logicalIndexAt(pos);
                const QString header = m_grid->headers().value(column);
                if (!isProcessing() && TRenameGroupModel::groupable(header))
                    setGroupColumn(header);
            });
    connect(m_groupView->header(), &QWidget::customContextMenuRequested, this,
            [this] { setGroupColumn(QString()); });
    connect(m_groupView, &QWidget::customContextMenuRequested, this,
            &TfrmFileRenameA::showContextMenu);
    // A click on a group heading maps to a negative grid row and shows the "Grouped" page; a click
    // on a file row shows that file. Nothing happens while the viewer is turned off.
    connect(m_groupView, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        if (!m_useViewer->isChecked())
            return;
        const int row = m_groupModel->gridRow(index);
        if (row < 0)
            showViewerPage(QStringLiteral("Grouped"));
        else
            showFile(row);
    });
    // Page 0 is the flat grid and page 1 the group tree; setGroupColumn switches between them.
    m_gridViews = new QStackedWidget;
    m_gridViews->addWidget(m_gridView);
    m_gridViews->addWidget(m_groupView);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_gridViews);
    split->addWidget(buildViewer());
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto *bottom = new QHBoxLayout;
    // Stop starts disabled; process enables it only after a run has started, and runFinished
    // disables it again.
    m_processButton = new QPushButton(kProcessText);
    m_processButton->setObjectName(QStringLiteral("processButton"));
    m_stop = new QPushButton(QStringLiteral("Parar"));
    m_stop->setEnabled(false);
    connect(m_processButton, &QPushButton::clicked, this, &TfrmFileRenameA::process);
    connect(m_stop, &QPushButton::clicked, this, &TfrmFileRenameA::stopProcessing);
    bottom->addWidget(m_processButton, 1);
    bottom->addWidget(m_stop);
    layout->addLayout(bottom);
    return page;
}

// Builds the Start tab; its viewer toggle uses m_otherInfo, which buildViewer creates later in
// buildRenamePage, so it must not be fired before the whole page is built.
QWidget *TfrmFileRenameA::buildStartPage() {
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    auto *load = new QPushButton(QStringLiteral("Carregar dados"));
    m_subfolders = check(QStringLiteral("Carregar arquivos de subpastas"), false);
    m_useViewer = check(QStringLiteral("Usar visualizador de arquivos"), true);
    m_viewedPath = new QLineEdit;
    m_viewedPath->setReadOnly(true);
    auto *save = new QPushButton(QStringLiteral("Salvar"));
    auto *open = new QPushButton(QStringLiteral("Carregar"));
    auto *undo = new QPushButton(QStringLiteral("Desfazer último processamento"));
    auto *collapse = new QPushButton(QStringLiteral("Contrair Tudo"));
    auto *expand = new QPushButton(QStringLiteral("Expandir tudo"));
    connect(collapse, &QPushButton::clicked, this, [this] { m_groupView->collapseAll(); });
    connect(expand, &QPushButton::clicked, this, [this] { m_groupView->expandAll(); });
    m_status = new QLabel(QStringLiteral("Status"));
    // Plain text, so a folder name shown after a failed load appears as typed even when it
    // contains markup characters.
    m_status->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar;
    auto *note = new QLabel(QStringLiteral(
        "Ao definir o novo nome do arquivo não inclua a extensão, pois a mesma será retirada do "
        "nome antigo do arquivo. Obrigado!"));
    note->setWordWrap(true);
    layout->addWidget(load, 0, 0);
    layout->addWidget(m_subfolders, 0, 1);
    layout->addWidget(save, 0, 2);
    layout->addWidget(open, 0, 3);
    layout->addWidget(undo, 0, 4);
    layout->addWidget(collapse, 1, 5);
    layout->addWidget(expand, 2, 5);
    layout->addWidget(m_status, 1, 0, 1, 2);
    layout->addWidget(m_progress, 1, 2, 1, 3);
    layout->addWidget(m_useViewer, 2, 0, 1, 2);
    layout->addWidget(m_viewedPath, 2, 2, 1, 3);
    layout->addWidget(note, 3, 0, 1, 5);
    // On shows the "Other Files" page with a placeholder until a row is clicked; off shows the "No
    // use" page.
    connect(m_useViewer, &QCheckBox::toggled, this, [this](bool on) {
        showViewerPage(on ? QStringLiteral("Other Files") : QStringLiteral("No use"));
        if (on)
            m_otherInfo->setText(QStringLiteral("Usando visualizador..."));
    });
    connect(load, &QPushButton::clicked, this, &TfrmFileRenameA::loadData);
    connect(save, &QPushButton::clicked, this, &TfrmFileRenameA::saveWork);
    connect(open, &QPushButton::clicked, this, &TfrmFileRenameA::loadWork);
    connect(undo, &QPushButton::clicked, this, &TfrmFileRenameA::undoLast);
    return page;
}

// Builds the Name properties tab; its widgets are read only when options() runs, at update and
// process time.
QWidget *TfrmFileRenameA::buildNamePage() {
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    m_globalPrefix = new QLineEdit;
    m_globalSuffix = new QLineEdit;
    m_ignorePrefix = check(QStringLiteral("Ignorar prefixos individual"), false);
    m_ignoreSuffix = check(QStringLiteral("Ignorar sufixo individual"), false);
    m_useWhenEmpty = check(QStringLiteral("Usar quando Individual não informado"), true);
    m_addToPrefix = check(QStringLiteral("Adicionar ao prefixo individual"), true);
    m_addToSuffix = check(QStringLiteral("Adicionar ao sufixo individual"), true);
    m_separator = new QLineEdit(QStringLiteral("-"));
    // One character at most; options() uses it, or '-' when the box is left empty.
    m_separator->setMaxLength(1);
    m_separator->setMaximumWidth(40);
    m_useSeparator = check(QStringLiteral("Usar separador"), true);
    auto *update = new QPushButton(QStringLiteral("Atualizar"));
    m_nameStatus = new QLabel(QStringLiteral("Status"));
    layout->addWidget(new QLabel(QStringLiteral("Prefixo global")), 0, 0);
    layout->addWidget(m_globalPrefix, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Sufixo global")), 1, 0);
    layout->addWidget(m_globalSuffix, 1, 1);
    layout->addWidget(m_ignorePrefix, 0, 2);
    layout->addWidget(m_addToPrefix, 0, 3);
    layout->addWidget(m_ignoreSuffix, 1, 2);
    layout->addWidget(m_addToSuffix, 1, 3);
    layout->addWidget(m_useWhenEmpty, 2, 2, 1, 2);
    auto *sep = new QHBoxLayout;
    sep->addWidget(new QLabel(QStringLiteral("Separador")));
    sep->addWidget(m_separator);
    sep->addWidget(m_useSeparator);
    sep->addStretch();
    layout->addLayout(sep, 2, 0, 1, 2);
    auto *assign = new QHBoxLayout;
    m_assignName = assignChoices(this, assign);
    assign->addWidget(update);
    layout->addLayout(assign, 3, 0, 1, 4);
    layout->addWidget(m_nameStatus, 4, 0, 1, 4);
    // Each pair may have one of its two options on, or neither.
    auto exclusive = [this](QCheckBox *a, QCheckBox *b) {
        connect(a, &QCheckBox::toggled, this, [b](bool on) {
            if (on)
                b->setChecked(false);
        });
        connect(b, &QCheckBox::toggled, this, [a](bool on) {
            if (on)
                a->setChecked(false);
        });
    };
    exclusive(m_addToPrefix, m_ignorePrefix);
    exclusive(m_addToSuffix, m_ignoreSuffix);
    connect(update, &QPushButton::clicked, this, &TfrmFileRenameA::atualizar);
    return page;
}

// Builds the New folder tab: a folder is created under a chosen place, listed, and then assigned
// to grid rows by assignFolder, which needs m_newFolderCreated set and a listed folder chosen.
QWidget *TfrmFileRenameA::buildNewFolderPage() {
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    m_newFolderName = new QLineEdit;
    m_newFolderWhere = new QLineEdit;
    auto *where = new QPushButton(QStringLiteral("Onde Criar..."));
    auto *create = new QPushButton(QStringLiteral("Criar pasta"));
    m_ignoreExisting = check(QStringLiteral("Ignorar conteúdo anterior"), false);
    auto *assignButton = new QPushButton(QStringLiteral("Atribuir"));
    m_moveToNewFolder = check(
        QStringLiteral("Mover para nova pasta (deixe desmarcado para só copiar) esta operação "
                       "depende do campo Pasta Nova estar definido."),
        true);
    m_createdFolders = new QListWidget;
    m_folderStatus = new QLabel(QStringLiteral("Status..."));
    layout->addWidget(new QLabel(QStringLiteral("Nome da pasta")), 0, 0);
    layout->addWidget(m_newFolderName, 0, 1);
    layout->addWidget(where, 1, 0);
    layout->addWidget(m_newFolderWhere, 1, 1);
    layout->addWidget(create, 0, 2);
    layout->addWidget(m_createdFolders, 0, 3, 4, 1);
    auto *assign = new QHBoxLayout;
    m_assignFolder = assignChoices(this, assign);
    assign->addWidget(m_ignoreExisting);
    assign->addWidget(assignButton);
    layout->addLayout(assign, 2, 0, 1, 3);
    layout->addWidget(m_moveToNewFolder, 3, 0, 1, 3);
    layout->addWidget(m_folderStatus, 4, 0, 1, 4);
    // textEdited fires on user typing only, so changing the name means the new folder must be
    // created again before it can be assigned.
    connect(m_newFolderName, &QLineEdit::textEdited, this, [this] {
        m_newFolderCreated = false;
        m_folderStatus->setText(QStringLiteral("Status..."));
    });
    connect(where, &QPushButton::clicked, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Onde Criar..."));
        if (!folder.isEmpty())
            m_newFolderWhere->setText(folder);
    });
    connect(create, &QPushButton::clicked, this, &TfrmFileRenameA::createFolder);
    // Choosing an already listed folder counts as created; an empty current text, as after
    // clearing the list, does not.
    connect(m_createdFolders, &QListWidget::currentTextChanged, this,
            [this](const QString &text) { m_newFolderCreated = !text.isEmpty(); });
    connect(assignButton, &QPushButton::clicked, this, &TfrmFileRenameA::assignFolder);
    return page;
}

// Builds the Search tab: Find starts at row 0 going down; Next and Previous continue one row past
// the last hit in their direction, and do nothing while m_topRowSearch is -1 (no hit since the
// last load).
QWidget *TfrmFileRenameA::buildSearchPage() {
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    m_searchText = new QLineEdit;
    m_searchColumn = new QComboBox;
    // The searchable columns; the same header text also picks the cell that searchFrom selects.
    m_searchColumn->addItems(
        {kColOldFolder, kColNewFolder, kColOldName, kColNewName, kColPrefix, kColSuffix});
    m_searchColumn->setCurrentText(kColOldName);
    m_caseSensitive = check(QStringLiteral("Case sentitive"), false);
    auto *find = new QPushButton(QStringLiteral("Procurar"));
    auto *next = new QPushButton(QStringLiteral("Próxima"));
    auto *previous = new QPushButton(QStringLiteral("Anterior"));
    m_searchStatus = new QLabel(QStringLiteral("Procurar por texto"));
    layout->addWidget(new QLabel(QStringLiteral("O que buscar")), 0, 0);
    layout->addWidget(m_searchText, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Onde buscar")), 1, 0);
    layout->addWidget(m_searchColumn, 1, 1);
    layout->addWidget(m_caseSensitive, 2, 1);
    layout->addWidget(find, 0, 2);
    layout->addWidget(next, 1, 2);
    layout->addWidget(previous, 2, 2);
    layout->addWidget(m_searchStatus, 3, 0, 1, 3);
    connect(find, &QPushButton::clicked, this, [this] { searchFrom(0, 1); });
    connect(next, &QPushButton::clicked, this, [this] {
        if (m_topRowSearch >= 0)
            searchFrom(m_topRowSearch + 1, 1);
    });
    connect(previous, &QPushButton::clicked, this, [this] {
        if (m_topRowSearch >= 0)
            searchFrom(m_topRowSearch - 1, -1);
    });
    return page;
}

// Snapshot of the Name tab's settings for the grid and the plan; the assign mode comes from the
// Name tab's group, while the move-or-copy choice comes from the New folder tab.
TRenameOptions TfrmFileRenameA::options() const {
    TRenameOptions o;
    o.globalPrefix = m_globalPrefix->text();
    o.globalSuffix = m_globalSuffix->text();
    o.ignorePrefix = m_ignorePrefix->isChecked();
    o.ignoreSuffix = m_ignoreSuffix->isChecked();
    o.useWhenEmpty = m_useWhenEmpty->isChecked();
    o.addToPrefix = m_addToPrefix->isChecked();
    o.addToSuffix = m_addToSuffix->isChecked();
    o.separator = m_separator->text().isEmpty() ? QChar(u'-') : m_separator->text()[0];
    o.useSeparator = m_useSeparator->isChecked();
    o.assignTo = assignOf(m_assignName);
    o.moveToNewFolder = m_moveToNewFolder->isChecked();
    return o;
}

// Collects the rows whose cell in the named column is selected; cells in other columns are
// ignored, and a row counts once. Example: cells at rows 2 and 3 of one column and row 5 of
// "header"'s column give {5}.
QSet<int> TfrmFileRenameA::selectedRows(const QString &header) const {
    QSet<int> rows;
    const int column = m_grid->column(header);
    for (const QModelIndex &index : m_gridView->selectionModel()->selectedIndexes())
        if (index.column() == column)
            rows.insert(index.row());
    return rows;
}

// Loads the grid from the tree's current folder. Grouping and the search position are reset first,
// and unsaved edits are only dropped after the user says yes; on success the Name tab is shown, on
// failure the status names the folder.
void TfrmFileRenameA::loadData() {
    if (isProcessing())
        return;
    setGroupColumn(QString());
    m_topRowSearch = -1;
    if (m_grid->editModified() == emModified &&
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Edição em andamento... Abandonar?"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_status->setText(QStringLiteral("Processando. Aguarde por favor!"));
    const QString folder = m_folderModel->filePath(m_folderTree->currentIndex());
    // The path is passed as local 8-bit bytes, the form the grid stores folders and names in.
    if (!m_grid->load(QFile::encodeName(folder), m_mask->text(), m_subfolders->isChecked())) {
        m_status->setText(QStringLiteral("Não foi possível ler a pasta ") + folder);
        return;
    }
    m_status->setText(QStringLiteral("Finalizado"));
    m_progress->setValue(0);
    m_toolPages->setCurrentIndex(1);
}

// Computes new names over all rows, the rows selected in the New Name column, or empty ones, as
// the Name tab's assign mode says; the status only changes to done when the grid reports success.
void TfrmFileRenameA::atualizar() {
    if (isProcessing())
        return;
    setGroupColumn(QString());
    m_nameStatus->setText(QStringLiteral("Processando..."));
    if (m_grid->atualizar(options(), selectedRows(kColNewName)))
        m_nameStatus->setText(QStringLiteral("Terminado"));
}

// Shows the plan modally and returns true only when Apply is pressed; the model and view are owned
// by the stack-held dialog, so they are gone when this returns.
bool TfrmFileRenameA::confirmPlan(const TRenamePlan &plan) {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("planDialog"));
    dialog.setWindowTitle(QStringLiteral("Plano de renomeação"));
    auto *layout = new QVBoxLayout(&dialog);
    // The second number shown is plan.count(true), which the label names as refused.
    auto *counts = new QLabel(QStringLiteral("Operações: %1, recusadas: %2, sem mudança: %3")
                                  .arg(plan.acceptedCount())
                                  .arg(plan.count(true))
                                  .arg(plan.unchangedCount()));
    layout->addWidget(counts);
    auto *view = new QTableView;
    auto *model = new TPlanModel(plan, &dialog);
    view->setModel(model);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setColumnWidth(1, 300);
    view->setColumnWidth(2, 300);
    layout->addWidget(view);
    auto *buttons = new QDialogButtonBox;
    QPushButton *apply =
        buttons->addButton(QStringLiteral("Aplicar"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("apply"));
    // Apply stays disabled when no entry was accepted, so an all-refused plan can only be
    // cancelled.
    apply->setEnabled(plan.acceptedCount() > 0);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(900, 500);
    return dialog.exec() == QDialog::Accepted;
}

// Starts a batch. The grid must be updated, with edits to apply, and the plan must be confirmed,
// in that order; only after the run has started is the UI switched to its running state.
void TfrmFileRenameA::process() {
    if (isProcessing())
        return;
    setGroupColumn(QString());
    if (!m_grid->atualizado()) {
        showAlert(QStringLiteral("Por favor atualize o nome final antes de processar. Obrigado!"),
                  talWarning);
        return;
    }
    // With no edits marked there is nothing to apply, so it returns without a message.
    if (m_grid->editModified() == emNotModified)
        return;
    // The plan must stay alive while confirmPlan shows it, since TPlanModel keeps a reference to
    // it.
    const TRenamePlan plan = TRenamePlan::fromRows(m_grid->allRowData(), options());
    if (!confirmPlan(plan))
        return;
    QString error;
    // Each attempt takes a new journal path, and newRenameJournal may remove the oldest journals
    // beyond the kept ones; on failure nothing on disk was renamed and the error is shown.
    if (!m_run->start(plan, newRenameJournal(m_journalFolder), &error)) {
        showAlert(error, talWarning);
        return;
    }
    // The current tool tab is remembered and the Start tab, which holds the progress bar, is
    // shown; runFinished goes back to the remembered tab.
    m_rememberedToolPage = m_toolPages->currentIndex();
    m_toolPages->setCurrentIndex(0);
    m_status->setText(QStringLiteral("Processando... Aguarde!"));
    m_searchStatus->setText(QStringLiteral("Processando... Aguarde por favor!"));
    m_processButton->setEnabled(false);
    m_stop->setEnabled(true);
    m_gridView->setEnabled(false);
}

// Handles the run's end: the report read back from the journal decides which rows stay (refused,
// failed, not attempted), so done and unchanged rows leave the grid. Example: 10 rows with 7 done,
// 1 refused and 2 failed leave 3 rows and show a warning box.
void TfrmFileRenameA::runFinished() {
    const TRenameReport report = m_run->report();
    m_lastReport = report.text();
    m_grid->keepRows(rowsToKeep(report));
    // Global prefix and suffix are cleared so they are not added again on the rows that stay.
    m_globalPrefix->clear();
    m_globalSuffix->clear();
    m_status->setText(QStringLiteral("Terminado"));
    m_searchStatus->setText(QStringLiteral("Terminado"));
    m_progress->setValue(0);
    m_processButton->setEnabled(true);
    m_stop->setEnabled(false);
    m_gridView->setEnabled(true);
    m_toolPages->setCurrentIndex(m_rememberedToolPage);
    // The box is non-modal and deletes itself when closed, so processed() is emitted without
    // waiting for the user.
    auto *box = new QMessageBox(report.failed > 0 ? QMessageBox::Warning : QMessageBox::Information,
                                QStringLiteral("Renomeador de arquivos"), m_lastReport,
                                QMessageBox::Ok, this);
    // Plain text, since the report carries file paths and system error text.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    emit processed();
}

// Undoes the newest journal in the journal folder; with none, it behaves as if there were nothing
// to do. The grid is left as it is.
void TfrmFileRenameA::undoLast() {
    if (isProcessing())
        return;
    const QString journal = lastRenameJournal(m_journalFolder);
    QString error;
    const TUndoResult r =
        journal.isEmpty() ? TUndoResult{true, 0, {}, {}} : undoRenameJournal(journal, &error);
    // Failures come before steps left undecided, then any read error; only failures turn the alert
    // into a warning. Example: 5 reversed and one failure gives "Desfeitos: 5" and one "path:
    // reason" line.
    QString text = r.nothingToDo ? QStringLiteral("Nada para desfazer.")
                                 : QStringLiteral("Desfeitos: %1").arg(r.reversed);
    for (const QString &line : r.failures + r.left)
        text += u'\n' + line;
    if (!error.isEmpty())
        text += u'\n' + error;
    // With nothing to do the message stays in the status line and no alert appears.
    m_status->setText(r.nothingToDo ? text : QStringLiteral("Terminado"));
    if (!r.nothingToDo)
        showAlert(text, r.failures.isEmpty() ? talInformation : talWarning);
}

// Builds the grid's context menu for the row it acts on: in the group view the current item's grid
// row (negative on a heading), otherwise the smallest selected row or, with no selection, the row
// under the cursor. Example: selected cells in rows 7, 3 and 9 give row 3.
void TfrmFileRenameA::showContextMenu(const QPoint &pos) {
    const bool grouped = !m_groupModel->groupColumn().isEmpty();
    QAbstractItemView *view = grouped ? static_cast<QAbstractItemView *>(m_groupView) : m_gridView;
    int top = -1;
    if (grouped) {
        top = m_groupModel->gridRow(m_groupView->currentIndex());
    } else {
        for (const QModelIndex &i : m_gridView->selectionModel()->selectedIndexes())
            top = top < 0 ? i.row() : std::min(top, i.row());
        if (top < 0)
            top = m_gridView->indexAt(pos).row();
    }
    QMenu menu(this);
    QMenu *old = menu.addMenu(QStringLiteral("Pegar nome velho"));
    // Row-based actions do nothing when no row was found (top is -1); top is captured by value
    // because the menu runs after this point.
    old->addAction(QStringLiteral("Esta Linha"), this, [this, top] {
        if (top >= 0)
            m_grid->takeOldName(top);
    });
    old->addAction(QStringLiteral("Todos"), this, [this] {
        m_status->setText(QStringLiteral("Processando... Aguarde!"));
        m_grid->takeOldNameAll();
        m_status->setText(QStringLiteral("Terminado!"));
    });
    QMenu *pattern = menu.addMenu(QStringLiteral("Usar Padrão"));
    pattern->addAction(QStringLiteral("Adicionar Nome da pasta"), this, [this] {
        m_grid->addFolderNamePrefix();
        m_status->setText(QStringLiteral("Terminado!"));
    });
    // One toggle per command name; the grid model decides what toggling a command does to the row.
    for (const QString &command : {kCmdMoveOnly, kCmdCopyOnly, kCmdDelete})
        menu.addAction(command, this, [this, top, command] {
            if (top >= 0)
                m_grid->toggleCommand(top, command);
        });
    // Media files show on "Other Files" until the bar player can be embedded here.
    for (const QString &media :
         {QStringLiteral("Play"), QStringLiteral("Stop"), QStringLiteral("Pause")})
        menu.addAction(media)->setEnabled(false);
    // While a batch runs the whole menu is shown but disabled.
    menu.setEnabled(!isProcessing());
    // The position comes in viewport coordinates of whichever view was right-clicked, so it is
    // mapped through that view's viewport.
    menu.exec(view->viewport()->mapToGlobal(pos));
}

// Asks the grid for the next matching row from start in the direction of step (1 or -1). A hit
// becomes the base for Next and Previous and is selected at the top of the view; a miss leaves
// that base unchanged.
void TfrmFileRenameA::searchFrom(int start, int step) {
    const int row = m_grid->search(m_searchText->text(), m_searchColumn->currentText(),
                                   m_caseSensitive->isChecked(), start, step);
    if (row < 0) {
        m_searchStatus->setText(QStringLiteral("Não encontrado"));
        return;
    }
    m_topRowSearch = row;
    const QModelIndex index = m_grid->index(row, m_grid->column(m_searchColumn->currentText()));
    m_gridView->setCurrentIndex(index);
    m_gridView->scrollTo(index, QAbstractItemView::PositionAtTop);
    m_searchStatus->setText(QStringLiteral("Encontrado"));
}

// Saves the grid to a work file; a name typed without the extension gets it, so "lote" is saved as
// "lote.stgWork". Cancelling the dialog does nothing.
void TfrmFileRenameA::saveWork() {
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Salvar arquivo de trabalho"), QString(),
                                     QStringLiteral("Arquivos de trabalho (*.stgWork)"));
    if (file.isEmpty())
        return;
    QString error;
    const QString named = file.endsWith(QStringLiteral(".stgWork")) ? file : file + ".stgWork";
    if (!saveWorkFile(*m_grid, named, &error))
        showAlert(QStringLiteral("Não foi possível salvar %1: %2").arg(named, error), talWarning);
}

// Loads a work file into the grid; the modified and updated flags are restored to what they were
// before, whether the load succeeded or not, so loading never changes whether process will run.
void TfrmFileRenameA::loadWork() {
    if (isProcessing())
        return;
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo de trabalho"), QString(),
                                     QStringLiteral("Arquivo de trabalho (*.stgWork)"));
    if (file.isEmpty())
        return;
    QString error;
    const TEditModified modified = m_grid->editModified();
    const bool atualizado = m_grid->atualizado();
    if (!loadWorkFile(*m_grid, file, &error))
        showAlert(error, talWarning);
    m_grid->setEditModified(modified);
    m_grid->setAtualizado(atualizado);
}

// Creates where/name with mkpath, which also makes missing parents and succeeds when the folder
// already exists. Example: "/tmp/x/" and "fotos" clean to "/tmp/x/fotos".
void TfrmFileRenameA::createFolder() {
    m_folderStatus->setText(QStringLiteral("Criando..."));
    const QString name = m_newFolderName->text().trimmed();
    const QString where = m_newFolderWhere->text().trimmed();
    if (name.isEmpty() || where.isEmpty()) {
        m_folderStatus->setText(QStringLiteral("Falta informação para o procedimento."));
        return;
    }
    const QString path = QDir::cleanPath(where + u'/' + name);
    if (!QDir().mkpath(path)) {
        m_folderStatus->setText(QStringLiteral("Erro ao criar pasta"));
        return;
    }
    // The list holds each path once; selecting it sets m_newFolderCreated through
    // currentTextChanged as well as in the last line.
    const auto found = m_createdFolders->findItems(path, Qt::MatchExactly);
    if (found.isEmpty())
        m_createdFolders->addItem(path);
    // The second lookup always finds the path, since it was just added when missing.
    m_createdFolders->setCurrentItem(m_createdFolders->findItems(path, Qt::MatchExactly).first());
    m_folderStatus->setText(QStringLiteral("Pasta Criada"));
    m_newFolderCreated = true;
}

// Assigns the chosen listed folder to grid rows with the New folder tab's own assign mode and the
// rows selected in the New Folder column; the folder must still be a directory on disk.
void TfrmFileRenameA::assignFolder() {
    const QListWidgetItem *item = m_createdFolders->currentItem();
    if (!m_newFolderCreated || !item || !QFileInfo(item->text()).isDir()) {
        m_folderStatus->setText(QStringLiteral("Escolha uma pasta válida."));
        return;
    }
    setGroupColumn(QString());
    m_grid->assignFolder(QFile::encodeName(item->text()), assignOf(m_assignFolder),
                         selectedRows(kColNewFolder), m_ignoreExisting->isChecked());
}

// Any click shows the row's file in the viewer; only a click on a New Folder cell, while no batch
// runs, opens a folder dialog starting at the tree's current folder and writes the chosen path
// into that cell.
void TfrmFileRenameA::onGridClicked(const QModelIndex &index) {
    if (m_useViewer->isChecked())
        showFile(index.row());
    if (isProcessing() || index.column() != m_grid->column(kColNewFolder))
        return;
    QFileDialog dialog(this, QStringLiteral("Nova Pasta"),
                       m_folderModel->filePath(m_folderTree->currentIndex()));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Você pode criar uma"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_grid->setData(index, dialog.selectedFiles().first());
}

// Builds the viewer stack; each page is named by its object name, which showViewerPage and
// viewerPage use to find it. It starts on "Other Files", whose buttons do nothing until a file has
// been shown.
QWidget *TfrmFileRenameA::buildViewer() {
    m_viewer = new QStackedWidget;
    auto addPage = [this](QWidget *page, const QString &caption) {
        page->setObjectName(caption);
        m_viewer->addWidget(page);
    };
    m_textView = new QPlainTextEdit;
    m_textView->setReadOnly(true);
    // The highlighter is tied to the text view's document, and showFile sets its language for each
    // file.
    m_highlighter = new TCodeHighlighter(m_textView->document());
    addPage(m_textView, QStringLiteral("Text File"));
    m_imageView = new QLabel;
    m_imageView->setAlignment(Qt::AlignCenter);
    addPage(m_imageView, QStringLiteral("Image File"));

    auto *other = new QWidget;
    auto *otherLayout = new QHBoxLayout(other);
    m_otherIcon = new QLabel;
    m_otherInfo = new QLabel(QStringLiteral("Usando visualizador..."));
    m_otherInfo->setTextFormat(Qt::PlainText);
    m_otherInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QVBoxLayout;
    auto *properties = new QPushButton(QStringLiteral("Mostrar propriedades"));
    auto *open = new QPushButton(QStringLiteral("Abrir arquivo"));
    buttons->addWidget(properties);
    buttons->addWidget(open);
    buttons->addStretch();
    otherLayout->addWidget(m_otherIcon, 0, Qt::AlignTop);
    otherLayout->addWidget(m_otherInfo, 1);
    otherLayout->addLayout(buttons);
    addPage(other, QStringLiteral("Other Files"));
    connect(properties, &QPushButton::clicked, this, [this] {
        if (!m_fileName.isEmpty())
            showFileProperties(this, m_fileName);
    });
    connect(open, &QPushButton::clicked, this, [this] {
        if (!m_fileName.isEmpty())
            shellOpenItem(this, m_fileName, QString(), QString());
    });

    auto *grouped = new QLabel(QStringLiteral("Grade agrupada: clique em um arquivo"));
    grouped->setAlignment(Qt::AlignCenter);
    addPage(grouped, QStringLiteral("Grouped"));
    auto *noUse = new QLabel(QStringLiteral("Definido para não utilização do visualizador"));
    noUse->setAlignment(Qt::AlignCenter);
    addPage(noUse, QStringLiteral("No use"));
    showViewerPage(QStringLiteral("Other Files"));
    return m_viewer;
}

// Looks only at the stack's direct children, where its pages live; an unknown caption leaves the
// current page shown.
void TfrmFileRenameA::showViewerPage(const QString &caption) {
    if (QWidget *page = m_viewer->findChild<QWidget *>(caption, Qt::FindDirectChildrenOnly))
        m_viewer->setCurrentWidget(page);
}

// The current page's name, or empty when the stack has no page.
QString TfrmFileRenameA::viewerPage() const {
    return m_viewer->currentWidget() ? m_viewer->currentWidget()->objectName() : QString();
}

// Shows the file of a grid row from its old folder and old name; a row with no old name is skipped
// and leaves the viewer as it was. Pictures are checked first, then text files that are not audio
// or video, and all others get a summary page.
void TfrmFileRenameA::showFile(int row) {
    const QByteArray folder = m_grid->cell(row, kColOldFolder);
    const QByteArray name = m_grid->cell(row, kColOldName);
    if (name.isEmpty())
        return;
    m_fileName = QFile::decodeName(joinFolderName(folder, name));
    m_viewedPath->setText(m_fileName);
    if (isPictureFile(m_fileName)) {
        const QPixmap picture(m_fileName);
        // The picture is scaled only when wider than the viewer less an 8-pixel margin, and only
        // the width is compared. Example: 4000x3000 in an 800x600 viewer fits 792x592 and shows at
        // 789x592.
        const QSize room = m_viewer->size() - QSize(8, 8);
        m_imageView->setPixmap(
            picture.isNull() || picture.width() <= room.width()
                ? picture
                : picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        showViewerPage(QStringLiteral("Image File"));
        return;
    }
    if (isTextFile(m_fileName) && !isAudioFile(m_fileName) && !isVideoFile(m_fileName)) {
        // Its text only (an RTF too): a viewer, not an editor, so a large file shows its start.
        QFile file(m_fileName);
        // At most 1 << 20 bytes (1,048,576) are read; an unopenable file shows as empty text.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
        // Emptied first, so the text is coloured once, in its own language.
        m_textView->clear();
        m_highlighter->setLanguage(codeLanguageOf(m_fileName),
                                   m_textView->palette().color(QPalette::Base));
        m_textView->setPlainText(decodeText(bytes).text);
        showViewerPage(QStringLiteral("Text File"));
        return;
    }
    // The summary is version lines for an executable, otherwise name, type description, size in
    // short form and in bytes, and dates, one per line.
    const QFileInfo info(m_fileName);
    QStringList lines;
    if (isExeFile(m_fileName)) {
        lines = fileVersionList(m_fileName);
    } else {
        lines << info.fileName() << QMimeDatabase().mimeTypeForFile(info).comment()
              << viewerSizeText(info.size(), QLocale())
              << QLocale().toString(info.size()) + QStringLiteral(" bytes")
              << fileDatesText(m_fileName);
    }
    m_otherIcon->setPixmap(QFileIconProvider().icon(info).pixmap(48, 48));
    m_otherInfo->setText(lines.join(u'\n'));
    showViewerPage(QStringLiteral("Other Files"));
}

// Groups the rows by the given column header, or ungroups on an empty one; setting the same column
// again does nothing. When grouped, the grid's stored widths (40-pixel floor) are copied to the
// tree and all groups are opened.
void TfrmFileRenameA::setGroupColumn(const QString &header) {
    if (header == m_groupModel->groupColumn())
        return;
    m_groupModel->setGroupColumn(header);
    const bool grouped = !m_groupModel->groupColumn().isEmpty();
    m_gridViews->setCurrentIndex(grouped ? 1 : 0);
    if (grouped) {
        const QList<int> widths = m_grid->columnWidths();
        for (int c = 0; c < widths.size(); ++c)
            m_groupView->setColumnWidth(c, std::max(widths[c], 40));
        m_groupView->expandAll();
    }
}

// The current grouping column, empty while the flat grid shows.
QString TfrmFileRenameA::groupColumn() const {
    return m_groupModel->groupColumn();
}
