/*
 * Tests the basic form's header frame and the docking helpers. The header title starts as the
 * caption and then follows setFrameTopTitle, and the frame is 23 px tall. Clicking the header's
 * close button leaves the form shown. dockControl makes a form a child of a site, and floatControl
 * turns it back into a top-level window.
 */
#include "widgets/form_basic.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(FormBasic, HeaderStartsAsCaptionAndTakesItsOwnText) {
    TformBasic form(QStringLiteral("Alertas do projeto"));
    EXPECT_EQ(form.m_topBasicFrame->frameTopTitle(), QStringLiteral("Alertas do projeto"));
    EXPECT_EQ(form.m_topBasicFrame->m_titleLabel->text(), QStringLiteral("Alertas do projeto"));
    form.m_topBasicFrame->setFrameTopTitle(QStringLiteral("Norva Labs - Configuração"));
    EXPECT_EQ(form.m_topBasicFrame->m_titleLabel->text(),
              QStringLiteral("Norva Labs - Configuração"));
    EXPECT_EQ(form.m_topBasicFrame->height(), 23);
}

TEST(FormBasic, HeaderCloseButtonDoesNothingByItself) {
    TformBasic form(QStringLiteral("Sobre"));
    form.show();
    form.m_topBasicFrame->m_closeFormButton->click();
    EXPECT_TRUE(form.isVisible());
}

TEST(FormBasic, DockingMovesAControlIntoASiteAndOutAgain) {
    QWidget site;
    auto *tool = new TformBasic(QStringLiteral("Ferramenta"));
    dockControl(tool, &site);
    EXPECT_EQ(tool->parentWidget(), &site);
    EXPECT_FALSE(tool->isWindow());
    floatControl(tool);
    EXPECT_EQ(tool->parentWidget(), nullptr);
    EXPECT_TRUE(tool->isWindow());
    // floatControl leaves the form without a parent, so the test deletes it itself.
    delete tool;
}
