/*
 * Builds a centred column of read-only labels: the title, the version, the Qt version the program
 * runs on, a fixed description and a mark line, with stretches above and below. The title and
 * version labels stay empty until inicializar() fills them, and TfrmSobreA only changes the header
 * title of the same page.
 */
#include "shell/about_window.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {
// Plain text keeps a title or version that holds '<' or '&' from being read as rich text. Word
// wrap lets the long description fit the page width.
QLabel *plainLabel(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}
} // namespace

TfrmSobre::TfrmSobre(QWidget *parent) : TformBasic(QStringLiteral("Sobre"), parent) {
    auto *layout = new QVBoxLayout(clientArea());
    layout->addStretch(1);
    m_tituloLabel = plainLabel(clientArea());
    QFont font = m_tituloLabel->font();
    // The title is 1.8 times the inherited point size, so a 9 pt default becomes 16.2 pt.
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    m_tituloLabel->setFont(font);
    layout->addWidget(m_tituloLabel);
    m_versaoLabel = plainLabel(clientArea());
    layout->addWidget(m_versaoLabel);
    m_qtLabel = plainLabel(clientArea());
    // qVersion() gives the Qt library loaded at run time, which can differ from the one the
    // program was built against.
    m_qtLabel->setText(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())));
    layout->addWidget(m_qtLabel);
    layout->addSpacing(12);
    m_descricaoLabel = plainLabel(clientArea());
    m_descricaoLabel->setText(QStringLiteral(
        "Um conjunto de ferramentas para o dia a dia: encerrador de processos e janelas, "
        "monitor de memória, reprodutor de mídia, atalhos e favoritos, renomeador de arquivos, "
        "descanso de tela e notas."));
    layout->addWidget(m_descricaoLabel);
    layout->addSpacing(12);
    auto *mark = plainLabel(clientArea());
    mark->setText(QStringLiteral("Norva Labs"));
    layout->addWidget(mark);
    layout->addStretch(2);
}

// Must be called after construction: until then the title and version labels show nothing.
void TfrmSobre::inicializar(const QString &title, const QString &version) {
    m_tituloLabel->setText(title);
    m_versaoLabel->setText(QStringLiteral("Versão: ") + version);
}

TfrmSobreA::TfrmSobreA(QWidget *parent) : TfrmSobre(parent) {
    m_topBasicFrame->setFrameTopTitle(QStringLiteral("Norva Labs - Sobre"));
}
