#include "shell/control_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmControlPanel::TfrmControlPanel(QWidget *aParent)
    : TformBasic(QStringLiteral("Norva Labs - Painel de controle"), aParent) {
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    pgcPanel = new QTabWidget(clientArea());
    pgcPanel->setObjectName(QStringLiteral("pgcPanel"));
    layout->addWidget(pgcPanel);

    auto *general = new QWidget(pgcPanel);
    auto *form = new QFormLayout(general);
    chkAskToKill = new QCheckBox(QStringLiteral("Perguntar antes de cancelar um processo"), general);
    chkAskToKillG =
        new QCheckBox(QStringLiteral("Perguntar antes de cancelar um grupo de trabalho"), general);
    spinTimeToKillG = new QSpinBox(general);
    spinTimeToKillG->setRange(0, 3600);
    spinTimeToKillG->setSuffix(QStringLiteral(" s"));
    form->addRow(chkAskToKill);
    form->addRow(chkAskToKillG);
    form->addRow(QStringLiteral("Espera antes de cancelar um grupo:"), spinTimeToKillG);
    pgcPanel->addTab(general, QStringLiteral("Processos"));
}

void TfrmControlPanel::AddPage(QWidget *aWindow, const QString &aCaption) {
    auto *page = new QWidget(pgcPanel);
    DockControl(aWindow, page);
    pgcPanel->addTab(page, aCaption);
}
