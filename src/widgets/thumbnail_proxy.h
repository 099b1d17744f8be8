#pragma once

#include <QCache>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QImage>
#include <QSet>
#include <QThreadPool>

// A file list (a model with QFileSystemModel's file path role) whose pictures show as
// thumbnails. Pictures are decoded, scaled to the size, on a worker when a view first asks for
// them; until then, and for a picture that cannot be decoded, the source's icon shows.
class TThumbnailProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit TThumbnailProxy(QObject *parent = nullptr);
    ~TThumbnailProxy() override;

    // An empty size turns thumbnails off. A new size forgets the decoded ones.
    void setThumbnailSize(const QSize &size);
    QSize thumbnailSize() const { return m_size; }

    QVariant data(const QModelIndex &index, int role) const override;

signals:
    // A thumbnail was decoded (or failed to be) and its row was updated.
    void thumbnailReady(const QString &path);

private:
    void decoded(const QString &path, int generation, const QImage &image);

    QSize m_size;
    int m_generation = 0;
    // Made once on the UI thread, not at every paint of the row.
    mutable QCache<QString, QIcon> m_thumbs;
    mutable QSet<QString> m_pending; // queued at this size
    QSet<QString> m_failed;          // not decodable
    mutable QThreadPool m_pool;
};
