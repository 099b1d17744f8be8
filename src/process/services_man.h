#pragma once

#include "platform/processes.h"
#include "platform/services.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <vector>

class TStringGridModel;

// Which services the grid shows.
enum TServiceShow { ssAll = 0, ssAlter, ssExec, ssStop, ssPause, ssPend };

// Columns of the services grid.
enum TServiceColumn {
    scWhatToDo = 0,
    scName,
    scDisplayName,
    scStatus,
    scPid,
    scSize,
    scMyStatus,
    kServiceColumns
};
const QStringList &serviceGridNames();

// The long status text of a state, and the short status derived from a long text.
QString serviceLongStatus(norva::platform::TServiceState state);
QString serviceShortStatus(const QString &myStatus);

// One service as a pass read it.
class TWService {
public:
    QString m_machine;
    QString m_name;
    QString m_displayName;
    QString m_statusIni; // the status it had when first seen
    QString m_status;    // "Executando", "Parado", "Pausado", "Pendente" or empty
    qint64 m_pid = 0;
    qint64 m_mem = 0;
    QString m_memStr;
    QString m_myStatus;
    QString m_action = QStringLiteral("DQ");

    // The name, with the process that hosts the service and its memory.
    void setName(const QString &name, qint64 pid, qint64 mem);
    // The long status and the short status it gives.
    void setMyStatus(const QString &myStatus);
};

// The services list and its grid. The service manager is read and driven on worker threads;
// the records and the grid are touched on the UI thread only.
class TWServiceMan : public QObject {
    Q_OBJECT
public:
    // services is used from worker threads; it must outlive this object.
    TWServiceMan(TStringGridModel *grid, norva::platform::IServices &services,
                 norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
                 QObject *parent = nullptr);
    ~TWServiceMan() override;

    const std::vector<TWService> &services() const { return m_services; }
    int count() const { return int(m_services.size()); }
    TWService *serviceAtu() { return m_index >= 0 ? &m_services[m_index] : nullptr; }
    TStringGridModel *grid() const { return m_grid; }
    int threadsAll() const { return m_countThread; }
    TServiceShow serviceShow() const { return m_serviceShow; }
    bool isFirst() const { return m_isFirst; }
    // False once a pass found no service manager.
    bool hasManager() const { return m_hasManager; }
    const QString &machine() const { return m_machine; }

    int find(const TWService &service);
    TWService *findByName(const QString &svcName);
    void add(TWService service);
    void putInGrid(const TWService &service);
    void update(const TWService &service);

    // A timer run: reads the services on a worker, then applies them here. Skipped while the
    // previous run has not ended.
    void tick();
    // The pass over what a worker read; nothing means no service manager answered.
    void applyPass(const std::optional<std::vector<norva::platform::TServiceUnit>> &units);
    void threadDone();
    // "Mostrar serviços": empties the grid and refills it with the next pass, which runs now.
    void setServiceShow(TServiceShow show);
    // "Iniciar" / "Parar" for the service named name: runs on a worker, bounded; the outcome
    // comes back as an alert and the grid is read again. False when nothing was asked.
    bool serviceStart(const QString &name);
    bool serviceStop(const QString &name);
    // Which of "Iniciar" and "Parar" the popup offers on grid row row.
    struct TPopupState {
        bool start = false;
        bool stop = false;
    };
    TPopupState popupState(int row) const;

    // How long a start or stop may take before it is reported as not done.
    std::chrono::milliseconds controlBound{25000};
    std::function<bool()> closingHook;

signals:
    void passDone();
    void controlDone(const QString &name, bool done);

private:
    bool control(const QString &name, norva::platform::TServiceCommand command);
    void controlResult(const QString &name, norva::platform::TServiceCommand command,
                       const norva::platform::TServiceResult &result);
    bool shown(const TWService &service) const;
    int rowOf(const QString &name) const;
    bool closing() const { return closingHook && closingHook(); }

    norva::platform::IServices &m_servicesApi;
    norva::platform::IProcesses &m_processes;
    std::vector<TWService> m_services;
    int m_index = -1;
    TStringGridModel *m_grid;
    int m_countThread = 0;
    int m_controls = 0;
    TServiceShow m_serviceShow = ssAll;
    bool m_isFirst = true;
    bool m_hasManager = true;
    QString m_machine;
    QThreadPool m_pool;
};
