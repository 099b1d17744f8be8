/*
 * Tests a page whose content widget comes from a factory, run on the page's first show or on the
 * first reach through a TLazy handle, and never a second time. The content goes below whatever the
 * page's layout already holds, and the handle reports null once that content is deleted.
 */
#include "widgets/lazy_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct LazyPageTest : ::testing::Test {
    LazyPageTest()
        : page(std::make_unique<TLazyPage>([this](QWidget *holder) {
              ++builds;
              auto *made = new QLabel(QStringLiteral("conteúdo"), holder);
              label.set(made);
              return made;
          })) {
        // attach links the handle to the page, which is how reaching label before any show, in the
        // second test, makes the page build. The factory's set() gives the handle the label it
        // made.
        label.attach(page.get());
    }
    int builds = 0;
    TLazy<QLabel> label;
    std::unique_ptr<TLazyPage> page;
};

TEST_F(LazyPageTest, FirstShowMakesTheContentOnceBelowWhatThePageAlreadyHolds) {
    // A strip put into the page before it was shown stays first.
    auto *strip = new QLabel(QStringLiteral("faixa"), page.get());
    page->layout()->addWidget(strip);
    EXPECT_FALSE(page->isBuilt());
    EXPECT_EQ(label.ifBuilt(), nullptr);

    page->show();
    ASSERT_TRUE(page->isBuilt());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(label.ifBuilt(), page->builtContent());
    EXPECT_TRUE(label.ifBuilt()->isVisible());
    EXPECT_EQ(page->layout()->indexOf(strip), 0);
    EXPECT_EQ(page->layout()->indexOf(label.ifBuilt()), 1);

    page->hide();
    page->show();
    EXPECT_EQ(builds, 1);
}

TEST_F(LazyPageTest, ReachingTheContentMakesItBeforeAnyShowAndDeletingItIsSeen) {
    EXPECT_EQ(label->text(), QStringLiteral("conteúdo"));
    EXPECT_EQ(builds, 1);
    // Built before any show, the label stays hidden until the page itself is shown.
    EXPECT_FALSE(label.ifBuilt()->isVisible());
    page->show();
    EXPECT_TRUE(label.ifBuilt()->isVisible());

    delete label.ifBuilt();
    EXPECT_EQ(label.ifBuilt(), nullptr);
    EXPECT_EQ(label.get(), nullptr); // never made again
    EXPECT_EQ(builds, 1);
}

} // namespace
