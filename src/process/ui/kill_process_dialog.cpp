#include "process/ui/kill_process_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kMatarProcesso = QStringLiteral("Matar processo");
const QString kMatarPrograma = QStringLiteral("Matar programa");

QLabel *PlainLabel(const QString &aText, QWidget *aParent) {
    auto *label = new QLabel(aText, aParent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TfrmKillProcess::TfrmKillProcess(QWidget *aParent) : QDialog(aParent) {
    setObjectName(QStringLiteral("frmKillProcess"));
    setWindowTitle(FCaption);
    setModal(true);
    resize(640, 412);

    pgcKill = new QTabWidget(this);
    auto *pageProcesso = new QWidget(pgcKill);
    auto *processoLayout = new QVBoxLayout(pageProcesso);
    processoLayout->addWidget(PlainLabel(QStringLiteral("Processo encontrado"), pageProcesso));
    // Outside text: a window title is shown as it is, never as markup.
    lblProcesso = PlainLabel(QString(), pageProcesso);
    lblProcesso->setWordWrap(true);
    lblProcesso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    processoLayout->addWidget(lblProcesso);
    processoLayout->addStretch();
    btnMatarProcesso = new QPushButton(kMatarProcesso, pageProcesso);
    processoLayout->addWidget(btnMatarProcesso, 0, Qt::AlignRight);
    pgcKill->addTab(pageProcesso, QStringLiteral("Matar Processo"));

    auto *pagePrograma = new QWidget(pgcKill);
    auto *programaLayout = new QVBoxLayout(pagePrograma);
    programaLayout->addWidget(PlainLabel(QStringLiteral("Programa encontrado"), pagePrograma));
    mmoPrograma = new QPlainTextEdit(pagePrograma);
    mmoPrograma->setReadOnly(true);
    programaLayout->addWidget(mmoPrograma);
    auto *programaRow = new QHBoxLayout;
    chkTodas = new QCheckBox(QStringLiteral("Todas as instâncias abertas"), pagePrograma);
    programaRow->addWidget(chkTodas);
    programaRow->addStretch();
    btnMatarPrograma = new QPushButton(kMatarPrograma, pagePrograma);
    programaRow->addWidget(btnMatarPrograma);
    programaLayout->addLayout(programaRow);
    pgcKill->addTab(pagePrograma, QStringLiteral("Matar Programa"));

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QVBoxLayout(bottom);
    auto *registerRow = new QHBoxLayout;
    chkRegistrar = new QCheckBox(QStringLiteral("Registrar e lembrar..."), bottom);
    registerRow->addWidget(chkRegistrar);
    registerRow->addStretch();
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), bottom);
    registerRow->addWidget(btnCancelar);
    bottomLayout->addLayout(registerRow);
    mmoInfo = new QPlainTextEdit(bottom);
    mmoInfo->setReadOnly(true);
    mmoInfo->setMaximumHeight(64);
    mmoInfo->setPlainText(
        QStringLiteral("Com este diálogo desligado, somente o processo apontado com o mouse será "
                       "morto.\nPara reativar este diálogo acesse configurações e reative "
                       "perguntar antes de matar."));
    bottomLayout->addWidget(mmoInfo);
    auto *offRow = new QHBoxLayout;
    chkNaoMostrar = new QCheckBox(QStringLiteral("Não mostrar mais esse diálogo"), bottom);
    offRow->addWidget(chkNaoMostrar);
    offRow->addStretch();
    btnMatarEFechar = new QPushButton(QStringLiteral("Matar e fechar"), bottom);
    btnMatarEFechar->setEnabled(false);
    offRow->addWidget(btnMatarEFechar);
    bottomLayout->addLayout(offRow);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcKill, 1);
    layout->addWidget(bottom);

    connect(chkNaoMostrar, &QCheckBox::toggled, btnMatarEFechar, &QPushButton::setEnabled);
    connect(chkTodas, &QCheckBox::toggled, this, [this](bool aOn) { FProcInfo.FKillAll = aOn; });
    connect(btnMatarProcesso, &QPushButton::clicked, this, [this] { matarProcesso(true); });
    connect(btnMatarPrograma, &QPushButton::clicked, this, &TfrmKillProcess::matarPrograma);
    connect(btnMatarEFechar, &QPushButton::clicked, this, &TfrmKillProcess::matarEFechar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmKillProcess::Inicializaar() {
    FCaption = QStringLiteral("Kill Process");
    setWindowTitle(FCaption);
    FTodos = false;
    FProcInfo.FKillAll = false;
    lblProcesso->setText(FProcInfo.FProcname);
    mmoPrograma->setPlainText(
        FProcInfo.FProcPath + QLatin1Char('\n') + FProcInfo.FProcExeName + QStringLiteral("\n\n") +
        QStringLiteral("Atenção! Salve seus trabalhos antes de utilizar este recurso."));
    chkTodas->setChecked(false);
    chkRegistrar->setChecked(false);
    pgcKill->setCurrentIndex(0);
}

void TfrmKillProcess::showDialogOff(bool aShow) {
    mmoInfo->setVisible(aShow);
    btnMatarEFechar->setVisible(aShow);
    chkNaoMostrar->setVisible(aShow);
    FGroupCreate = !aShow;
    if (aShow) {
        setWindowTitle(FCaption + QStringLiteral(" - Item"));
        chkRegistrar->setChecked(false);
        chkRegistrar->setEnabled(true);
        btnMatarProcesso->setText(kMatarProcesso);
        btnMatarPrograma->setText(kMatarPrograma);
    } else {
        setWindowTitle(FCaption + QStringLiteral(" - Grupo"));
        chkRegistrar->setChecked(true);
        chkRegistrar->setEnabled(false);
        btnMatarProcesso->setText(QStringLiteral("Registrar"));
        btnMatarPrograma->setText(QStringLiteral("Registrar"));
    }
    FProcInfo.FKillAll = chkRegistrar->isChecked();
}

void TfrmKillProcess::showEvent(QShowEvent *aEvent) {
    // Cancelled until a kill button says otherwise; asking again starts switched on.
    FCancelar = true;
    FDialogOff = false;
    chkNaoMostrar->setChecked(false);
    QDialog::showEvent(aEvent);
}

void TfrmKillProcess::matarProcesso(bool aEmptyPath) {
    FMate = QStringLiteral("Processo");
    if (aEmptyPath)
        FProcInfo.FProcPath.clear();
    FTodos = false;
    FCancelar = false;
    FRegistrar = chkRegistrar->isChecked();
    accept();
}

void TfrmKillProcess::matarPrograma() {
    FMate = QStringLiteral("Programa");
    FTodos = chkTodas->isChecked();
    FCancelar = false;
    FRegistrar = chkRegistrar->isChecked();
    accept();
}

void TfrmKillProcess::matarEFechar() {
    FDialogOff = true;
    if (pgcKill->currentIndex() == 0)
        matarProcesso(false);
    else
        matarPrograma();
}
