// Pictures of a folder listing become thumbnails decoded off the UI thread; other files and
// broken pictures keep the listing's icon.
#include "widgets/thumbnail_proxy.h"

#include "support/test_env.h"
#include "support/wait.h"

#include <QFile>
#include <QFileSystemModel>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;
using norva::test::waitFor;

// Fixture with a folder holding a valid picture, a file with a picture extension but text content,
// and an empty text file, listed through QFileSystemModel and viewed through the proxy.
class ThumbnailProxyTest : public ::testing::Test {
protected:
    QString dir = newTestDir(QStringLiteral("thumbs"));
    QFileSystemModel files;
    TThumbnailProxy proxy;

    void SetUp() override {
        QImage red(400, 200, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(dir + QStringLiteral("/foto.png")));
        QFile broken(dir + QStringLiteral("/quebrada.jpg"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("não é uma imagem");
        broken.close();
        QFile text(dir + QStringLiteral("/nota.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.close();
        proxy.setSourceModel(&files);
        files.setRootPath(dir);
        // QFileSystemModel fills its rows on a background thread, so the tests start only once all
        // three files are listed.
        ASSERT_TRUE(waitFor([&] { return files.rowCount(files.index(dir)) == 3; }));
    }
    QModelIndex at(const QString &name) {
        return proxy.mapFromSource(files.index(dir + QLatin1Char('/') + name));
    }
    QSize iconSize(const QString &name) {
        const auto icon = proxy.data(at(name), Qt::DecorationRole).value<QIcon>();
        const auto sizes = icon.availableSizes();
        // An empty QSize stands for an icon without fixed pixmap sizes.
        return sizes.isEmpty() ? QSize() : sizes.first();
    }
    QIcon listingIcon(const QString &name) {
        return files.data(files.index(dir + QLatin1Char('/') + name), Qt::DecorationRole)
            .value<QIcon>();
    }
};

TEST_F(ThumbnailProxyTest, APictureBecomesItsThumbnailScaledInsideTheSize) {
    proxy.setThumbnailSize(QSize(48, 48));
    // Spies are attached before the first data() call, since that call is what starts the
    // decoding.
    QSignalSpy ready(&proxy, &TThumbnailProxy::thumbnailReady);
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
    // The first answer comes at once, from the listing.
    EXPECT_EQ(
        proxy.data(at(QStringLiteral("foto.png")), Qt::DecorationRole).value<QIcon>().cacheKey(),
        listingIcon(QStringLiteral("foto.png")).cacheKey());
    // Decoding finishes later on another thread, so the test polls until the signal arrives; the
    // proxy then reports the row through dataChanged.
    ASSERT_TRUE(waitFor([&] { return ready.count() == 1; }));
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toModelIndex(), at(QStringLiteral("foto.png")));
    // The 400x200 picture fitted inside 48x48 keeps its 2:1 ratio, giving 48x24; at 96x96 below it
    // becomes 96x48.
    EXPECT_EQ(iconSize(QStringLiteral("foto.png")), QSize(48, 24));
    const QImage shown = proxy.data(at(QStringLiteral("foto.png")), Qt::DecorationRole)
                             .value<QIcon>()
                             .pixmap(QSize(48, 24))
                             .toImage();
    // The centre of the 48x24 thumbnail must still be the red fill.
    EXPECT_EQ(shown.pixelColor(24, 12), QColor(Qt::red));

    // A new size decodes again; no size turns thumbnails off.
    proxy.setThumbnailSize(QSize(96, 96));
    // This lookup is what requests the decode at the new size.
    proxy.data(at(QStringLiteral("foto.png")), Qt::DecorationRole);
    ASSERT_TRUE(waitFor([&] { return ready.count() == 2; }));
    EXPECT_EQ(iconSize(QStringLiteral("foto.png")), QSize(96, 48));
    proxy.setThumbnailSize(QSize());
    EXPECT_EQ(
        proxy.data(at(QStringLiteral("foto.png")), Qt::DecorationRole).value<QIcon>().cacheKey(),
        listingIcon(QStringLiteral("foto.png")).cacheKey());
}

TEST_F(ThumbnailProxyTest, BrokenPicturesAndOtherFilesKeepTheListingsIconAndAreAskedOnce) {
    proxy.setThumbnailSize(QSize(48, 48));
    QSignalSpy ready(&proxy, &TThumbnailProxy::thumbnailReady);
    for (const QString &name : {QStringLiteral("quebrada.jpg"), QStringLiteral("nota.txt")})
        proxy.data(at(name), Qt::DecorationRole);
    // Only the broken picture is attempted, so one signal comes, carrying its full path; the text
    // file is never decoded.
    ASSERT_TRUE(waitFor([&] { return ready.count() == 1; }));
    EXPECT_EQ(ready.first().first().toString(), dir + QStringLiteral("/quebrada.jpg"));
    for (const QString &name : {QStringLiteral("quebrada.jpg"), QStringLiteral("nota.txt")})
        EXPECT_EQ(proxy.data(at(name), Qt::DecorationRole).value<QIcon>().cacheKey(),
                  listingIcon(name).cacheKey())
            << name.toStdString();
    // A failed picture is not decoded at every repaint.
    EXPECT_FALSE(waitFor([&] { return ready.count() > 1; }, 300));
}

} // namespace
