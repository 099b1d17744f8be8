/*
 * Builds the services tab and passes its user actions to TWServiceMan, which fills the shared
 * TStringGridModel and reports the end of each pass through passDone. The grid shows that model,
 * the radio group sets the manager's status filter by button id, and the context menu asks the
 * manager which of "Iniciar" and "Parar" apply before acting on the selected row's name. Rows
 * handed to the manager are counted from 1, with 0 meaning no row, so the view's 0-based rows are
 * shifted by one at each hand-over.
 */
#include "process/ui/services_page.h"

#include "process/proc_grid_model.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

TServicesPage::TServicesPage(std::unique_ptr<norva::platform::IServices> services, QWidget *parent)
    : QWidget(parent),
      m_services(services ? std::move(services) : norva::platform::makeSystemServices()) {
    setObjectName(QStringLiteral("tabServicos"));
    m_model = new TStringGridModel(serviceGridNames(), this);
    m_model->setRightAligned({scPid, scSize});
    // The manager keeps a reference to *m_services and writes into m_model, so both must exist
    // before this line.
    m_serviceMan = std::make_unique<TWServiceMan>(m_model, *m_services);

    auto *layout = new QVBoxLayout(this);
    m_servicesInfoLabel = new QLabel(
        QStringLiteral("Iniciar ou parar um serviço pode pedir a senha de administrador."), this);
    m_servicesInfoLabel->setObjectName(QStringLiteral("lblServicesInfo"));
    layout->addWidget(m_servicesInfoLabel);
    m_adminInfoLabel = new QLabel(this);
    m_adminInfoLabel->setObjectName(QStringLiteral("lblAdminInfo"));
    m_adminInfoLabel->setTextFormat(Qt::PlainText);
    m_adminInfoLabel->setStyleSheet(QStringLiteral("color:#b03a2e;font-weight:bold;"));
    // Stays hidden until showManagerState finds that no service manager answered.
    m_adminInfoLabel->setVisible(false);
    layout->addWidget(m_adminInfoLabel);

    auto *box = new QGroupBox(QStringLiteral("Mostrar serviços"), this);
    box->setObjectName(QStringLiteral("rgServicesShow"));
    auto *boxLayout = new QHBoxLayout(box);
    m_servicesShowGroup = new QButtonGroup(this);
    // Button ids are the array positions 0 to 5 and are cast straight to TServiceShow in the
    // idClicked handler, so this order must match that enum's values; the loop count 6 must match
    // the array length.
    const char *items[] = {"Todos", "Alterado", "Executando", "Parado", "Pausado", "Pendente"};
    for (int i = 0; i < 6; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(items[i]), box);
        m_servicesShowGroup->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    m_servicesShowGroup->button(ssAll)->setChecked(true);
    layout->addWidget(box);
    connect(m_servicesShowGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_serviceMan->setServiceShow(TServiceShow(id)); });

    m_servicesGrid = new QTableView(this);
    m_servicesGrid->setObjectName(QStringLiteral("advStrGridServices"));
    m_servicesGrid->setModel(m_model);
    m_servicesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_servicesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_servicesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_servicesGrid->setAlternatingRowColors(true);
    m_servicesGrid->setWordWrap(false);
    m_servicesGrid->verticalHeader()->setVisible(false);
    m_servicesGrid->verticalHeader()->setDefaultSectionSize(22);
    // Stretched to the width; the short columns keep to their contents so the names show.
    QHeaderView *header = m_servicesGrid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    // A per-column mode overrides the Stretch default, so only these four columns shrink to their
    // contents.
    for (int column : {scWhatToDo, scStatus, scPid, scSize})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(m_servicesGrid, 1);
    connect(m_servicesGrid, &QTableView::doubleClicked, this, &TServicesPage::pidSummaryRequested);

    m_servicesMenu = new QMenu(this);
    m_iniciarAction =
        m_servicesMenu->addAction(QStringLiteral("Iniciar"), this, &TServicesPage::startSelected);
    m_pararAction =
        m_servicesMenu->addAction(QStringLiteral("Parar"), this, &TServicesPage::stopSelected);
    m_servicesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on a row selects it first, so startSelected and stopSelected act on that row.
    // On empty space the selection is left as it was and preparePopup gets 0. For example, a right
    // click on view row 2 selects it and passes 3.
    connect(m_servicesGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_servicesGrid->indexAt(pos);
        if (index.isValid())
            m_servicesGrid->selectRow(index.row());
        preparePopup(index.isValid() ? index.row() + 1 : 0);
        m_servicesMenu->popup(m_servicesGrid->viewport()->mapToGlobal(pos));
    });
    connect(m_serviceMan.get(), &TWServiceMan::passDone, this, &TServicesPage::showManagerState);
}

TServicesPage::~TServicesPage() = default;

void TServicesPage::tick() {
    m_serviceMan->tick();
}

void TServicesPage::showManagerState() {
    // Runs after each manager pass: with no manager the red notice is shown, otherwise its text is
    // cleared and it is hidden.
    const bool none = !m_serviceMan->hasManager();
    m_adminInfoLabel->setText(none
                                  ? QStringLiteral("Nenhum gerenciador de serviços respondeu nesta "
                                                   "máquina; a lista de serviços não está "
                                                   "disponível.")
                                  : QString());
    m_adminInfoLabel->setVisible(none);
}

void TServicesPage::preparePopup(int row) {
    m_iniciarAction->setEnabled(false);
    m_pararAction->setEnabled(false);
    // The manager decides per row which actions are possible; row 0 stands for no row.
    const auto state = m_serviceMan->popupState(row);
    m_iniciarAction->setEnabled(state.start);
    m_pararAction->setEnabled(state.stop);
}

int TServicesPage::selectedRow() const {
    // Only the first selected row counts (the grid allows a single selection). View row 0 is
    // returned as 1.
    const QModelIndexList rows = m_servicesGrid->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void TServicesPage::startSelected() {
    // With no selection this reads row 0, the header position in the 1-based numbering.
    m_serviceMan->serviceStart(m_model->cell(selectedRow(), scName));
}

void TServicesPage::stopSelected() {
    m_serviceMan->serviceStop(m_model->cell(selectedRow(), scName));
}
