#include "shell/about_window.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {
QLabel *PlainLabel(QWidget *aParent) {
    auto *label = new QLabel(aParent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}
} // namespace

TfrmSobre::TfrmSobre(QWidget *aParent) : TformBasic(QStringLiteral("Sobre"), aParent) {
    auto *layout = new QVBoxLayout(clientArea());
    layout->addStretch(1);
    lblTitulo = PlainLabel(clientArea());
    QFont font = lblTitulo->font();
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    lblTitulo->setFont(font);
    layout->addWidget(lblTitulo);
    lblVersao = PlainLabel(clientArea());
    layout->addWidget(lblVersao);
    lblQt = PlainLabel(clientArea());
    lblQt->setText(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())));
    layout->addWidget(lblQt);
    layout->addSpacing(12);
    lblDescricao = PlainLabel(clientArea());
    lblDescricao->setText(QStringLiteral(
        "Um conjunto de ferramentas para o dia a dia: encerrador de processos e janelas, "
        "monitor de memória, reprodutor de mídia, atalhos e favoritos, renomeador de arquivos, "
        "descanso de tela e notas."));
    layout->addWidget(lblDescricao);
    layout->addSpacing(12);
    auto *mark = PlainLabel(clientArea());
    mark->setText(QStringLiteral("Norva Labs"));
    layout->addWidget(mark);
    layout->addStretch(2);
}

void TfrmSobre::Inicializar(const QString &aTitle, const QString &aVersion) {
    lblTitulo->setText(aTitle);
    lblVersao->setText(QStringLiteral("Versão: ") + aVersion);
}

TfrmSobreA::TfrmSobreA(QWidget *aParent) : TfrmSobre(aParent) {
    frameTopBasic->setFrameTopTitle(QStringLiteral("Norva Labs - Sobre"));
}
