/*
 * Asks how to kill a found process: page 0 kills by process, page 1 by program, with options to
 * register the choice and to stop asking. inicializar reads m_procInfo, so that must be filled
 * first, and showDialogOff picks item or group mode. Each kill button records m_mate, m_todos and
 * m_registrar and clears m_cancelar before accepting. showEvent sets m_cancelar again on each
 * showing, so a close without a kill button reads as cancelled.
 */
#include "process/ui/kill_process_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Button texts put back when showDialogOff leaves group mode.
const QString kMatarProcesso = QStringLiteral("Matar processo");
const QString kMatarPrograma = QStringLiteral("Matar programa");

QLabel *plainLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Builds both kill pages in a tab widget above a shared bottom area with the register box,
// Cancelar, the stop-asking note and Matar e fechar.
TfrmKillProcess::TfrmKillProcess(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKillProcess"));
    setWindowTitle(m_caption);
    setModal(true);
    resize(640, 412);

    m_killPages = new QTabWidget(this);
    auto *pageProcesso = new QWidget(m_killPages);
    auto *processoLayout = new QVBoxLayout(pageProcesso);
    processoLayout->addWidget(plainLabel(QStringLiteral("Processo encontrado"), pageProcesso));
    // Outside text: a window title is shown as it is, never as markup.
    m_processoLabel = plainLabel(QString(), pageProcesso);
    m_processoLabel->setWordWrap(true);
    m_processoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    processoLayout->addWidget(m_processoLabel);
    processoLayout->addStretch();
    m_matarProcessoButton = new QPushButton(kMatarProcesso, pageProcesso);
    processoLayout->addWidget(m_matarProcessoButton, 0, Qt::AlignRight);
    m_killPages->addTab(pageProcesso, QStringLiteral("Matar Processo"));

    auto *pagePrograma = new QWidget(m_killPages);
    auto *programaLayout = new QVBoxLayout(pagePrograma);
    programaLayout->addWidget(plainLabel(QStringLiteral("Programa encontrado"), pagePrograma));
    m_programaMemo = new QPlainTextEdit(pagePrograma);
    m_programaMemo->setReadOnly(true);
    programaLayout->addWidget(m_programaMemo);
    auto *programaRow = new QHBoxLayout;
    m_todasCheck = new QCheckBox(QStringLiteral("Todas as instâncias abertas"), pagePrograma);
    programaRow->addWidget(m_todasCheck);
    programaRow->addStretch();
    m_matarProgramaButton = new QPushButton(kMatarPrograma, pagePrograma);
    programaRow->addWidget(m_matarProgramaButton);
    programaLayout->addLayout(programaRow);
    m_killPages->addTab(pagePrograma, QStringLiteral("Matar Programa"));

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QVBoxLayout(bottom);
    auto *registerRow = new QHBoxLayout;
    m_registrarCheck = new QCheckBox(QStringLiteral("Registrar e lembrar..."), bottom);
    registerRow->addWidget(m_registrarCheck);
    registerRow->addStretch();
    m_cancelarButton = new QPushButton(QStringLiteral("Cancelar"), bottom);
    registerRow->addWidget(m_cancelarButton);
    bottomLayout->addLayout(registerRow);
    m_infoMemo = new QPlainTextEdit(bottom);
    m_infoMemo->setReadOnly(true);
    m_infoMemo->setMaximumHeight(64);
    m_infoMemo->setPlainText(
        QStringLiteral("Com este diálogo desligado, somente o processo apontado com o mouse será "
                       "morto.\nPara reativar este diálogo acesse configurações e reative "
                       "perguntar antes de matar."));
    bottomLayout->addWidget(m_infoMemo);
    auto *offRow = new QHBoxLayout;
    m_naoMostrarCheck = new QCheckBox(QStringLiteral("Não mostrar mais esse diálogo"), bottom);
    offRow->addWidget(m_naoMostrarCheck);
    offRow->addStretch();
    m_matarEFecharButton = new QPushButton(QStringLiteral("Matar e fechar"), bottom);
    // Disabled until the stop-asking box is checked; the toggled connection below keeps the two in
    // step.
    m_matarEFecharButton->setEnabled(false);
    offRow->addWidget(m_matarEFecharButton);
    bottomLayout->addLayout(offRow);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_killPages, 1);
    layout->addWidget(bottom);

    connect(m_naoMostrarCheck, &QCheckBox::toggled, m_matarEFecharButton, &QPushButton::setEnabled);
    // Checking all instances writes m_killAll straight into m_procInfo; inicializar and
    // showDialogOff overwrite it.
    connect(m_todasCheck, &QCheckBox::toggled, this,
            [this](bool on) { m_procInfo.m_killAll = on; });
    // The process button passes true, so a kill by process drops the program path.
    connect(m_matarProcessoButton, &QPushButton::clicked, this, [this] { matarProcesso(true); });
    connect(m_matarProgramaButton, &QPushButton::clicked, this, &TfrmKillProcess::matarPrograma);
    connect(m_matarEFecharButton, &QPushButton::clicked, this, &TfrmKillProcess::matarEFechar);
    connect(m_cancelarButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the pages from m_procInfo, so it must be set before this call; clears both options and the
// all-instances flag and opens the process page.
void TfrmKillProcess::inicializar() {
    m_caption = QStringLiteral("Kill Process");
    setWindowTitle(m_caption);
    m_todos = false;
    m_procInfo.m_killAll = false;
    m_processoLabel->setText(m_procInfo.m_procname);
    m_programaMemo->setPlainText(
        m_procInfo.m_procPath + QLatin1Char('\n') + m_procInfo.m_procExeName +
        QStringLiteral("\n\n") +
        QStringLiteral("Atenção! Salve seus trabalhos antes de utilizar este recurso."));
    m_todasCheck->setChecked(false);
    m_registrarCheck->setChecked(false);
    m_killPages->setCurrentIndex(0);
}

// show true is item mode: the stop-asking controls show and registering is optional. show false is
// group mode: m_groupCreate is set, registering is forced on and locked, and both kill buttons
// read Registrar.
void TfrmKillProcess::showDialogOff(bool show) {
    m_infoMemo->setVisible(show);
    m_matarEFecharButton->setVisible(show);
    m_naoMostrarCheck->setVisible(show);
    m_groupCreate = !show;
    if (show) {
        setWindowTitle(m_caption + QStringLiteral(" - Item"));
        m_registrarCheck->setChecked(false);
        m_registrarCheck->setEnabled(true);
        m_matarProcessoButton->setText(kMatarProcesso);
        m_matarProgramaButton->setText(kMatarPrograma);
    } else {
        setWindowTitle(m_caption + QStringLiteral(" - Grupo"));
        m_registrarCheck->setChecked(true);
        m_registrarCheck->setEnabled(false);
        m_matarProcessoButton->setText(QStringLiteral("Registrar"));
        m_matarProgramaButton->setText(QStringLiteral("Registrar"));
    }
    // Follows the register box after the mode switch: true in group mode, false in item mode,
    // whatever all-instances held.
    m_procInfo.m_killAll = m_registrarCheck->isChecked();
}

void TfrmKillProcess::showEvent(QShowEvent *event) {
    // Cancelled until a kill button says otherwise; asking again starts switched on.
    m_cancelar = true;
    m_dialogOff = false;
    m_naoMostrarCheck->setChecked(false);
    QDialog::showEvent(event);
}

// emptyPath clears the program path so only the process is recorded; m_todos is always false for a
// process kill.
void TfrmKillProcess::matarProcesso(bool emptyPath) {
    m_mate = QStringLiteral("Processo");
    if (emptyPath)
        m_procInfo.m_procPath.clear();
    m_todos = false;
    m_cancelar = false;
    m_registrar = m_registrarCheck->isChecked();
    accept();
}

void TfrmKillProcess::matarPrograma() {
    m_mate = QStringLiteral("Programa");
    // m_todos follows the all-instances box; m_procInfo.m_killAll already tracks it through the
    // toggled connection.
    m_todos = m_todasCheck->isChecked();
    m_cancelar = false;
    m_registrar = m_registrarCheck->isChecked();
    accept();
}

void TfrmKillProcess::matarEFechar() {
    // Records that asking should stop, then kills from the page on view; page 0 keeps the program
    // path, unlike the process button.
    m_dialogOff = true;
    if (m_killPages->currentIndex() == 0)
        matarProcesso(false);
    else
        matarPrograma();
}
