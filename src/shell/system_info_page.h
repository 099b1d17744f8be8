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
QString probeOpenGlVersion();

// Page 4 of the main window: the computer's facts and the special folders. Nothing is read until
// Fill, which the "Informações" button calls each time.
class TSystemInfoPage : public QWidget {
    Q_OBJECT
public:
    // Without a source this machine is read.
    explicit TSystemInfoPage(std::unique_ptr<ISystemInfoSource> source = {},
                             QWidget *parent = nullptr);
    ~TSystemInfoPage() override;

    // Sets every label and refills the folder list.
    void fill();
    // Opens the selected folder (the last one selected when several are); nothing without one.
    void openSelectedFolder();

    QTabWidget *m_pcInfoPages = nullptr;
    QLabel *m_pcTypeLabel = nullptr, *m_pcNameLabel = nullptr, *m_manufacturerLabel = nullptr,
           *m_bitsLabel = nullptr, *m_frequenciaLabel = nullptr, *m_vendorStringLabel = nullptr;
    QLabel *m_idUserLabel = nullptr, *m_idWorkGLabel = nullptr, *m_idOwnerLabel = nullptr,
           *m_idDomainLabel = nullptr, *m_idCommentLabel = nullptr, *m_idCompanyLabel = nullptr,
           *m_timeRunLabel = nullptr;
    QLabel *m_bdeLabel = nullptr, *m_adoLabel = nullptr, *m_directXLabel = nullptr,
           *m_internetExplorerLabel = nullptr, *m_openGLLabel = nullptr;
    QLabel *m_winNameLabel = nullptr, *m_winTypeLabel = nullptr;
    QListWidget *m_sysFoldersList = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<ISystemInfoSource> m_source;
};
