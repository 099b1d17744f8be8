#pragma once

#include "core/system_info.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QTabWidget;

// The OpenGL version of this display, asked once of a context on an offscreen surface; empty when
// the platform has no OpenGL.
QString ProbeOpenGLVersion();

// Page 4 of the main window: the computer's facts and the special folders. Nothing is read until
// Fill, which the "Informações" button calls each time.
class TSystemInfoPage : public QWidget {
    Q_OBJECT
public:
    // Without a source this machine is read.
    explicit TSystemInfoPage(std::unique_ptr<ISystemInfoSource> aSource = {},
                             QWidget *aParent = nullptr);
    ~TSystemInfoPage() override;

    // Sets every label and refills the folder list.
    void Fill();
    // Opens the selected folder (the last one selected when several are); nothing without one.
    void OpenSelectedFolder();

    QTabWidget *cxPgcPCInfo = nullptr;
    QLabel *lblPCType = nullptr, *lblPCName = nullptr, *lblManufacturer = nullptr,
           *lbl32or64 = nullptr, *lblFrequencia = nullptr, *lblVendorString = nullptr;
    QLabel *lblIDUser = nullptr, *lblIDWorkG = nullptr, *lblIDOwner = nullptr,
           *lblIDDomain = nullptr, *lblIDComment = nullptr, *lblIDCompany = nullptr,
           *lblTimeRun = nullptr;
    QLabel *lblBDE = nullptr, *lblADO = nullptr, *lblDirectX = nullptr,
           *lblInternetExplorer = nullptr, *lblOpenGL = nullptr;
    QLabel *lblWinName = nullptr, *lblWinType = nullptr;
    QListWidget *lstSysFolders = nullptr;

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    std::unique_ptr<ISystemInfoSource> FSource;
};
