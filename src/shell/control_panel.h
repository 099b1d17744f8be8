#pragma once

#include "widgets/form_basic.h"

class QCheckBox;
class QSpinBox;
class QTabWidget;

// The control panel docked into the main window's settings page: a tab of process options and
// one tab for each settings window docked into it.
class TfrmControlPanel : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmControlPanel(QWidget *parent = nullptr);

    // Docks window into a new tab captioned caption.
    void addPage(QWidget *window, const QString &caption);

    QTabWidget *m_panelPages = nullptr;
    QCheckBox *m_askToKillCheck = nullptr;
    QCheckBox *m_askToKillGCheck = nullptr;
    QSpinBox *m_timeToKillGSpin = nullptr;
};
