#include "process/services_man.h"

#include "core/alert.h"
#include "core/util_format.h"
#include "process/proc_grid_model.h"

#include <QSet>
#include <QSysInfo>

using norva::platform::TServiceCommand;
using norva::platform::TServiceOutcome;
using norva::platform::TServiceState;

const QStringList &ServiceGridNames() {
    static const QStringList names{QStringLiteral("What To Do"), QStringLiteral("Name"),
                                   QStringLiteral("DisplayName"), QStringLiteral("Status"),
                                   QStringLiteral("Pid"),         QStringLiteral("Size"),
                                   QStringLiteral("MyStatus")};
    return names;
}

QString ServiceLongStatus(TServiceState aState) {
    switch (aState) {
    case TServiceState::Stopped: return QStringLiteral("Serviço continuo parado");
    case TServiceState::StartPending: return QStringLiteral("Serviço continuo inicio pendente");
    case TServiceState::StopPending: return QStringLiteral("Serviço continuo parada pendente");
    case TServiceState::Running: return QStringLiteral("Serviço continuo executando");
    case TServiceState::ContinuePending: return QStringLiteral("Serviço continuo pendente");
    case TServiceState::PausePending: return QStringLiteral("Serviço continuo pausa pendente");
    case TServiceState::Paused: return QStringLiteral("Serviço continuo pausado");
    }
    return {};
}

QString ServiceShortStatus(const QString &aMyStatus) {
    // Four tests in order; the last that holds wins.
    QString status;
    if (aMyStatus.contains(QStringLiteral("pendente")))
        status = QStringLiteral("Pendente");
    if (aMyStatus.contains(QStringLiteral("executando")))
        status = QStringLiteral("Executando");
    if (aMyStatus.contains(QStringLiteral("parado")))
        status = QStringLiteral("Parado");
    if (aMyStatus.contains(QStringLiteral("pausado")))
        status = QStringLiteral("Pausado");
    return status;
}

void TWService::setName(const QString &aName, qint64 aPid, qint64 aMem) {
    FName = aName;
    FPid = aPid;
    FMem = aMem;
    FMemStr = FormatSize(aMem);
}

void TWService::setMyStatus(const QString &aMyStatus) {
    FMyStatus = aMyStatus;
    FStatus = ServiceShortStatus(aMyStatus);
}

// ---- the list -----------------------------------------------------------------------------

TWServiceMan::TWServiceMan(TStringGridModel *aGrid, norva::platform::IServices &aServices,
                           norva::platform::IProcesses &aProcesses, QObject *aParent)
    : QObject(aParent), FServicesApi(aServices), FProcesses(aProcesses), FGrid(aGrid),
      FMachine(QSysInfo::machineHostName()) {
    FPool.setMaxThreadCount(2); // one read and one start or stop at a time
}

TWServiceMan::~TWServiceMan() {
    // Workers post their results to this object: they end before it does (each is bounded).
    FPool.waitForDone();
}

int TWServiceMan::find(const TWService &aService) {
    for (int i = 0; i < p_Count(); ++i)
        if (FServices[i].FName == aService.FName)
            return FIndex = i;
    return FIndex = -1;
}

TWService *TWServiceMan::findByName(const QString &aSvcName) {
    TWService probe;
    probe.FName = aSvcName;
    return find(probe) >= 0 ? &FServices[FIndex] : nullptr;
}

void TWServiceMan::update(const TWService &aService) {
    if (FIndex >= 0 && FIndex < p_Count())
        FServices[FIndex] = aService;
}

bool TWServiceMan::shown(const TWService &aService) const {
    switch (FServiceShow) {
    case ssAll: return true;
    case ssAlter: return aService.FAction == QStringLiteral("New");
    case ssExec: return aService.FStatus == QStringLiteral("Executando");
    case ssStop: return aService.FStatus == QStringLiteral("Parado");
    case ssPause: return aService.FStatus == QStringLiteral("Pausado");
    case ssPend: return aService.FStatus == QStringLiteral("Pendente");
    }
    return false;
}

int TWServiceMan::rowOf(const QString &aName) const {
    for (int row = 1; row < FGrid->RowCount(); ++row) {
        if (closing())
            return -1;
        if (FGrid->Cell(row, scName) == aName)
            return row;
    }
    return -1;
}

void TWServiceMan::add(TWService aService) {
    if (find(aService) >= 0) {
        const TWService &stored = FServices[FIndex];
        if (stored.FStatusIni != aService.FStatus)
            aService.FAction = QStringLiteral("New");
        aService.FStatusIni = stored.FStatusIni;
        update(aService);
    } else {
        aService.FStatusIni = aService.FStatus;
        FServices.push_back(aService);
        FIndex = p_Count() - 1;
    }
    // The filter: a row that no longer matches leaves the grid rather than going stale.
    if (shown(aService))
        putInGrid(aService);
    else if (const int row = rowOf(aService.FName); row > 0)
        FGrid->RemoveRow(row);
}

void TWServiceMan::putInGrid(const TWService &aService) {
    int row = rowOf(aService.FName);
    const bool isNew = row < 0;
    if (isNew)
        row = FGrid->RowCount() - 1; // the empty last row
    const QString cells[kServiceColumns] = {aService.FAction,      aService.FName,
                                            aService.FDisplayName, aService.FStatus,
                                            QString::number(aService.FPid), aService.FMemStr,
                                            aService.FMyStatus};
    for (int column = 0; column < kServiceColumns; ++column)
        FGrid->SetCell(row, column, cells[column]);
    if (isNew)
        FGrid->AddRow();
}

// ---- passes -------------------------------------------------------------------------------

void TWServiceMan::Tick() {
    if (FCountThread > 0 || closing())
        return;
    ++FCountThread;
    FPool.start([this] {
        auto units = FServicesApi.ListServices();
        QMetaObject::invokeMethod(
            this, [this, units = std::move(units)] { ApplyPass(units); }, Qt::QueuedConnection);
    });
}

void TWServiceMan::ApplyPass(
    const std::optional<std::vector<norva::platform::TServiceUnit>> &aUnits) {
    if (closing()) {
        threadDone();
        return;
    }
    if (!aUnits) {
        FHasManager = false;
        threadDone();
        emit passDone();
        return;
    }
    FHasManager = true;
    FGrid->BeginUpdate();
    QSet<QString> listed;
    for (const auto &unit : *aUnits) {
        if (closing())
            break;
        TWService service;
        service.FMachine = FMachine;
        const qint64 memory =
            unit.mainPid > 0 ? FProcesses.ResidentMemory(unit.mainPid).value_or(0) : 0;
        service.setName(QString::fromStdString(unit.name), unit.mainPid, memory);
        service.FDisplayName = QString::fromStdString(unit.description);
        service.setMyStatus(ServiceLongStatus(unit.state));
        if (FIsFirst)
            service.FStatusIni = service.FStatus;
        listed.insert(service.FName);
        add(service);
    }
    // A service the manager no longer knows has no state to show.
    if (!closing()) {
        for (int i = p_Count() - 1; i >= 0; --i) {
            if (listed.contains(FServices[i].FName))
                continue;
            if (const int row = rowOf(FServices[i].FName); row > 0)
                FGrid->RemoveRow(row);
            FServices.erase(FServices.begin() + i);
        }
        FIndex = -1;
    }
    FGrid->EndUpdate();
    threadDone();
    emit passDone();
}

void TWServiceMan::threadDone() {
    --FCountThread;
    FIsFirst = false;
}

void TWServiceMan::SetServiceShow(TServiceShow aShow) {
    FGrid->Clear();
    FServiceShow = aShow;
    Tick();
}

// ---- start and stop -----------------------------------------------------------------------

TWServiceMan::TPopupState TWServiceMan::PopupState(int aRow) const {
    TPopupState state;
    const QString status = FGrid->Cell(aRow, scStatus);
    state.start = status == QStringLiteral("Parado");
    state.stop = status == QStringLiteral("Executando");
    return state;
}

bool TWServiceMan::ServiceStart(const QString &aName) {
    return control(aName, TServiceCommand::Start);
}

bool TWServiceMan::ServiceStop(const QString &aName) {
    return control(aName, TServiceCommand::Stop);
}

bool TWServiceMan::control(const QString &aName, TServiceCommand aCommand) {
    TWService *service = aName.isEmpty() ? nullptr : findByName(aName);
    if (!service)
        return false;
    service->FAction =
        aCommand == TServiceCommand::Start ? QStringLiteral("IBK") : QStringLiteral("PBK");
    if (shown(*service))
        putInGrid(*service);
    ++FControls;
    const std::string unit = aName.toStdString();
    const auto bound = p_ControlBound;
    FPool.start([this, unit, aCommand, bound, aName] {
        const auto result = FServicesApi.Control(unit, aCommand, bound);
        QMetaObject::invokeMethod(
            this, [this, aName, aCommand, result] { controlResult(aName, aCommand, result); },
            Qt::QueuedConnection);
    });
    return true;
}

void TWServiceMan::controlResult(const QString &aName, TServiceCommand aCommand,
                                 const norva::platform::TServiceResult &aResult) {
    --FControls;
    const bool start = aCommand == TServiceCommand::Start;
    const bool done = aResult.outcome == TServiceOutcome::Done;
    if (done) {
        ShowAlert(QStringLiteral("O serviço %1 foi %2.")
                      .arg(aName, start ? QStringLiteral("iniciado") : QStringLiteral("parado")),
                  talHelp);
    } else {
        ShowAlert(start ? QStringLiteral("Não foi possivel iniciar o serviço")
                        : QStringLiteral("Não foi possivel parar o serviço"),
                  talBasic);
        QString why;
        switch (aResult.outcome) {
        case TServiceOutcome::Refused:
            why = QStringLiteral("O gerenciador de serviços não permitiu a operação.");
            break;
        case TServiceOutcome::TimedOut:
            why = QStringLiteral("A operação não terminou dentro de %1 segundos.")
                      .arg(p_ControlBound.count() / 1000);
            break;
        case TServiceOutcome::NoManager:
            why = QStringLiteral("Nenhum gerenciador de serviços respondeu.");
            break;
        default:
            why = QStringLiteral("O serviço %1 não chegou ao estado pedido.").arg(aName);
            break;
        }
        if (!aResult.message.empty())
            why += QLatin1Char(' ') + QString::fromStdString(aResult.message);
        ShowAlert(why, talWarning);
    }
    emit controlDone(aName, done);
    // The grid shows the new state at once.
    Tick();
}
