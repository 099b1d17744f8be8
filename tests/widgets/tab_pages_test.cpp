/*
 * Checks the helpers that hide, show and select tabs of a QTabWidget by caption. The fixture
 * builds four tabs with accented captions, and each test compares per-tab visibility or the
 * current index after a call.
 */
#include "widgets/tab_pages.h"

#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TabPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The captions hold accented letters, so they are read as UTF-8; the expected lists below
        // follow this order, index 0 to 3.
        for (const char *caption : {"Geral", "Memória", "Serviços", "Ajuda"})
            m_pages.addTab(new QWidget, QString::fromUtf8(caption));
    }
    QList<bool> visible() const {
        QList<bool> visible;
        for (int i = 0; i < m_pages.count(); ++i)
            visible << m_pages.isTabVisible(i);
        return visible;
    }
    QTabWidget m_pages;
};

TEST_F(TabPagesTest, HidesAndShowsTheNamedTabsIgnoringCase) {
    // "Inexistente" matches no tab and is ignored without disturbing the other two captions.
    setTabsVisible(&m_pages, {"GERAL", "serviços", "Inexistente"}, false);
    // Only ASCII letters fold: "SERVIÇOS" with a capital "Ç" is another caption.
    EXPECT_EQ(visible(), QList<bool>({false, true, false, true}));

    setTabsVisible(&m_pages, {"SERVIÇOS"}, true);
    EXPECT_EQ(visible(), QList<bool>({false, true, false, true}));

    setTabsVisible(&m_pages, {"Serviços"}, true);
    EXPECT_EQ(visible(), QList<bool>({false, true, true, true}));
}

TEST_F(TabPagesTest, ActivatesThePageWithTheCaption) {
    EXPECT_TRUE(activatePageByCaption(&m_pages, "ajuda"));
    EXPECT_EQ(m_pages.currentIndex(), 3);
    // "MEMóRIA" matches because its "ó" is already lower case and only ASCII letters differ;
    // "Memoria" without the accent matches nothing.
    EXPECT_TRUE(activatePageByCaption(&m_pages, "MEMóRIA"));
    EXPECT_EQ(m_pages.currentIndex(), 1);
    EXPECT_FALSE(activatePageByCaption(&m_pages, "Memoria"));
    EXPECT_EQ(m_pages.currentIndex(), 1) << "an unknown caption leaves the page as it was";
    // A null tab widget gives false.
    EXPECT_FALSE(activatePageByCaption(nullptr, "Geral"));
}

} // namespace
