/*
 * Builds the system information page as a tab widget with two tabs: a scrolled grid of four titled
 * form groups of plain-text value labels, and a list of special folders. Construction only lays
 * out the widgets. fill() reads one TSystemFacts snapshot from the source and writes every label
 * and list line, and it can be called again to refresh them. Each folder line keeps its path in
 * Qt::UserRole, which openSelectedFolder() reads back. A double-click on the list's viewport
 * reaches openSelectedFolder() through this page's event filter.
 */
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

// Creates a throwaway context, makes it current on an offscreen surface of the same format and
// reads GL_VERSION. Any failed step returns an empty string, as does a null answer from
// glGetString.
QString askOpenGl() {
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto *version =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_VERSION));
    const QString text = version ? QString::fromLatin1(version) : QString();
    // Released here, while the context and the surface still exist; both are destroyed at the
    // return.
    context.doneCurrent();
    return text;
}

// Plain text keeps facts read from the system from being parsed as markup, and selectable text
// lets the user copy a value.
QLabel *valueLabel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // One line each: a wrapped label in a form gets the height of one line and loses the rest.
    return label;
}

// Returns the group box and hands back its new form layout through form. Rows never wrap, so each
// caption stays to the left of its value.
QGroupBox *group(const QString &title, QWidget *parent, QFormLayout *&form) {
    auto *box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setHorizontalSpacing(12);
    return box;
}

} // namespace

QString probeOpenGlVersion() {
    // The version cannot change while the program runs; a context costs a good part of a second.
    static const QString version = askOpenGl();
    return version;
}

TSystemInfoPage::TSystemInfoPage(std::unique_ptr<ISystemInfoSource> source, QWidget *parent)
    : QWidget(parent), m_source(std::move(source)) {
    // A null source gets the default one for this machine, with probeOpenGlVersion as its OpenGL
    // query.
    if (!m_source)
        m_source = makeSystemInfoSource(&probeOpenGlVersion);
    setObjectName(QStringLiteral("cxtbshtNavInfo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_pcInfoPages = new QTabWidget(this);
    m_pcInfoPages->setObjectName(QStringLiteral("cxPgcPCInfo"));
    layout->addWidget(m_pcInfoPages);

    // "Seu computador": the facts in four groups, scrolled when the page is small.
    auto *scroll = new QScrollArea(m_pcInfoPages);
    scroll->setObjectName(QStringLiteral("cxtbshtPCBasic"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *basic = new QWidget(scroll);
    auto *grid = new QGridLayout(basic);
    grid->setSpacing(10);

    // Each group() call replaces form, so a group's rows must be added before the next group is
    // made.
    QFormLayout *form = nullptr;
    QGroupBox *cpuBox = group(QStringLiteral("Processador"), basic, form);
    m_pcTypeLabel = valueLabel(QStringLiteral("lblPCType"), cpuBox);
    m_pcNameLabel = valueLabel(QStringLiteral("lblPCName"), cpuBox);
    m_manufacturerLabel = valueLabel(QStringLiteral("lblManufacturer"), cpuBox);
    m_bitsLabel = valueLabel(QStringLiteral("lbl32or64"), cpuBox);
    m_frequenciaLabel = valueLabel(QStringLiteral("lblFrequencia"), cpuBox);
    m_vendorStringLabel = valueLabel(QStringLiteral("lblVendorString"), cpuBox);
    form->addRow(QStringLiteral("Tipo:"), m_pcTypeLabel);
    form->addRow(QStringLiteral("Nome:"), m_pcNameLabel);
    form->addRow(QStringLiteral("Fabricante:"), m_manufacturerLabel);
    form->addRow(QStringLiteral("Arquitetura:"), m_bitsLabel);
    form->addRow(QStringLiteral("Frequência (MHz):"), m_frequenciaLabel);
    form->addRow(QStringLiteral("Identificação:"), m_vendorStringLabel);

    QGroupBox *idBox = group(QStringLiteral("Identificação"), basic, form);
    m_idUserLabel = valueLabel(QStringLiteral("lblIDUser"), idBox);
    m_idWorkGLabel = valueLabel(QStringLiteral("lblIDWorkG"), idBox);
    m_idOwnerLabel = valueLabel(QStringLiteral("lblIDOwner"), idBox);
    m_idDomainLabel = valueLabel(QStringLiteral("lblIDDomain"), idBox);
    m_idCommentLabel = valueLabel(QStringLiteral("lblIDComment"), idBox);
    m_idCompanyLabel = valueLabel(QStringLiteral("lblIDCompany"), idBox);
    m_timeRunLabel = valueLabel(QStringLiteral("lblTimeRun"), idBox);
    form->addRow(QStringLiteral("Usuário:"), m_idUserLabel);
    form->addRow(QStringLiteral("Grupo de trabalho:"), m_idWorkGLabel);
    form->addRow(QStringLiteral("Proprietário:"), m_idOwnerLabel);
    form->addRow(QStringLiteral("Computador:"), m_idDomainLabel);
    form->addRow(QStringLiteral("Comentário:"), m_idCommentLabel);
    form->addRow(QStringLiteral("Empresa:"), m_idCompanyLabel);
    // The fixed text sits above its value: it is too long for the caption column.
    auto *timeCaption =
        new QLabel(QStringLiteral("Tempo de execução da sessão atual do windows"), idBox);
    timeCaption->setWordWrap(true);
    form->addRow(timeCaption);
    // The empty caption puts the value in the field column, under the wrapped text.
    form->addRow(QString(), m_timeRunLabel);

    QGroupBox *versionBox = group(QStringLiteral("Versões"), basic, form);
    m_bdeLabel = valueLabel(QStringLiteral("lblBDE"), versionBox);
    m_adoLabel = valueLabel(QStringLiteral("lblADO"), versionBox);
    m_directXLabel = valueLabel(QStringLiteral("lblDirectX"), versionBox);
    m_internetExplorerLabel = valueLabel(QStringLiteral("lblInternetExplorer"), versionBox);
    m_openGLLabel = valueLabel(QStringLiteral("lblOpenGL"), versionBox);
    // These rows have no caption, so each label takes the whole row.
    for (QLabel *label :
         {m_bdeLabel, m_adoLabel, m_directXLabel, m_internetExplorerLabel, m_openGLLabel})
        form->addRow(label);

    QGroupBox *osBox = group(QStringLiteral("Sistema operacional"), basic, form);
    m_winNameLabel = valueLabel(QStringLiteral("lblWinName"), osBox);
    m_winTypeLabel = valueLabel(QStringLiteral("lblWinType"), osBox);
    form->addRow(QStringLiteral("Nome:"), m_winNameLabel);
    form->addRow(QStringLiteral("Tipo:"), m_winTypeLabel);

    // Processor sits above operating system in the left column, identification spans both rows on
    // the right, and versions run across both columns below. Equal column stretch splits the width
    // evenly, and the stretch on the empty row 3 takes any extra height so the groups stay at the
    // top.
    grid->addWidget(cpuBox, 0, 0);
    grid->addWidget(idBox, 0, 1, 2, 1);
    grid->addWidget(osBox, 1, 0);
    grid->addWidget(versionBox, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    scroll->setWidget(basic);
    m_pcInfoPages->addTab(scroll, QStringLiteral("Seu computador"));

    // "Pastas do sistema".
    auto *folders = new QWidget(m_pcInfoPages);
    folders->setObjectName(QStringLiteral("cxtbshtPastas"));
    auto *foldersLayout = new QVBoxLayout(folders);
    m_sysFoldersList = new QListWidget(folders);
    m_sysFoldersList->setObjectName(QStringLiteral("lstSysFolders"));
    m_sysFoldersList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_sysFoldersList->setAlternatingRowColors(true);
    m_sysFoldersList->setUniformItemSizes(true);
    m_sysFoldersList->setSpacing(1);
    // The filter goes on the viewport because mouse events land there, not on the list widget
    // itself.
    m_sysFoldersList->viewport()->installEventFilter(this);
    foldersLayout->addWidget(m_sysFoldersList);
    m_pcInfoPages->addTab(folders, QStringLiteral("Pastas do sistema"));
}

TSystemInfoPage::~TSystemInfoPage() = default;

void TSystemInfoPage::fill() {
    // All facts are read at once, before any label changes.
    const TSystemFacts facts = readSystemFacts(*m_source);
    m_pcTypeLabel->setText(facts.PCType);
    m_pcNameLabel->setText(facts.PCName);
    m_manufacturerLabel->setText(facts.Manufacturer);
    m_bitsLabel->setText(facts.Bits);
    m_frequenciaLabel->setText(facts.Frequencia);
    m_vendorStringLabel->setText(facts.VendorString);
    m_idUserLabel->setText(facts.IDUser);
    m_idWorkGLabel->setText(facts.IDWorkG);
    m_idOwnerLabel->setText(facts.IDOwner);
    m_idDomainLabel->setText(facts.IDDomain);
    m_idCommentLabel->setText(facts.IDComment);
    m_idCompanyLabel->setText(facts.IDCompany);
    m_timeRunLabel->setText(facts.TimeRun);
    m_bdeLabel->setText(facts.BDE);
    m_adoLabel->setText(facts.ADO);
    m_directXLabel->setText(facts.DirectX);
    m_internetExplorerLabel->setText(facts.InternetExplorer);
    m_openGLLabel->setText(facts.OpenGL);
    m_winNameLabel->setText(facts.WinName);
    m_winTypeLabel->setText(facts.WinType);

    // Cleared first so that a repeated fill does not append a second set of lines.
    m_sysFoldersList->clear();
    for (const QString &path : facts.Folders) {
        auto *item = new QListWidgetItem(m_sysFoldersList);
        if (path.isEmpty()) {
            // Kept in its place so that every line means the same folder on every system.
            item->setText(kSysInfoUnknown);
            item->setForeground(palette().brush(QPalette::PlaceholderText));
        } else {
            item->setText(QDir::toNativeSeparators(path));
            // Only known folders carry a path in UserRole. The unknown line has none, so
            // openSelectedFolder() does nothing for it.
            item->setData(Qt::UserRole, path);
        }
    }
}

void TSystemInfoPage::openSelectedFolder() {
    // The current item is used when it is selected. Otherwise the selected item with the highest
    // row is taken, which need not be the one clicked last.
    QListWidgetItem *item = m_sysFoldersList->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QListWidgetItem *> selected = m_sysFoldersList->selectedItems();
        item = nullptr;
        for (QListWidgetItem *candidate : selected)
            if (!item || m_sysFoldersList->row(candidate) > m_sysFoldersList->row(item))
                item = candidate;
    }
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    if (path.isEmpty())
        return; // "Desconhecido": no folder behind the line
    // When appFolders() gives no program folder, the executable's folder is passed to
    // shellOpenItem instead.
    QString programFolder = appFolders().ProgramFolder;
    if (programFolder.isEmpty())
        programFolder = QCoreApplication::applicationDirPath();
    shellOpenItem(window(), path, QStringLiteral("Folder"), programFolder);
}

bool TSystemInfoPage::eventFilter(QObject *watched, QEvent *event) {
    // The press before it has already moved the selection to the line under the pointer.
    if (watched == m_sysFoldersList->viewport() && event->type() == QEvent::MouseButtonDblClick)
        openSelectedFolder();
    // The event is not consumed, because the base filter returns false, so the list still handles
    // the double-click as usual.
    return QWidget::eventFilter(watched, event);
}
