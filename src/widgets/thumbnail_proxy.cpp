#include "widgets/thumbnail_proxy.h"

#include "core/file_classes.h"

#include <QFileSystemModel>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>

namespace {

// The picture scaled inside size while it is decoded (a JPEG decodes at a fraction of its size).
QImage readThumbnail(const QString &path, const QSize &size) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > size.width() || full.height() > size.height()))
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull() && (image.width() > size.width() || image.height() > size.height()))
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

TThumbnailProxy::TThumbnailProxy(QObject *parent) : QIdentityProxyModel(parent) {
    // Decoding stays behind the listing: one picture at a time, and the cache keeps the
    // thumbnails of a large folder (cost in KiB, about 64 MiB).
    m_pool.setMaxThreadCount(1);
    m_thumbs.setMaxCost(64 * 1024);
}

TThumbnailProxy::~TThumbnailProxy() {
    m_pool.clear();
    m_pool.waitForDone();
}

void TThumbnailProxy::setThumbnailSize(const QSize &size) {
    if (size == m_size)
        return;
    m_size = size;
    ++m_generation;
    m_pool.clear();
    m_thumbs.clear();
    m_pending.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QVariant TThumbnailProxy::data(const QModelIndex &index, int role) const {
    if (role != Qt::DecorationRole || m_size.isEmpty() || index.column() != 0)
        return QIdentityProxyModel::data(index, role);
    const QString path =
        QIdentityProxyModel::data(index, QFileSystemModel::FilePathRole).toString();
    if (path.isEmpty() || !isPictureFile(path))
        return QIdentityProxyModel::data(index, role);
    if (const QIcon *thumb = m_thumbs.object(path))
        return *thumb;
    // Asked again after the cache dropped it, never again after it failed.
    if (!m_pending.contains(path) && !m_failed.contains(path)) {
        m_pending.insert(path);
        auto *self = const_cast<TThumbnailProxy *>(this);
        const QSize size = m_size;
        const int generation = m_generation;
        m_pool.start([self, path, size, generation] {
            const QImage image = readThumbnail(path, size);
            // The pool is drained before the proxy goes, so self is alive here.
            QMetaObject::invokeMethod(
                self, [self, path, generation, image] { self->decoded(path, generation, image); },
                Qt::QueuedConnection);
        });
    }
    return QIdentityProxyModel::data(index, role);
}

void TThumbnailProxy::decoded(const QString &path, int generation, const QImage &image) {
    if (generation != m_generation)
        return;
    m_pending.remove(path);
    if (image.isNull())
        m_failed.insert(path);
    else
        m_thumbs.insert(path, new QIcon(QPixmap::fromImage(image)),
                        std::max<int>(1, image.sizeInBytes() / 1024));
    if (auto *files = qobject_cast<QFileSystemModel *>(sourceModel())) {
        const QModelIndex at = mapFromSource(files->index(path));
        if (at.isValid())
            emit dataChanged(at, at, {Qt::DecorationRole});
    }
    emit thumbnailReady(path);
}
