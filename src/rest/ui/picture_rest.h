#pragma once

// The slide-show rest: the pictures of a folder, one after the other, on one monitor.

#include "rest/config_form.h"
#include "rest/slide_order.h"
#include "rest/ui/matrix_window.h"

#include <QImage>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class TPictureView;

// Decodes pictures on its own thread, scaled to fit a size (the screen).
class TPictureDecoder : public QObject {
    Q_OBJECT
public:
    // Fits image size into box keeping its proportion.
    static QSize fitted(const QSize &image, const QSize &box);
public slots:
    void decode(int token, const QString &path, const QSize &box);
signals:
    // A null image when the file could not be read.
    void decoded(int token, const QString &path, const QImage &image);
};

class TfrmDescansoPic : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDescansoPic(QWidget *parent = nullptr);
    ~TfrmDescansoPic() override;

    // Loads the list (again with loadAlways, else kept) and shows the first picture.
    void inicializar(const QString &folder);
    // The picture timer's tick: the picture decoded ahead comes in, the next one is decoded.
    void tmrLoadPicTimer();

    bool loadAlways() const { return m_loadAlways; }
    void setLoadAlways(bool on) { m_loadAlways = on; }
    bool random() const { return m_order.random(); }
    void setRandom(bool on) { m_order.setRandom(on); }
    TSlideOrder &order() { return m_order; }
    const QStringList &list() const { return m_order.list(); }
    const QString &folder() const { return m_folder; }
    // The picture on show and its path; empty before the first.
    const QImage &picture() const;
    QString shownPath() const;
    // The next picture is decoded and waits for the tick.
    bool nextReady() const { return m_ready; }
    // The size pictures are scaled to (the screen); the window's own size when not set.
    void setTargetSize(const QSize &size) { m_target = size; }
    // Shows the progress window while the folder is searched (off in tests).
    bool showProgress = true;
    bool closeOnInput = false;

    QTimer tmrLoadPic;
    QLabel *pathLabel = nullptr;
    QPushButton *closeButton = nullptr;

signals:
    // After the paint that first shows path on screen.
    void pictureShown(const QString &path);
    void inputSeen();
    void closed();
    void requestDecode(int token, const QString &path, const QSize &box);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestNext();
    // The view got a new size: the picture prepared ahead is decoded again for it.
    void viewResized();
    void onDecoded(int token, const QString &path, const QImage &image);
    void swapIn();

    QString m_folder;
    bool m_loadAlways = false;
    TSlideOrder m_order;
    void startDecoder();
    QThread m_thread;
    TPictureDecoder *m_decoder = nullptr;
    TPictureView *m_view = nullptr;
    QSize m_target;
    int m_token = 0;
    bool m_decoding = false;
    bool m_ready = false;
    bool m_showWhenReady = false;
    QString m_readyPath;
    QString m_pendingPath; // the picture being prepared
    bool m_requestAfterPaint = false;
    QImage m_readyImage;
    QPoint m_pointerAtShow;
    friend class TPictureView;
};

class TDescansoPicObj : public IRestObject {
public:
    explicit TDescansoPicObj(TRestScreenHook screenHook = {});
    ~TDescansoPicObj() override;

    void show() override;
    void hide();
    void close() override;
    QString status() const override { return m_status; }

    // Made on first use.
    TfrmDescansoPic *form();
    const QString &folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }
    void setLoadAlways(bool on) { m_loadAlways = on; }
    void setRamdom(bool on) { m_ramdom = on; }
    int monitor() const { return m_monitor; }
    void setMonitor(int number) {
        m_monitor = number;
        m_monitorReal = number - 1;
    }
    void setTempoMudaPic(const QString &time) { m_tempoMudaPic = time; }
    void setTransp(int value) { m_transp = clampRestOpacity(value); }
    void setAutoOpen(bool on) { m_autoOpen = on; }
    void setStatus(const QString &status) { m_status = status; }

private:
    TRestScreenHook m_screenHook;
    QPointer<TfrmDescansoPic> m_form;
    QPointer<QScreen> m_screen;
    QString m_folder;
    bool m_loadAlways = false;
    bool m_ramdom = false;
    int m_monitorReal = -2;
    int m_monitor = -1;
    QString m_tempoMudaPic;
    int m_transp = 255;
    bool m_autoOpen = false;
    QString m_status = kStatusClosed;
};
