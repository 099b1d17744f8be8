/*
 * Implements the playlist manager window and its name dialog. Each row of the left list carries a
 * playlist's full path and a flag marking the one playlist being created. Clicking a row reads
 * that file into m_open, or shows the in-memory m_plTemp for the flagged row, and the item view
 * and seven status labels are refilled from whichever list is selected. playListCreate refuses
 * while m_plTempOcupado is set, and a successful savePlayList clears that flag. Hooks, when set,
 * replace each modal dialog and the handoff to the player.
 */
#include "media/ui/playlist_view_window.h"

#include "core/file_search.h"
#include "core/util_text.h"
#include "media/playlist_entries.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Row data roles: the playlist's full path, and whether the row is the playlist being created
// rather than a file from the folder.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kTempRole = Qt::UserRole + 2;
const char kFilter[] = "Play list wpl (*.wpl);;Play list m3u (*.m3u);;Play list pls (*.pls)";

// Text for the type status label. rmp is named here although the name dialog cannot create it, and
// any other type gives an empty label.
QString typeText(TKPLUFileTypes type) {
    switch (type) {
    case ftm3u:
        return QStringLiteral("Arquivo m3u");
    case ftwpl:
        return QStringLiteral("Arquivo wpl");
    case ftpls:
        return QStringLiteral("Arquivo pls");
    case ftrmp:
        return QStringLiteral("Arquivo rmp");
    default:
        return QString();
    }
}

} // namespace

// The name is trimmed before both checks. Path separators and the dot names are refused so the
// file stays inside folder. The file folder/name+ext must then not exist; for example, " mix "
// with ".wpl" checks folder/mix.wpl. An empty return means the name is usable.
QString playListNameError(const QString &folder, const QString &name, const QString &ext) {
    const QString trimmed = name.trimmed();
    if (trimmed.contains(u'/') || trimmed.contains(u'\\') || trimmed == u"." || trimmed == u"..")
        return QStringLiteral("Nome inválido para a play list.");
    if (QFileInfo::exists(QDir(folder).filePath(trimmed + ext)))
        return QStringLiteral("Já existe uma play list com esse nome.");
    return QString();
}

TfrmPLName::TfrmPLName(const QString &folder, QWidget *parent) : QDialog(parent), m_folder(folder) {
    setObjectName(QStringLiteral("frmPLName"));
    setWindowTitle(QStringLiteral("Play List Name"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nome para a nova Play List"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_name->setPlaceholderText(QStringLiteral("Digite o nome da nova playlist"));
    // Lets eventFilter report focus changes on the name field through textEntryFocus.
    m_name->installEventFilter(this);
    layout->addWidget(m_name);
    layout->addWidget(
        new QLabel(QStringLiteral("Tipo do arquivo que você quer criar (padrão .wpl)"), this));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cbbType"));
    // The item order must match the exts table in extension().
    m_type->addItems({"Arquivo .wpl", "Arquivo .m3u", "Arquivo .pls"});
    layout->addWidget(m_type);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblError"));
    m_error->setStyleSheet(QStringLiteral("color:#c03030;"));
    m_error->hide();
    layout->addWidget(m_error);
    auto *buttons = new QHBoxLayout;
    m_cancelButton = new QPushButton(QStringLiteral("Cancelar"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    // m_cancel is set as well as calling reject(), so callers can test cancel() whatever exec()
    // returned.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_cancel = true;
        reject();
    });
    connect(m_ok, &QPushButton::clicked, this, &TfrmPLName::confirm);
}

QString TfrmPLName::extension() const {
    // Index -1 (no item) or any index outside 0..2 falls back to .wpl; for example, index 1 gives
    // ".m3u".
    static const char *exts[3] = {".wpl", ".m3u", ".pls"};
    const int i = m_type->currentIndex();
    return QString::fromLatin1(i >= 0 && i < 3 ? exts[i] : exts[0]);
}

QString TfrmPLName::name() const {
    return m_name->text().trimmed();
}

void TfrmPLName::confirm() {
    // An empty or blank name closes the dialog as a cancel instead of showing an error.
    if (name().isEmpty()) {
        m_cancel = true;
        reject();
        return;
    }
    const QString error = playListNameError(m_folder, name(), extension());
    // A refused name keeps the dialog open with the reason shown in red, so the user can edit the
    // name and press OK again.
    if (!error.isEmpty()) {
        m_error->setText(error);
        m_error->show();
        return;
    }
    m_cancel = false;
    accept();
}

bool TfrmPLName::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_name && event->type() == QEvent::FocusIn)
        emit textEntryFocus(true);
    else if (watched == m_name && event->type() == QEvent::FocusOut)
        emit textEntryFocus(false);
    // Focus events are only observed here and are then passed on to QDialog's own filter.
    return QDialog::eventFilter(watched, event);
}

TfrmPlayListView::TfrmPlayListView(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmPlayListView"));
    setWindowTitle(QStringLiteral("Play List Manager"));
    resize(720, 440);
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(QStringLiteral("Arquivo"));
    // A modified playlist under creation is offered for saving first. If it is unmodified
    // afterwards, the busy flag is cleared so playListCreate replaces it. A modified playlist that
    // was not saved keeps the flag, and playListCreate then refuses with a message.
    file->addAction(QStringLiteral("Nova Playlist"), this, [this] {
        if (m_plTemp && m_plTemp->state().contains(plsModified) && askSaveHook && askSaveHook())
            saveTemp(*m_plTemp);
        if (m_plTemp && m_plTempOcupado && !m_plTemp->state().contains(plsModified)) {
            // An untouched new playlist gives way to the next one.
            m_plTempOcupado = false;
        }
        playListCreate();
    });
    // Added disabled, with no handler connected.
    file->addAction(QStringLiteral("Editar play list ativa"))->setEnabled(false);
    file->addAction(QStringLiteral("Carregar PlayList"), this, [this] {
        // openFilesHook, when set, replaces the file dialog; an empty selection adds nothing.
        loadPlayListFiles(
            openFilesHook ? openFilesHook()
                          : QFileDialog::getOpenFileNames(this, QStringLiteral("Abrir Play List"),
                                                          m_folder, QString::fromLatin1(kFilter)));
    });
    file->addAction(QStringLiteral("Salvar PlayList"), this, &TfrmPlayListView::savePlayList);
    file->addAction(QStringLiteral("Salvar como..."), this, [this] {
        const QString chosen =
            saveFileHook ? saveFileHook()
                         : QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como..."),
                                                        m_folder, QString::fromLatin1(kFilter));
        // A cancelled save dialog returns an empty name, and nothing is written.
        if (!chosen.isEmpty())
            saveAs(chosen);
    });
    file->addAction(QStringLiteral("Sair"), this, &QWidget::close);
    layout->setMenuBar(menu);

    auto *split = new QSplitter(this);
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Play Lists encontradas"), left), 1);
    auto *refresh = new QPushButton(QStringLiteral("Atualizar"), left);
    header->addWidget(refresh);
    leftLayout->addLayout(header);
    m_playLists = new QListWidget(left);
    m_playLists->setObjectName(QStringLiteral("lstPlayLists"));
    leftLayout->addWidget(m_playLists, 1);
    m_items = new QListView(split);
    m_items->setObjectName(QStringLiteral("lstItems"));
    m_items->setUniformItemSizes(true);
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_items->installEventFilter(this);
    m_itemModel = new TPlayListItemsModel(this);
    m_items->setModel(m_itemModel);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    auto *choose = new QPushButton(QStringLiteral("Escolher e carregar"), this);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(choose);
    layout->addLayout(buttons);
    auto *status = new QHBoxLayout;
    // Seven status panels, filled by showStatus in this order: exists, modified, type, item count,
    // generator, audio or video, creating. Panel 4 takes the spare width.
    for (int i = 0; i < 7; ++i) {
        m_status[i] = new QLabel(this);
        m_status[i]->setObjectName(QStringLiteral("pnlStatus%1").arg(i));
        status->addWidget(m_status[i], i == 4 ? 1 : 0);
    }
    layout->addLayout(status);

    connect(refresh, &QPushButton::clicked, this, [this] { reloadPlayLists(m_folder); });
    // Any change of the current row, including setCurrentRow in playListCreate, loads that
    // playlist's items.
    connect(m_playLists, &QListWidget::currentRowChanged, this, &TfrmPlayListView::selectPlayList);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_cancel = true;
        close();
    });
    connect(choose, &QPushButton::clicked, this, &TfrmPlayListView::chooseAndLoad);
}

TfrmPlayListView::~TfrmPlayListView() = default;

// m_folder is updated on every call, but listing happens only while the list is empty;
// reloadPlayLists clears the list first to force a new listing.
void TfrmPlayListView::inicializar(const QString &path) {
    m_folder = path;
    if (m_playLists->count() > 0)
        return;
    // The four playlist extensions only: a picture or a hidden file is no playlist.
    QStringList files;
    for (const char *mask : {"*.m3u", "*.pls", "*.rmp", "*.wpl"})
        listFilesByMask(path, files, QString::fromLatin1(mask), false);
    // Sorting after all four masks puts the different types into one case-insensitive order.
    files.sort(Qt::CaseInsensitive);
    for (const QString &file : files)
        addPlayListRow(file, false);
}

void TfrmPlayListView::reloadPlayLists(const QString &path) {
    // The item view is emptied as well, since no row stays selected.
    m_playLists->clear();
    m_itemModel->setPaths({});
    inicializar(path);
    if (playListsChanged)
        playListsChanged();
}

void TfrmPlayListView::addPlayListRow(const QString &file, bool temp) {
    TKPLPlayLists descriptor;
    descriptor.setFullFileName(file);
    // The row's text is the descriptor's name for the file; the full path is kept in kPathRole and
    // in the tooltip.
    auto *row = new QListWidgetItem(descriptor.name(), m_playLists);
    row->setData(kPathRole, file);
    row->setData(kTempRole, temp);
    row->setToolTip(file);
}

QStringList TfrmPlayListView::playListFiles() const {
    QStringList out;
    for (int i = 0; i < m_playLists->count(); ++i)
        out.append(m_playLists->item(i)->data(kPathRole).toString());
    return out;
}

QStringList TfrmPlayListView::itemPaths() const {
    return m_itemModel->paths();
}

QString TfrmPlayListView::statusText(int panel) const {
    return m_status[panel]->text();
}

bool TfrmPlayListView::selectedIsTemp() const {
    const QListWidgetItem *row = m_playLists->currentItem();
    return row && row->data(kTempRole).toBool();
}

TKPLUManager *TfrmPlayListView::selectedList() const {
    if (!m_playLists->currentItem())
        return nullptr;
    // A temp row selects the in-memory m_plTemp; any other row selects m_open, the file last read
    // by selectPlayList.
    return selectedIsTemp() ? m_plTemp.get() : m_open.get();
}

void TfrmPlayListView::showItems(const TKPLUManager &list) {
    m_itemModel->setPaths(list.temp());
}

// creating fills only panel 6, and the other panels come from list. Panel 0 checks the file on
// disk each time, so a playlist being created shows Não existe until it is saved.
void TfrmPlayListView::showStatus(const TKPLUManager &list, const QString &creating) {
    const bool exists = QFileInfo::exists(list.fullFileName());
    m_status[0]->setText(exists ? QStringLiteral("Existe") : QStringLiteral("Não existe"));
    m_status[1]->setText(list.state().contains(plsModified) ? QStringLiteral("Modificado")
                                                            : QStringLiteral("Não modificado"));
    m_status[2]->setText(typeText(list.fileType()));
    m_status[3]->setText(QString::number(list.temp().size()));
    m_status[4]->setText(list.generator());
    m_status[5]->setText(list.playListFor() == plfAudio   ? QStringLiteral("Audio")
                         : list.playListFor() == plfVideo ? QStringLiteral("Video")
                                                          : QStringLiteral("Desconhecido"));
    m_status[6]->setText(creating);
}

void TfrmPlayListView::selectPlayList(int row) {
    // Cleared first so that a row of -1, sent when the list is emptied, leaves the item view
    // empty.
    m_itemModel->setPaths({});
    const QListWidgetItem *item = m_playLists->item(row);
    if (!item)
        return;
    const QString file = item->data(kPathRole).toString();
    // The playlist being created is not read from disk, because its file may not exist yet; its
    // in-memory items are shown instead.
    if (item->data(kTempRole).toBool()) {
        if (m_plTemp) {
            showItems(*m_plTemp);
            showStatus(*m_plTemp, m_plTempOcupado ? QStringLiteral("Criando") : QString());
        }
        return;
    }
    // Each click rereads the file into a fresh m_open, dropping the previous one along with any
    // unsaved edits to it. A read error is reported, but whatever was read is still shown.
    m_open = std::make_unique<TKPLUManager>(file);
    if (!m_open->readError().isEmpty())
        QMessageBox::warning(this, QString(), QStringLiteral("Erro: ") + m_open->readError());
    showItems(*m_open);
    showStatus(*m_open, QString());
}

void TfrmPlayListView::playListCreate() {
    if (m_plTempOcupado) {
        QMessageBox::information(
            this, QString(),
            QStringLiteral("Já existe uma lista sendo criada... salve antes de criar outra. "
                           "Obrigado!"));
        return;
    }
    // Holds the chosen name and extension; it stays empty when the hook returns nullopt or the
    // dialog is cancelled.
    std::optional<std::pair<QString, QString>> chosen;
    if (askNameHook) {
        chosen = askNameHook();
    } else {
        TfrmPLName dialog(m_folder, this);
        // The dialog's focus changes are passed on through this window's own textEntryFocus.
        connect(&dialog, &TfrmPLName::textEntryFocus, this, &TfrmPlayListView::textEntryFocus);
        if (dialog.exec() == QDialog::Accepted && !dialog.cancel())
            chosen = std::pair{dialog.name(), dialog.extension()};
    }
    if (!chosen) {
        // Cancelled: nothing the user had open is touched.
        if (m_plTemp)
            showStatus(*m_plTemp, QStringLiteral("Vazio"));
        m_plTempOcupado = false;
        return;
    }
    const auto &[name, ext] = *chosen;
    // Rechecked here because the hook bypasses the dialog's checks; a refused name returns
    // silently with nothing changed.
    if (!playListNameError(m_folder, name, ext).isEmpty())
        return;
    if (m_plTemp && m_plTemp->state().contains(plsModified) && askSaveHook && askSaveHook())
        saveTemp(*m_plTemp);
    // A previous row of a playlist being created goes with it.
    for (int i = m_playLists->count() - 1; i >= 0; --i)
        if (m_playLists->item(i)->data(kTempRole).toBool())
            delete m_playLists->takeItem(i);
    // The file path is built from the folder, name and extension; nothing is written until Salvar
    // PlayList.
    const QString path = QDir(m_folder).filePath(name + ext);
    m_plTemp = std::make_unique<TKPLUManager>(path);
    // Items queued by showCreating are moved in and m_listTemp is left empty, so they are added to
    // this playlist only.
    for (const QString &item : std::exchange(m_listTemp, {}))
        m_plTemp->itemAdd(item);
    m_plTempOcupado = true;
    addPlayListRow(path, true);
    // Selecting the new last row fires selectPlayList for it, and the status is then set again
    // with Criando.
    m_playLists->setCurrentRow(m_playLists->count() - 1);
    showItems(*m_plTemp);
    showStatus(*m_plTemp, QStringLiteral("Criando"));
}

void TfrmPlayListView::showCreating(const QStringList &paths) {
    show();
    raise();
    // Queued before playListCreate, which consumes the list. If creation is refused, fails the
    // name check or is cancelled, the paths stay queued for the next creation.
    m_listTemp = paths;
    playListCreate();
}

void TfrmPlayListView::addItems(const QStringList &paths) {
    // Without a selected playlist row, the added paths are ignored.
    TKPLUManager *list = selectedList();
    if (!list)
        return;
    const QStringList present = itemPaths();
    QStringList added;
    // Duplicates are checked against the rows shown and against the paths added in this call; for
    // example, paths a, b, a with b already present add only a.
    for (const QString &path : paths) {
        // A duplicate adds no row.
        if (present.contains(path) || added.contains(path))
            continue;
        list->itemAdd(path);
        added.append(path);
    }
    showItems(*list);
    showStatus(*list, selectedIsTemp() && m_plTempOcupado ? QStringLiteral("Criando") : QString());
}

void TfrmPlayListView::deleteSelectedItem() {
    TKPLUManager *list = selectedList();
    const QModelIndex index = m_items->currentIndex();
    if (!list || !index.isValid())
        return;
    // value() yields an empty path for an out-of-range row instead of failing.
    const QString path = m_itemModel->paths().value(index.row());
    list->itemDel(path);
    m_itemModel->removeRow(index.row());
    // The rows' full paths, never their shortened texts.
    list->setTemp(itemPaths());
    // Marked modified explicitly once the list's items have been replaced with the model's
    // remaining full paths.
    list->stateInclude(plsModified);
    showStatus(*list, selectedIsTemp() && m_plTempOcupado ? QStringLiteral("Criando") : QString());
}

void TfrmPlayListView::saveTemp(TKPLUManager &list) {
    // A list flagged plsFullWithFile is written through saveAs in its own file type, and any other
    // list goes through save(). A failure only shows a warning.
    const TPlayListSaveResult result =
        list.state().contains(plsFullWithFile) ? list.saveAs(list.fileType()) : list.save();
    if (!result.written())
        QMessageBox::warning(this, QString(), result.message());
}

bool TfrmPlayListView::savePlayList() {
    bool ok = true;
    // The open playlist is saved first; if that fails, the failure is reported but the playlist
    // being created is still saved.
    if (m_open) {
        const TPlayListSaveResult result = m_open->save();
        if (!result.written()) {
            QMessageBox::warning(this, QString(), result.message());
            ok = false;
        }
    }
    if (m_plTempOcupado && m_plTemp) {
        const TPlayListSaveResult result = m_plTemp->save();
        if (!result.written()) {
            QMessageBox::warning(this, QString(), result.message());
            // Returns at once, keeping m_plTemp and its busy flag, so the user can retry.
            return false;
        }
        const QString file = m_plTemp->fullFileName();
        // Once the file is written, the creating state ends: the manager is dropped and the row
        // loses its temp flag. A later click then reads the playlist from its file like any other
        // folder playlist.
        m_plTempOcupado = false;
        m_plTemp.reset();
        // The new playlist is one of the folder's now.
        for (int i = 0; i < m_playLists->count(); ++i)
            if (m_playLists->item(i)->data(kTempRole).toBool())
                m_playLists->item(i)->setData(kTempRole, false);
        m_status[6]->clear();
        if (playListsChanged)
            playListsChanged();
        Q_UNUSED(file);
    }
    return ok;
}

bool TfrmPlayListView::saveAs(const QString &file) {
    // Works on whichever list is selected, either the one being created or the opened one.
    TKPLUManager *list = selectedList();
    if (!list)
        return false;
    // The chosen file in the chosen format, modified or not.
    const TPlayListSaveResult result = list->saveTo(file);
    if (!result.written()) {
        QMessageBox::warning(this, QString(), result.message());
        return false;
    }
    // A row is added only for a file saved directly in the playlist folder. Appending a slash to
    // m_folder makes absolutePath return the folder itself; for example, folder /m and file
    // /m/x.m3u both give /m.
    if (QFileInfo(file).absolutePath() == QFileInfo(m_folder + u'/').absolutePath() &&
        !playListFiles().contains(file)) {
        addPlayListRow(file, false);
        if (playListsChanged)
            playListsChanged();
    }
    return true;
}

void TfrmPlayListView::loadPlayListFiles(const QStringList &files) {
    // Files of unknown type and paths already listed are skipped. playListFiles() is reread on
    // each pass, so a path repeated in files adds only one row.
    for (const QString &file : files)
        if (playListTypeOf(file) != ftDesconhecido && !playListFiles().contains(file))
            addPlayListRow(file, false);
}

void TfrmPlayListView::chooseAndLoad() {
    // Without a selection, the window closes as a cancel.
    if (!m_playLists->currentItem()) {
        m_cancel = true;
        close();
        return;
    }
    m_cancel = false;
    // Only a file-backed playlist is handed over. Choosing the one being created just closes the
    // window, which still counts as not cancelled.
    if (!selectedIsTemp() && m_open && loadIntoPlayerHook)
        loadIntoPlayerHook(m_open->temp());
    close();
}

void TfrmPlayListView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Reports focus as taken for as long as the window is visible, whatever widget actually holds
    // it.
    emit textEntryFocus(true);
}

void TfrmPlayListView::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    emit textEntryFocus(false);
}

void TfrmPlayListView::dragEnterEvent(QDragEnterEvent *event) {
    // Drops are offered only when a playlist row is selected, since addItems needs a target list.
    if (event->mimeData()->hasUrls() && m_playLists->currentItem())
        event->acceptProposedAction();
}

void TfrmPlayListView::dropEvent(QDropEvent *event) {
    QStringList paths;
    // Non-local URLs are skipped without notice.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    addItems(paths);
    event->acceptProposedAction();
}

bool TfrmPlayListView::eventFilter(QObject *watched, QEvent *event) {
    // Delete on the item view removes the current item, and the key is consumed so the view does
    // not also handle it.
    if (watched == m_items && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteSelectedItem();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
