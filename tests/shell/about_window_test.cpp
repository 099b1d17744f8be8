/*
 * Checks that TfrmSobreA adds a prefix to its header title while TfrmSobre does not, and that
 * inicializar fills the title, version and Qt labels. The title is shown as plain text, so its
 * markup appears literally.
 */
#include "shell/about_window.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(AboutWindow, ShowsTitleVersionAndQtUnderItsHeader) {
    TfrmSobreA form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sobre"));
    EXPECT_EQ(form.m_topBasicFrame->frameTopTitle(), QStringLiteral("Norva Labs - Sobre"));
    EXPECT_EQ(TfrmSobre().m_topBasicFrame->frameTopTitle(), QStringLiteral("Sobre"));

    form.inicializar(QStringLiteral("<b>Norva Tools</b>"), QStringLiteral("0.1.0"));
    EXPECT_EQ(form.m_tituloLabel->text(), QStringLiteral("<b>Norva Tools</b>"));
    EXPECT_EQ(form.m_tituloLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.m_versaoLabel->text(), QStringLiteral("Versão: 0.1.0"));
    EXPECT_EQ(form.m_qtLabel->text(), QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    EXPECT_FALSE(form.m_descricaoLabel->text().isEmpty());
}
