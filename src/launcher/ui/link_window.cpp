/*
 * Builds the mini explorer dialog: a folder browser, radio buttons for the kind of file, a list of
 * remembered folders and the save and close buttons. The ini document is read at construction and
 * again on each inicializar, and written whenever the dialog closes or a new folder joins the
 * list. Folder changes in the browser keep m_lastPath current, and OK hands caller, folder and
 * kind back through chosen. For the caller "App Config", OK stays off until a picture file is
 * selected. m_shown pairs focusEntered with focusLeft, one of each per show and close.
 */
#include "launcher/ui/link_window.h"

#include "core/alert.h"
#include "core/file_classes.h"
#include "core/settings_document.h"
#include "launcher/ui/folder_browser.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
// Every key is read and written in this section; kAppConfig is the caller name that turns the
// dialog into a picture chooser.
const QString kSection = QStringLiteral("Valores");
const QString kNone = QStringLiteral("None");
const QString kAppConfig = QStringLiteral("App Config");
} // namespace

TfrmLink::TfrmLink(const QString &dataFolder, QWidget *parent)
    : QDialog(parent), m_dataFolder(dataFolder), m_browser(new TFolderBrowser(QString(), this)),
      m_kind(new QButtonGroup(this)), m_folders(new QListWidget(this)),
      m_autoSave(new QCheckBox(QStringLiteral("Salvar pastas automaticamente"), this)),
      m_saveFolder(new QPushButton(QStringLiteral("Salvar pasta atual"), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancelar"), this)) {
    setWindowTitle(QStringLiteral("Links"));
    setObjectName(QStringLiteral("frmLink"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(820, 520);

    auto *kindBox = new QGroupBox(QStringLiteral("O que você procura"), this);
    auto *kindLayout = new QHBoxLayout(kindBox);
    const std::pair<QString, TSearchFTypeX> kinds[] = {
        {QStringLiteral("Qualquer arquivo"), sftxAny},
        {QStringLiteral("Audio"), sftxAudio},
        {QStringLiteral("Video"), sftxVideo},
        {QStringLiteral("Imagem"), sftxPicture}};
    for (const auto &[caption, type] : kinds) {
        auto *radio = new QRadioButton(caption, kindBox);
        // The button id is the enum value itself, so idClicked can cast it straight back and
        // setFileTypeX can find the button by type.
        m_kind->addButton(radio, type);
        kindLayout->addWidget(radio);
    }
    // setChecked does not emit idClicked, so this matches m_fileType's starting sftxAny by hand.
    m_kind->button(sftxAny)->setChecked(true);
    connect(m_kind, &QButtonGroup::idClicked, this,
            [this](int id) { m_fileType = static_cast<TSearchFTypeX>(id); });

    m_folders->setToolTip(QStringLiteral("As pastas mais acessadas ficarão salvas aqui"));
    m_folders->setMaximumHeight(90);
    connect(m_folders, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_browser->setFolder(item->text()); });
    // After each toggle of automatic saving, the manual button is enabled only while automatic
    // saving is off.
    m_saveFolder->setEnabled(false);
    connect(m_autoSave, &QCheckBox::toggled, m_saveFolder,
            [this](bool on) { m_saveFolder->setEnabled(!on); });
    connect(m_saveFolder, &QPushButton::clicked, this,
            [this] { registrarAtalho(m_browser->folder()); });
    connect(m_ok, &QPushButton::clicked, this, &TfrmLink::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every folder the browser moves to becomes m_lastPath, so writeSettings stores the folder
    // last shown.
    connect(m_browser, &TFolderBrowser::folderChanged, this,
            [this](const QString &folder) { m_lastPath = folder; });
    connect(m_browser, &TFolderBrowser::itemSelected, this, &TfrmLink::itemSelected);

    auto *bottom = new QHBoxLayout;
    auto *foldersColumn = new QVBoxLayout;
    foldersColumn->addWidget(new QLabel(QStringLiteral("Atalhos"), this));
    foldersColumn->addWidget(m_folders);
    bottom->addLayout(foldersColumn, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_autoSave);
    buttons->addWidget(m_saveFolder);
    buttons->addStretch();
    auto *okRow = new QHBoxLayout;
    okRow->addWidget(m_ok);
    okRow->addWidget(m_cancel);
    buttons->addLayout(okRow);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(kindBox);
    layout->addWidget(m_browser, 1);
    layout->addLayout(bottom);

    // Enter opens the list's row; no button of the dialog takes it over.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    // readSettings creates m_registro, so it must come before the AutoSave key is read; that key
    // defaults to true.
    readSettings();
    m_autoSave->setChecked(
        m_registro
            ->readKey(kSection, QStringLiteral("AutoSave"), kNone, QStringLiteral("True"), ktBool)
            .asBool());
    // The last folder is opened only when it still exists as a directory; otherwise the browser is
    // left as constructed.
    if (QFileInfo(m_lastPath).isDir())
        m_browser->setFolder(m_lastPath);
}

TfrmLink::~TfrmLink() = default;

void TfrmLink::readSettings() {
    // Each call replaces the manager, so the document is read afresh; LastPath falls back to the
    // user's documents folder and the folder list is rebuilt from the stored entries.
    m_registro =
        std::make_unique<TIniManager>(m_dataFolder, kMiniExplorerFile, QStringLiteral(".iniEx"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_lastPath =
        m_registro->readKey(kSection, QStringLiteral("LastPath"), kNone, documents, ktString)
            .asString();
    m_folders->clear();
    m_folders->addItems(m_registro->readMult(kSection, QStringLiteral("Folders"), kNone));
}

void TfrmLink::writeSettings() {
    // All three values are written, then save is called once.
    m_registro->writeKey(kSection, QStringLiteral("LastPath"), m_lastPath, ktString, kNone);
    m_registro->writeMult(kSection, QStringLiteral("Folders"), folders(), kNone);
    m_registro->writeKey(kSection, QStringLiteral("AutoSave"), m_autoSave->isChecked(), ktBool,
                         kNone);
    m_registro->save(QStringLiteral("My Voredudize"));
}

QStringList TfrmLink::folders() const {
    QStringList list;
    for (int i = 0; i < m_folders->count(); ++i)
        list << m_folders->item(i)->text();
    return list;
}

void TfrmLink::setFileTypeX(TSearchFTypeX type) {
    m_fileType = type;
    m_kind->button(type)->setChecked(true);
}

void TfrmLink::inicializar(const QString &path, const QString &caller, bool stayOnTop) {
    readSettings();
    // An empty path falls back to the folder just read back, so inicializar with "" reopens the
    // remembered folder.
    const QString target = path.isEmpty() ? m_lastPath : path;
    if (!target.isEmpty())
        m_browser->setFolder(target);
    // The flag is touched only when it differs, since setting a window flag hides a shown window.
    if (stayOnTop != bool(windowFlags() & Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    m_caller = caller;
    // Each opening starts without a chosen picture; OK is enabled for every caller but "App
    // Config".
    m_hasPic = false;
    const bool appConfig = caller == kAppConfig;
    m_ok->setEnabled(!appConfig);
    // The screen rest wants a picture: the kind that lets "OK" hand it over.
    if (appConfig)
        setFileTypeX(sftxPicture);
}

void TfrmLink::registrarAtalho(const QString &folder) {
    m_lastPath = folder;
    // m_lastPath changes even for an empty folder; only a non-empty folder not yet listed is
    // appended and written, so this path adds no duplicates.
    if (folder.isEmpty())
        return;
    if (!folders().contains(folder)) {
        m_folders->addItem(folder);
        writeSettings();
    }
}

void TfrmLink::itemSelected(const QString &fullPath, bool isFolder) {
    // Only "App Config" reacts, and only to a file with a name; folders and other callers are
    // ignored.
    if (m_caller != kAppConfig || isFolder || QFileInfo(fullPath).fileName().isEmpty())
        return;
    // A picture enables OK; any other file warns and clears m_hasPic but leaves OK as it was.
    if (isPictureFile(fullPath)) {
        m_hasPic = true;
        m_ok->setEnabled(true);
    } else {
        showAlert(QStringLiteral("Item inválido"), talWarning);
        m_hasPic = false;
    }
    m_lastPath = m_browser->folder();
}

void TfrmLink::message(const QString &text) {
    // With a hook set, no message box is shown.
    if (messageHook) {
        messageHook(text);
        return;
    }
    QMessageBox::information(this, windowTitle(), text);
}

void TfrmLink::ok() {
    // With "Qualquer arquivo" chosen, OK only shows a message: the dialog stays open and nothing
    // is emitted.
    if (m_fileType == sftxAny) {
        message(QStringLiteral("Esta opção não está disponível.\nEscolha Audio, video ou imagem "
                               "ou cancele o form. OObrigado!"));
        return;
    }
    m_lastPath = m_browser->folder();
    // With automatic saving on, the folder joins the list before chosen is emitted; accept then
    // goes through done, which writes the settings.
    if (m_autoSave->isChecked())
        registrarAtalho(m_lastPath);
    emit chosen(m_caller, m_lastPath, m_fileType);
    accept();
}

void TfrmLink::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The cleaned form of m_lastPath is compared, so a spelling that cleans to the browser's
    // folder does not set it again.
    if (QFileInfo(m_lastPath).isDir() && m_browser->folder() != QDir::cleanPath(m_lastPath))
        m_browser->setFolder(m_lastPath);
    // Showing again while already shown does not emit a second focusEntered.
    if (!m_shown) {
        m_shown = true;
        emit focusEntered();
    }
}

void TfrmLink::done(int result) {
    // A picture picked and then cancelled is no choice.
    if (result == QDialog::Rejected)
        m_hasPic = false;
    // Settings are written on every close, accepted or rejected.
    writeSettings();
    if (m_shown) {
        m_shown = false;
        emit focusLeft();
    }
    QDialog::done(result);
}
