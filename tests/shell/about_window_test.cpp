#include "shell/about_window.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(AboutWindow, ShowsTitleVersionAndQtUnderItsHeader) {
    TfrmSobreA form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sobre"));
    EXPECT_EQ(form.frameTopBasic->FrameTopTitle(), QStringLiteral("Norva Labs - Sobre"));
    EXPECT_EQ(TfrmSobre().frameTopBasic->FrameTopTitle(), QStringLiteral("Sobre"));

    form.Inicializar(QStringLiteral("<b>Norva Tools</b>"), QStringLiteral("0.1.0"));
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("<b>Norva Tools</b>"));
    EXPECT_EQ(form.lblTitulo->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.lblVersao->text(), QStringLiteral("Versão: 0.1.0"));
    EXPECT_EQ(form.lblQt->text(), QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    EXPECT_FALSE(form.lblDescricao->text().isEmpty());
}
