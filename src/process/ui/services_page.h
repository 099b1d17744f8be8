#pragma once

#include "platform/services.h"
#include "process/services_man.h"

#include <QWidget>

#include <memory>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QTableView;
class TStringGridModel;

// The "Serviços" tab: the machine's services in a grid with a status filter and a popup that
// starts or stops the selected one.
class TServicesPage : public QWidget {
    Q_OBJECT
public:
    // aServices: the service manager to use; null uses the system's.
    explicit TServicesPage(std::unique_ptr<norva::platform::IServices> aServices = nullptr,
                           QWidget *aParent = nullptr);
    ~TServicesPage() override;

    TWServiceMan &ServiceMan() const { return *FServiceMan; }
    TStringGridModel *Model() const { return FModel; }

    // The services timer's run.
    void Tick();
    // The popup for grid row aRow (1 = first row under the header): enables its two actions.
    void PreparePopup(int aRow);
    // "Iniciar" / "Parar" on the first selected row.
    void StartSelected();
    void StopSelected();
    // Grid row of the first selected row; 0 when none.
    int SelectedRow() const;

    QLabel *lblServicesInfo = nullptr;
    QLabel *lblAdminInfo = nullptr;
    QButtonGroup *rgServicesShow = nullptr;
    QTableView *advStrGridServices = nullptr;
    QMenu *pmServices = nullptr;
    QAction *actIniciar = nullptr;
    QAction *actParar = nullptr;

signals:
    // A double click on the grid: the PID summary of the main grid's selected row.
    void pidSummaryRequested();

private:
    void ShowManagerState();

    std::unique_ptr<norva::platform::IServices> FServices;
    TStringGridModel *FModel = nullptr;
    std::unique_ptr<TWServiceMan> FServiceMan;
};
