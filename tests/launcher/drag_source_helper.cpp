// A separate program to drag from: a window that starts a drag of the file URLs given on its
// command line when the left button moves over it, so that the drop reaches the window under
// test through the X server's XDND, as one from a file manager would. It prints "READY x y" (the
// window's centre on the screen) once shown, and "DONE" when the drag ended.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class TDragSource : public QWidget {
public:
    explicit TDragSource(QList<QUrl> urls) : m_urls(std::move(urls)) {
        setWindowTitle(QStringLiteral("drag-source"));
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override {
        m_pressed = event->button() == Qt::LeftButton;
    }
    void mouseMoveEvent(QMouseEvent *) override {
        if (!m_pressed)
            return;
        m_pressed = false;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls(m_urls);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::LinkAction);
        std::printf("DONE\n");
        std::fflush(stdout);
    }

private:
    QList<QUrl> m_urls;
    bool m_pressed = false;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    TDragSource source(urls);
    source.move(40, 40);
    source.show();
    QTimer::singleShot(300, &source, [&source] {
        const QPoint centre = source.mapToGlobal(source.rect().center());
        std::printf("READY %d %d\n", centre.x(), centre.y());
        std::fflush(stdout);
    });
    return app.exec();
}
