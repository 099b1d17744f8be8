/*
 * These tests cover slideShowList, which gathers picture paths from a folder and its sub-folders
 * and calls a callback for each one as it is found, and TSlideOrder, which hands out the next
 * path. TSlideOrder either walks the list in folder order and wraps at the end, or draws paths in
 * random order from a seeded generator, which leaves the folder position as it was.
 */
#include "rest/slide_order.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(SlideShowList, PicturesOfTheFolderAndItsSubFolders) {
    const QString dir = norva::test::newTestDir("slides");
    QDir(dir).mkdir("sub");
    touch(dir + "/a.png");
    touch(dir + "/b.JPG");
    touch(dir + "/c.webp");
    touch(dir + "/d.jpe");
    touch(dir + "/e.txt");
    touch(dir + "/sub/f.png");
    QStringList found;
    const QStringList list =
        slideShowList(dir, [&](int, const QString &path) { found << QFileInfo(path).fileName(); });
    QStringList names;
    for (const QString &path : list)
        names << QFileInfo(path).fileName();
    // In the order the search found them (upper-case extensions count; .webp, .jpe do not).
    EXPECT_EQ(found, names);
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.png", "b.JPG", "f.png"}));
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(slideShowList(dir + "/missing").isEmpty());
}

TEST(SlideOrder, FolderOrderWraps) {
    TSlideOrder order(1);
    // With no list set, next returns an empty string.
    EXPECT_EQ(order.next(), QString());
    order.setList({"1", "2", "3"});
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << order.next();
    EXPECT_EQ(shown, (QStringList{"1", "2", "3", "1"}));
}

TEST(SlideOrder, ShorterReloadWraps) {
    TSlideOrder order(1);
    order.setList({"1", "2", "3", "4"});
    order.next();
    order.next();
    order.next();
    EXPECT_EQ(order.index(), 3);
    // A new list shorter than the current index starts again at index 0.
    order.setList({"a", "b"});
    EXPECT_EQ(order.index(), 0);
    EXPECT_EQ(order.next(), "a");
}

TEST(SlideOrder, RandomDrawIsSeededAndLeavesTheIndex) {
    const QStringList list{"1", "2", "3", "4", "5", "6"};
    // Two orders with the same seed draw the same sequence.
    TSlideOrder a(42), b(42);
    a.setList(list);
    b.setList(list);
    a.setRandom(true);
    b.setRandom(true);
    QStringList drawnA, drawnB;
    for (int i = 0; i < 6; ++i) {
        drawnA << a.next();
        drawnB << b.next();
    }
    EXPECT_EQ(drawnA, drawnB);
    EXPECT_EQ(a.index(), 0);
    for (const QString &path : drawnA)
        EXPECT_TRUE(list.contains(path));
}

} // namespace
