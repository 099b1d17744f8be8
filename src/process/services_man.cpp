/*
 * Keeps service records in step with the system service manager and mirrors the ones the current
 * filter admits into a string grid. tick hands one read to a two-thread pool. The result is queued
 * back to this object's thread, where applyPass merges each unit through add, drops records the
 * manager no longer lists, and closes the grid batch. Start and stop requests also run on the pool
 * and return through controlResult, which alerts and calls tick again. m_index is a cursor set by
 * find and used by update and serviceAtu, so find must come first.
 */
#include "process/services_man.h"

#include "core/alert.h"
#include "core/util_format.h"
#include "process/proc_grid_model.h"

#include <QSet>
#include <QSysInfo>

using norva::platform::TServiceCommand;
using norva::platform::TServiceOutcome;
using norva::platform::TServiceState;

const QStringList &serviceGridNames() {
    static const QStringList names{QStringLiteral("What To Do"),  QStringLiteral("Name"),
                                   QStringLiteral("DisplayName"), QStringLiteral("Status"),
                                   QStringLiteral("Pid"),         QStringLiteral("Size"),
                                   QStringLiteral("MyStatus")};
    return names;
}

QString serviceLongStatus(TServiceState state) {
    switch (state) {
    case TServiceState::Stopped:
        return QStringLiteral("Serviço continuo parado");
    case TServiceState::StartPending:
        return QStringLiteral("Serviço continuo inicio pendente");
    case TServiceState::StopPending:
        return QStringLiteral("Serviço continuo parada pendente");
    case TServiceState::Running:
        return QStringLiteral("Serviço continuo executando");
    case TServiceState::ContinuePending:
        return QStringLiteral("Serviço continuo pendente");
    case TServiceState::PausePending:
        return QStringLiteral("Serviço continuo pausa pendente");
    case TServiceState::Paused:
        return QStringLiteral("Serviço continuo pausado");
    }
    return {};
}

QString serviceShortStatus(const QString &myStatus) {
    // Four tests in order; the last that holds wins.
    QString status;
    // For example, "Serviço continuo parada pendente" contains "pendente" but not "parado", so it
    // gives "Pendente". A text matching none of the four gives an empty status.
    if (myStatus.contains(QStringLiteral("pendente")))
        status = QStringLiteral("Pendente");
    if (myStatus.contains(QStringLiteral("executando")))
        status = QStringLiteral("Executando");
    if (myStatus.contains(QStringLiteral("parado")))
        status = QStringLiteral("Parado");
    if (myStatus.contains(QStringLiteral("pausado")))
        status = QStringLiteral("Pausado");
    return status;
}

void TWService::setName(const QString &name, qint64 pid, qint64 mem) {
    m_name = name;
    m_pid = pid;
    m_mem = mem;
    m_memStr = formatSize(mem);
}

void TWService::setMyStatus(const QString &myStatus) {
    m_myStatus = myStatus;
    // m_status is always derived here from the long text, so the two agree after this call.
    m_status = serviceShortStatus(myStatus);
}

// ---- the list -----------------------------------------------------------------------------

TWServiceMan::TWServiceMan(TStringGridModel *grid, norva::platform::IServices &services,
                           norva::platform::IProcesses &processes, QObject *parent)
    : QObject(parent), m_servicesApi(services), m_processes(processes), m_grid(grid),
      m_machine(QSysInfo::machineHostName()) {
    m_pool.setMaxThreadCount(2); // one read and one start or stop at a time
}

TWServiceMan::~TWServiceMan() {
    // Workers post their results to this object: they end before it does (each is bounded).
    m_pool.waitForDone();
}

int TWServiceMan::find(const TWService &service) {
    // Linear search by name. It leaves m_index at the match or at -1, and update and serviceAtu
    // then rely on that cursor.
    for (int i = 0; i < count(); ++i)
        if (m_services[i].m_name == service.m_name)
            return m_index = i;
    return m_index = -1;
}

TWService *TWServiceMan::findByName(const QString &svcName) {
    TWService probe;
    probe.m_name = svcName;
    // The pointer points into m_services and is invalidated when the vector grows or a record is
    // erased.
    return find(probe) >= 0 ? &m_services[m_index] : nullptr;
}

void TWServiceMan::update(const TWService &service) {
    // Does nothing when the cursor is -1, for example after a failed find or after applyPass
    // resets it.
    if (m_index >= 0 && m_index < count())
        m_services[m_index] = service;
}

bool TWServiceMan::shown(const TWService &service) const {
    switch (m_serviceShow) {
    case ssAll:
        return true;
    case ssAlter:
        // ssAlter admits only records that add marked "New", that is, whose status differs from
        // the one first recorded.
        return service.m_action == QStringLiteral("New");
    case ssExec:
        return service.m_status == QStringLiteral("Executando");
    case ssStop:
        return service.m_status == QStringLiteral("Parado");
    case ssPause:
        return service.m_status == QStringLiteral("Pausado");
    case ssPend:
        return service.m_status == QStringLiteral("Pendente");
    }
    return false;
}

int TWServiceMan::rowOf(const QString &name) const {
    for (int row = 1; row < m_grid->gridRowCount(); ++row) {
        // The scan gives up while closing, and callers treat -1 as not in the grid.
        if (closing())
            return -1;
        if (m_grid->cell(row, scName) == name)
            return row;
    }
    return -1;
}

void TWServiceMan::add(TWService service) {
    // A known service keeps its original m_statusIni and is marked "New" when its status has moved
    // away from it, for example first seen "Parado" and now "Executando". A reading that is back
    // at its initial status keeps the default action. A new service records its current status as
    // its initial one.
    if (find(service) >= 0) {
        const TWService &stored = m_services[m_index];
        if (stored.m_statusIni != service.m_status)
            service.m_action = QStringLiteral("New");
        service.m_statusIni = stored.m_statusIni;
        update(service);
    } else {
        service.m_statusIni = service.m_status;
        m_services.push_back(service);
        m_index = count() - 1;
    }
    // The filter: a row that no longer matches leaves the grid rather than going stale.
    if (shown(service))
        putInGrid(service);
    else if (const int row = rowOf(service.m_name); row > 0)
        m_grid->removeGridRow(row);
}

void TWServiceMan::putInGrid(const TWService &service) {
    int row = rowOf(service.m_name);
    const bool isNew = row < 0;
    if (isNew)
        row = m_grid->gridRowCount() - 1; // the empty last row
    const QString cells[kServiceColumns] = {service.m_action,
                                            service.m_name,
                                            service.m_displayName,
                                            service.m_status,
                                            QString::number(service.m_pid),
                                            service.m_memStr,
                                            service.m_myStatus};
    for (int column = 0; column < kServiceColumns; ++column)
        m_grid->setCell(row, column, cells[column]);
    // The spare row has just been filled, so a new empty last row is appended to keep the
    // spare-row rule.
    if (isNew)
        m_grid->addRow();
}

// ---- passes -------------------------------------------------------------------------------

void TWServiceMan::tick() {
    // m_countThread keeps a second read from being queued while one is in flight.
    if (m_countThread > 0 || closing())
        return;
    ++m_countThread;
    m_pool.start([this] {
        auto units = m_servicesApi.listServices();
        // The units are moved into a lambda queued to this object, so applyPass and all record and
        // grid work run on this object's thread.
        QMetaObject::invokeMethod(
            this, [this, units = std::move(units)] { applyPass(units); }, Qt::QueuedConnection);
    });
}

void TWServiceMan::applyPass(
    const std::optional<std::vector<norva::platform::TServiceUnit>> &units) {
    // Every way out of applyPass calls threadDone; otherwise m_countThread would stay above zero
    // and tick would never read again.
    if (closing()) {
        threadDone();
        return;
    }
    if (!units) {
        // With no manager, the records and the grid are left as they were.
        m_hasManager = false;
        threadDone();
        emit passDone();
        return;
    }
    m_hasManager = true;
    m_grid->beginUpdate();
    QSet<QString> listed;
    for (const auto &unit : *units) {
        if (closing())
            break;
        TWService service;
        service.m_machine = m_machine;
        const qint64 memory =
            unit.mainPid > 0 ? m_processes.residentMemory(unit.mainPid).value_or(0) : 0;
        service.setName(QString::fromStdString(unit.name), unit.mainPid, memory);
        service.m_displayName = QString::fromStdString(unit.description);
        service.setMyStatus(serviceLongStatus(unit.state));
        if (m_isFirst)
            service.m_statusIni = service.m_status;
        listed.insert(service.m_name);
        add(service);
    }
    // A service the manager no longer knows has no state to show.
    if (!closing()) {
        // Walking backwards lets erase remove records without skipping the one after.
        for (int i = count() - 1; i >= 0; --i) {
            if (listed.contains(m_services[i].m_name))
                continue;
            if (const int row = rowOf(m_services[i].m_name); row > 0)
                m_grid->removeGridRow(row);
            m_services.erase(m_services.begin() + i);
        }
        // Erasing shifts the records, so the cursor is reset instead of being left on a different
        // service.
        m_index = -1;
    }
    // If closing cut the loop short, the removal step is skipped but the batch is still closed.
    m_grid->endUpdate();
    threadDone();
    emit passDone();
}

void TWServiceMan::threadDone() {
    --m_countThread;
    // m_isFirst turns false after the first pass finishes, whether or not a manager answered.
    m_isFirst = false;
}

void TWServiceMan::setServiceShow(TServiceShow show) {
    // The grid is emptied before the filter changes. If a read is already in flight, tick does
    // nothing, and that read's applyPass refills the grid under the new filter.
    m_grid->clear();
    m_serviceShow = show;
    tick();
}

// ---- start and stop -----------------------------------------------------------------------

TWServiceMan::TPopupState TWServiceMan::popupState(int row) const {
    TPopupState state;
    // The popup goes by the grid's Status cell, so a pending or paused service offers neither
    // action.
    const QString status = m_grid->cell(row, scStatus);
    state.start = status == QStringLiteral("Parado");
    state.stop = status == QStringLiteral("Executando");
    return state;
}

bool TWServiceMan::serviceStart(const QString &name) {
    return control(name, TServiceCommand::Start);
}

bool TWServiceMan::serviceStop(const QString &name) {
    return control(name, TServiceCommand::Stop);
}

bool TWServiceMan::control(const QString &name, TServiceCommand command) {
    // An empty name, or one with no record, asks for nothing and returns false.
    TWService *service = name.isEmpty() ? nullptr : findByName(name);
    if (!service)
        return false;
    // The action column shows the request, "IBK" for start and "PBK" for stop, until the next pass
    // replaces the record.
    service->m_action =
        command == TServiceCommand::Start ? QStringLiteral("IBK") : QStringLiteral("PBK");
    if (shown(*service))
        putInGrid(*service);
    ++m_controls;
    const std::string unit = name.toStdString();
    // The bound is copied now, so a later change to controlBound does not affect a request already
    // queued.
    const auto bound = controlBound;
    m_pool.start([this, unit, command, bound, name] {
        const auto result = m_servicesApi.control(unit, command, bound);
        QMetaObject::invokeMethod(
            this, [this, name, command, result] { controlResult(name, command, result); },
            Qt::QueuedConnection);
    });
    return true;
}

void TWServiceMan::controlResult(const QString &name, TServiceCommand command,
                                 const norva::platform::TServiceResult &result) {
    --m_controls;
    const bool start = command == TServiceCommand::Start;
    const bool done = result.outcome == TServiceOutcome::Done;
    if (done) {
        showAlert(QStringLiteral("O serviço %1 foi %2.")
                      .arg(name, start ? QStringLiteral("iniciado") : QStringLiteral("parado")),
                  talHelp);
    } else {
        showAlert(start ? QStringLiteral("Não foi possivel iniciar o serviço")
                        : QStringLiteral("Não foi possivel parar o serviço"),
                  talBasic);
        QString why;
        switch (result.outcome) {
        case TServiceOutcome::Refused:
            why = QStringLiteral("O gerenciador de serviços não permitiu a operação.");
            break;
        case TServiceOutcome::TimedOut:
            // The bound is reported in whole seconds: the default of 25000 ms reads as 25.
            why = QStringLiteral("A operação não terminou dentro de %1 segundos.")
                      .arg(controlBound.count() / 1000);
            break;
        case TServiceOutcome::NoManager:
            why = QStringLiteral("Nenhum gerenciador de serviços respondeu.");
            break;
        // Any other outcome that is not Done is reported as the service not reaching the requested
        // state.
        default:
            why = QStringLiteral("O serviço %1 não chegou ao estado pedido.").arg(name);
            break;
        }
        // Any text from the service interface is appended after the reason.
        if (!result.message.empty())
            why += QLatin1Char(' ') + QString::fromStdString(result.message);
        showAlert(why, talWarning);
    }
    emit controlDone(name, done);
    // The grid shows the new state at once.
    tick();
}
