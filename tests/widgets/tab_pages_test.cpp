#include "widgets/tab_pages.h"

#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TabPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *caption : {"Geral", "Memória", "Serviços", "Ajuda"})
            FPages.addTab(new QWidget, QString::fromUtf8(caption));
    }
    QList<bool> Visible() const {
        QList<bool> visible;
        for (int i = 0; i < FPages.count(); ++i)
            visible << FPages.isTabVisible(i);
        return visible;
    }
    QTabWidget FPages;
};

TEST_F(TabPagesTest, HidesAndShowsTheNamedTabsIgnoringCase) {
    SetTabsVisible(&FPages, {"GERAL", "serviços", "Inexistente"}, false);
    // Only ASCII letters fold: "SERVIÇOS" with a capital "Ç" is another caption.
    EXPECT_EQ(Visible(), QList<bool>({false, true, false, true}));

    SetTabsVisible(&FPages, {"SERVIÇOS"}, true);
    EXPECT_EQ(Visible(), QList<bool>({false, true, false, true}));

    SetTabsVisible(&FPages, {"Serviços"}, true);
    EXPECT_EQ(Visible(), QList<bool>({false, true, true, true}));
}

TEST_F(TabPagesTest, ActivatesThePageWithTheCaption) {
    EXPECT_TRUE(ActivatePageByCaption(&FPages, "ajuda"));
    EXPECT_EQ(FPages.currentIndex(), 3);
    EXPECT_TRUE(ActivatePageByCaption(&FPages, "MEMóRIA"));
    EXPECT_EQ(FPages.currentIndex(), 1);
    EXPECT_FALSE(ActivatePageByCaption(&FPages, "Memoria"));
    EXPECT_EQ(FPages.currentIndex(), 1) << "an unknown caption leaves the page as it was";
    EXPECT_FALSE(ActivatePageByCaption(nullptr, "Geral"));
}

} // namespace
