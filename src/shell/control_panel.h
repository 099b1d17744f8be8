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
    explicit TfrmControlPanel(QWidget *aParent = nullptr);

    // Docks aWindow into a new tab captioned aCaption.
    void AddPage(QWidget *aWindow, const QString &aCaption);

    QTabWidget *pgcPanel = nullptr;
    QCheckBox *chkAskToKill = nullptr;
    QCheckBox *chkAskToKillG = nullptr;
    QSpinBox *spinTimeToKillG = nullptr;
};
