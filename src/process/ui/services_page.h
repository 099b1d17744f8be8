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
    // services: the service manager to use; null uses the system's.
    explicit TServicesPage(std::unique_ptr<norva::platform::IServices> services = nullptr,
                           QWidget *parent = nullptr);
    ~TServicesPage() override;

    TWServiceMan &serviceMan() const { return *m_serviceMan; }
    TStringGridModel *model() const { return m_model; }

    // The services timer's run.
    void tick();
    // The popup for grid row row (1 = first row under the header): enables its two actions.
    void preparePopup(int row);
    // "Iniciar" / "Parar" on the first selected row.
    void startSelected();
    void stopSelected();
    // Grid row of the first selected row; 0 when none.
    int selectedRow() const;

    QLabel *m_servicesInfoLabel = nullptr;
    QLabel *m_adminInfoLabel = nullptr;
    QButtonGroup *m_servicesShowGroup = nullptr;
    QTableView *m_servicesGrid = nullptr;
    QMenu *m_servicesMenu = nullptr;
    QAction *m_iniciarAction = nullptr;
    QAction *m_pararAction = nullptr;

signals:
    // A double click on the grid: the PID summary of the main grid's selected row.
    void pidSummaryRequested();

private:
    void showManagerState();

    std::unique_ptr<norva::platform::IServices> m_services;
    TStringGridModel *m_model = nullptr;
    std::unique_ptr<TWServiceMan> m_serviceMan;
};
