#include "shell/system_info_page.h"

#include "core/app_folders.h"
#include "widgets/shell_open.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString AskOpenGL() {
    QOpenGLContext context;
    if (!context.create()) return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
    const auto *version =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_VERSION));
    const QString text = version ? QString::fromLatin1(version) : QString();
    context.doneCurrent();
    return text;
}

QLabel *ValueLabel(const QString &aName, QWidget *aParent) {
    auto *label = new QLabel(aParent);
    label->setObjectName(aName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // One line each: a wrapped label in a form gets the height of one line and loses the rest.
    return label;
}

QGroupBox *Group(const QString &aTitle, QWidget *aParent, QFormLayout *&aForm) {
    auto *box = new QGroupBox(aTitle, aParent);
    aForm = new QFormLayout(box);
    aForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    aForm->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    aForm->setRowWrapPolicy(QFormLayout::DontWrapRows);
    aForm->setHorizontalSpacing(12);
    return box;
}

} // namespace

QString ProbeOpenGLVersion() {
    // The version cannot change while the program runs; a context costs a good part of a second.
    static const QString version = AskOpenGL();
    return version;
}

TSystemInfoPage::TSystemInfoPage(std::unique_ptr<ISystemInfoSource> aSource, QWidget *aParent)
    : QWidget(aParent), FSource(std::move(aSource)) {
    if (!FSource) FSource = MakeSystemInfoSource(&ProbeOpenGLVersion);
    setObjectName(QStringLiteral("cxtbshtNavInfo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    cxPgcPCInfo = new QTabWidget(this);
    cxPgcPCInfo->setObjectName(QStringLiteral("cxPgcPCInfo"));
    layout->addWidget(cxPgcPCInfo);

    // "Seu computador": the facts in four groups, scrolled when the page is small.
    auto *scroll = new QScrollArea(cxPgcPCInfo);
    scroll->setObjectName(QStringLiteral("cxtbshtPCBasic"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *basic = new QWidget(scroll);
    auto *grid = new QGridLayout(basic);
    grid->setSpacing(10);

    QFormLayout *form = nullptr;
    QGroupBox *cpuBox = Group(QStringLiteral("Processador"), basic, form);
    lblPCType = ValueLabel(QStringLiteral("lblPCType"), cpuBox);
    lblPCName = ValueLabel(QStringLiteral("lblPCName"), cpuBox);
    lblManufacturer = ValueLabel(QStringLiteral("lblManufacturer"), cpuBox);
    lbl32or64 = ValueLabel(QStringLiteral("lbl32or64"), cpuBox);
    lblFrequencia = ValueLabel(QStringLiteral("lblFrequencia"), cpuBox);
    lblVendorString = ValueLabel(QStringLiteral("lblVendorString"), cpuBox);
    form->addRow(QStringLiteral("Tipo:"), lblPCType);
    form->addRow(QStringLiteral("Nome:"), lblPCName);
    form->addRow(QStringLiteral("Fabricante:"), lblManufacturer);
    form->addRow(QStringLiteral("Arquitetura:"), lbl32or64);
    form->addRow(QStringLiteral("Frequência (MHz):"), lblFrequencia);
    form->addRow(QStringLiteral("Identificação:"), lblVendorString);

    QGroupBox *idBox = Group(QStringLiteral("Identificação"), basic, form);
    lblIDUser = ValueLabel(QStringLiteral("lblIDUser"), idBox);
    lblIDWorkG = ValueLabel(QStringLiteral("lblIDWorkG"), idBox);
    lblIDOwner = ValueLabel(QStringLiteral("lblIDOwner"), idBox);
    lblIDDomain = ValueLabel(QStringLiteral("lblIDDomain"), idBox);
    lblIDComment = ValueLabel(QStringLiteral("lblIDComment"), idBox);
    lblIDCompany = ValueLabel(QStringLiteral("lblIDCompany"), idBox);
    lblTimeRun = ValueLabel(QStringLiteral("lblTimeRun"), idBox);
    form->addRow(QStringLiteral("Usuário:"), lblIDUser);
    form->addRow(QStringLiteral("Grupo de trabalho:"), lblIDWorkG);
    form->addRow(QStringLiteral("Proprietário:"), lblIDOwner);
    form->addRow(QStringLiteral("Computador:"), lblIDDomain);
    form->addRow(QStringLiteral("Comentário:"), lblIDComment);
    form->addRow(QStringLiteral("Empresa:"), lblIDCompany);
    // The fixed text sits above its value: it is too long for the caption column.
    auto *timeCaption =
        new QLabel(QStringLiteral("Tempo de execução da sessão atual do windows"), idBox);
    timeCaption->setWordWrap(true);
    form->addRow(timeCaption);
    form->addRow(QString(), lblTimeRun);

    QGroupBox *versionBox = Group(QStringLiteral("Versões"), basic, form);
    lblBDE = ValueLabel(QStringLiteral("lblBDE"), versionBox);
    lblADO = ValueLabel(QStringLiteral("lblADO"), versionBox);
    lblDirectX = ValueLabel(QStringLiteral("lblDirectX"), versionBox);
    lblInternetExplorer = ValueLabel(QStringLiteral("lblInternetExplorer"), versionBox);
    lblOpenGL = ValueLabel(QStringLiteral("lblOpenGL"), versionBox);
    for (QLabel *label : {lblBDE, lblADO, lblDirectX, lblInternetExplorer, lblOpenGL})
        form->addRow(label);

    QGroupBox *osBox = Group(QStringLiteral("Sistema operacional"), basic, form);
    lblWinName = ValueLabel(QStringLiteral("lblWinName"), osBox);
    lblWinType = ValueLabel(QStringLiteral("lblWinType"), osBox);
    form->addRow(QStringLiteral("Nome:"), lblWinName);
    form->addRow(QStringLiteral("Tipo:"), lblWinType);

    grid->addWidget(cpuBox, 0, 0);
    grid->addWidget(idBox, 0, 1, 2, 1);
    grid->addWidget(osBox, 1, 0);
    grid->addWidget(versionBox, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    scroll->setWidget(basic);
    cxPgcPCInfo->addTab(scroll, QStringLiteral("Seu computador"));

    // "Pastas do sistema".
    auto *folders = new QWidget(cxPgcPCInfo);
    folders->setObjectName(QStringLiteral("cxtbshtPastas"));
    auto *foldersLayout = new QVBoxLayout(folders);
    lstSysFolders = new QListWidget(folders);
    lstSysFolders->setObjectName(QStringLiteral("lstSysFolders"));
    lstSysFolders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSysFolders->setAlternatingRowColors(true);
    lstSysFolders->setUniformItemSizes(true);
    lstSysFolders->setSpacing(1);
    lstSysFolders->viewport()->installEventFilter(this);
    foldersLayout->addWidget(lstSysFolders);
    cxPgcPCInfo->addTab(folders, QStringLiteral("Pastas do sistema"));
}

TSystemInfoPage::~TSystemInfoPage() = default;

void TSystemInfoPage::Fill() {
    const TSystemFacts facts = ReadSystemFacts(*FSource);
    lblPCType->setText(facts.PCType);
    lblPCName->setText(facts.PCName);
    lblManufacturer->setText(facts.Manufacturer);
    lbl32or64->setText(facts.Bits);
    lblFrequencia->setText(facts.Frequencia);
    lblVendorString->setText(facts.VendorString);
    lblIDUser->setText(facts.IDUser);
    lblIDWorkG->setText(facts.IDWorkG);
    lblIDOwner->setText(facts.IDOwner);
    lblIDDomain->setText(facts.IDDomain);
    lblIDComment->setText(facts.IDComment);
    lblIDCompany->setText(facts.IDCompany);
    lblTimeRun->setText(facts.TimeRun);
    lblBDE->setText(facts.BDE);
    lblADO->setText(facts.ADO);
    lblDirectX->setText(facts.DirectX);
    lblInternetExplorer->setText(facts.InternetExplorer);
    lblOpenGL->setText(facts.OpenGL);
    lblWinName->setText(facts.WinName);
    lblWinType->setText(facts.WinType);

    lstSysFolders->clear();
    for (const QString &path : facts.Folders) {
        auto *item = new QListWidgetItem(lstSysFolders);
        if (path.isEmpty()) {
            // Kept in its place so that every line means the same folder on every system.
            item->setText(kSysInfoUnknown);
            item->setForeground(palette().brush(QPalette::PlaceholderText));
        } else {
            item->setText(QDir::toNativeSeparators(path));
            item->setData(Qt::UserRole, path);
        }
    }
}

void TSystemInfoPage::OpenSelectedFolder() {
    QListWidgetItem *item = lstSysFolders->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QListWidgetItem *> selected = lstSysFolders->selectedItems();
        item = nullptr;
        for (QListWidgetItem *candidate : selected)
            if (!item || lstSysFolders->row(candidate) > lstSysFolders->row(item)) item = candidate;
    }
    if (!item) return;
    const QString path = item->data(Qt::UserRole).toString();
    if (path.isEmpty()) return; // "Desconhecido": no folder behind the line
    QString programFolder = AppFolders().ProgramFolder;
    if (programFolder.isEmpty()) programFolder = QCoreApplication::applicationDirPath();
    ShellOpenItem(window(), path, QStringLiteral("Folder"), programFolder);
}

bool TSystemInfoPage::eventFilter(QObject *aWatched, QEvent *aEvent) {
    // The press before it has already moved the selection to the line under the pointer.
    if (aWatched == lstSysFolders->viewport() && aEvent->type() == QEvent::MouseButtonDblClick)
        OpenSelectedFolder();
    return QWidget::eventFilter(aWatched, aEvent);
}
