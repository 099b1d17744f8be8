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
const QStringList &ServiceGridNames();

// The long status text of a state, and the short status derived from a long text.
QString ServiceLongStatus(norva::platform::TServiceState aState);
QString ServiceShortStatus(const QString &aMyStatus);

// One service as a pass read it.
class TWService {
public:
    QString FMachine;
    QString FName;
    QString FDisplayName;
    QString FStatusIni; // the status it had when first seen
    QString FStatus;    // "Executando", "Parado", "Pausado", "Pendente" or empty
    qint64 FPid = 0;
    qint64 FMem = 0;
    QString FMemStr;
    QString FMyStatus;
    QString FAction = QStringLiteral("DQ");

    // The name, with the process that hosts the service and its memory.
    void setName(const QString &aName, qint64 aPid, qint64 aMem);
    // The long status and the short status it gives.
    void setMyStatus(const QString &aMyStatus);
};

// The services list and its grid. The service manager is read and driven on worker threads;
// the records and the grid are touched on the UI thread only.
class TWServiceMan : public QObject {
    Q_OBJECT
public:
    // aServices is used from worker threads; it must outlive this object.
    TWServiceMan(TStringGridModel *aGrid, norva::platform::IServices &aServices,
                 norva::platform::IProcesses &aProcesses = norva::platform::SystemProcesses(),
                 QObject *aParent = nullptr);
    ~TWServiceMan() override;

    const std::vector<TWService> &p_Services() const { return FServices; }
    int p_Count() const { return int(FServices.size()); }
    TWService *p_ServiceAtu() { return FIndex >= 0 ? &FServices[FIndex] : nullptr; }
    TStringGridModel *p_Grid() const { return FGrid; }
    int p_ThreadsAll() const { return FCountThread; }
    TServiceShow p_ServiceShow() const { return FServiceShow; }
    bool p_IsFirst() const { return FIsFirst; }
    // False once a pass found no service manager.
    bool p_HasManager() const { return FHasManager; }
    const QString &p_Machine() const { return FMachine; }

    int find(const TWService &aService);
    TWService *findByName(const QString &aSvcName);
    void add(TWService aService);
    void putInGrid(const TWService &aService);
    void update(const TWService &aService);

    // A timer run: reads the services on a worker, then applies them here. Skipped while the
    // previous run has not ended.
    void Tick();
    // The pass over what a worker read; nothing means no service manager answered.
    void ApplyPass(const std::optional<std::vector<norva::platform::TServiceUnit>> &aUnits);
    void threadDone();
    // "Mostrar serviços": empties the grid and refills it with the next pass, which runs now.
    void SetServiceShow(TServiceShow aShow);
    // "Iniciar" / "Parar" for the service named aName: runs on a worker, bounded; the outcome
    // comes back as an alert and the grid is read again. False when nothing was asked.
    bool ServiceStart(const QString &aName);
    bool ServiceStop(const QString &aName);
    // Which of "Iniciar" and "Parar" the popup offers on grid row aRow.
    struct TPopupState {
        bool start = false;
        bool stop = false;
    };
    TPopupState PopupState(int aRow) const;

    // How long a start or stop may take before it is reported as not done.
    std::chrono::milliseconds p_ControlBound{25000};
    std::function<bool()> p_Closing;

signals:
    void passDone();
    void controlDone(const QString &aName, bool aDone);

private:
    bool control(const QString &aName, norva::platform::TServiceCommand aCommand);
    void controlResult(const QString &aName, norva::platform::TServiceCommand aCommand,
                       const norva::platform::TServiceResult &aResult);
    bool shown(const TWService &aService) const;
    int rowOf(const QString &aName) const;
    bool closing() const { return p_Closing && p_Closing(); }

    norva::platform::IServices &FServicesApi;
    norva::platform::IProcesses &FProcesses;
    std::vector<TWService> FServices;
    int FIndex = -1;
    TStringGridModel *FGrid;
    int FCountThread = 0;
    int FControls = 0;
    TServiceShow FServiceShow = ssAll;
    bool FIsFirst = true;
    bool FHasManager = true;
    QString FMachine;
    QThreadPool FPool;
};
