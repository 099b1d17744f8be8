#include "process/ui/info_window.h"

#include "shell/form_placement.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmKillerInfo::TfrmKillerInfo(QWidget *aParent)
    : QWidget(aParent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmKillerInfo"));
    setWindowTitle(QStringLiteral("Informações"));
    // It informs only; the window being dropped on keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    const QStringList lines = {
        QStringLiteral("Arraste este ícone até a barra de título de uma janela para fecha-la."),
        QStringLiteral("Lembre-se, ela só poderá ficar aberta de novo se você desmarcá-la na "
                       "lista de matança. Obrigado!"),
        QString(),
        QStringLiteral("Teclas de atalho"),
        QStringLiteral("CTRL - Chama o procedimento KillExe (programa)"),
        QStringLiteral("SHIFT - Criar um grupo iniciando com o processo apontado (não mata o "
                       "processo de imediato)"),
        QStringLiteral("ALT - Força matar o programa que está protegido"),
        QStringLiteral("CTRL+ALT - Ignora programa apontado, usa só o processo"),
        QStringLiteral("CTRL + SHIFT - Tenta matar um grupo, se não existir um grupo para o "
                       "processo força criar grupo"),
        QStringLiteral("Cancelar a janela obtida com o CTRL + SHIFT vai abrir a janela de "
                       "criação de grupo"),
        QString(),
        QStringLiteral("O comportamento das teclas de atalho podem ser alterados pela opçõa "
                       "\"Perguntar antes de matar\""),
    };
    auto *text = new QLabel(lines.join(QLatin1Char('\n')), this);
    text->setObjectName(QStringLiteral("lblInfo"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    setFixedWidth(460);

    FLife.setSingleShot(true);
    FLife.setInterval(kLifeMs);
    connect(&FLife, &QTimer::timeout, this, &QWidget::close);
}

void TfrmKillerInfo::ShowInfo() {
    // The wrapped text decides the height for the fixed width.
    resize(width(), heightForWidth(width()));
    PlaceForm(this, 1, 0);
    show();
    FLife.start();
}
