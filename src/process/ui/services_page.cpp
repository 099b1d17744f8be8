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

TServicesPage::TServicesPage(std::unique_ptr<norva::platform::IServices> aServices,
                             QWidget *aParent)
    : QWidget(aParent),
      FServices(aServices ? std::move(aServices) : norva::platform::MakeSystemServices()) {
    setObjectName(QStringLiteral("tabServicos"));
    FModel = new TStringGridModel(ServiceGridNames(), this);
    FModel->SetRightAligned({scPid, scSize});
    FServiceMan = std::make_unique<TWServiceMan>(FModel, *FServices);

    auto *layout = new QVBoxLayout(this);
    lblServicesInfo = new QLabel(
        QStringLiteral("Iniciar ou parar um serviço pode pedir a senha de administrador."), this);
    lblServicesInfo->setObjectName(QStringLiteral("lblServicesInfo"));
    layout->addWidget(lblServicesInfo);
    lblAdminInfo = new QLabel(this);
    lblAdminInfo->setObjectName(QStringLiteral("lblAdminInfo"));
    lblAdminInfo->setTextFormat(Qt::PlainText);
    lblAdminInfo->setStyleSheet(QStringLiteral("color:#b03a2e;font-weight:bold;"));
    lblAdminInfo->setVisible(false);
    layout->addWidget(lblAdminInfo);

    auto *box = new QGroupBox(QStringLiteral("Mostrar serviços"), this);
    box->setObjectName(QStringLiteral("rgServicesShow"));
    auto *boxLayout = new QHBoxLayout(box);
    rgServicesShow = new QButtonGroup(this);
    const char *items[] = {"Todos", "Alterado", "Executando", "Parado", "Pausado", "Pendente"};
    for (int i = 0; i < 6; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(items[i]), box);
        rgServicesShow->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    rgServicesShow->button(ssAll)->setChecked(true);
    layout->addWidget(box);
    connect(rgServicesShow, &QButtonGroup::idClicked, this,
            [this](int aId) { FServiceMan->SetServiceShow(TServiceShow(aId)); });

    advStrGridServices = new QTableView(this);
    advStrGridServices->setObjectName(QStringLiteral("advStrGridServices"));
    advStrGridServices->setModel(FModel);
    advStrGridServices->setSelectionBehavior(QAbstractItemView::SelectRows);
    advStrGridServices->setSelectionMode(QAbstractItemView::SingleSelection);
    advStrGridServices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advStrGridServices->setAlternatingRowColors(true);
    advStrGridServices->setWordWrap(false);
    advStrGridServices->verticalHeader()->setVisible(false);
    advStrGridServices->verticalHeader()->setDefaultSectionSize(22);
    // Stretched to the width; the short columns keep to their contents so the names show.
    QHeaderView *header = advStrGridServices->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    for (int column : {scWhatToDo, scStatus, scPid, scSize})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(advStrGridServices, 1);
    connect(advStrGridServices, &QTableView::doubleClicked, this,
            &TServicesPage::pidSummaryRequested);

    pmServices = new QMenu(this);
    actIniciar = pmServices->addAction(QStringLiteral("Iniciar"), this,
                                       &TServicesPage::StartSelected);
    actParar = pmServices->addAction(QStringLiteral("Parar"), this, &TServicesPage::StopSelected);
    advStrGridServices->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(advStrGridServices, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &aPos) {
                const QModelIndex index = advStrGridServices->indexAt(aPos);
                if (index.isValid())
                    advStrGridServices->selectRow(index.row());
                PreparePopup(index.isValid() ? index.row() + 1 : 0);
                pmServices->popup(advStrGridServices->viewport()->mapToGlobal(aPos));
            });
    connect(FServiceMan.get(), &TWServiceMan::passDone, this, &TServicesPage::ShowManagerState);
}

TServicesPage::~TServicesPage() = default;

void TServicesPage::Tick() { FServiceMan->Tick(); }

void TServicesPage::ShowManagerState() {
    const bool none = !FServiceMan->p_HasManager();
    lblAdminInfo->setText(none ? QStringLiteral("Nenhum gerenciador de serviços respondeu nesta "
                                                "máquina; a lista de serviços não está "
                                                "disponível.")
                               : QString());
    lblAdminInfo->setVisible(none);
}

void TServicesPage::PreparePopup(int aRow) {
    actIniciar->setEnabled(false);
    actParar->setEnabled(false);
    const auto state = FServiceMan->PopupState(aRow);
    actIniciar->setEnabled(state.start);
    actParar->setEnabled(state.stop);
}

int TServicesPage::SelectedRow() const {
    const QModelIndexList rows = advStrGridServices->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void TServicesPage::StartSelected() {
    FServiceMan->ServiceStart(FModel->Cell(SelectedRow(), scName));
}

void TServicesPage::StopSelected() {
    FServiceMan->ServiceStop(FModel->Cell(SelectedRow(), scName));
}
