/*
 * Runs a full-screen slide show of a folder's pictures on one monitor, decoding the next picture
 * on a worker thread while the current one is on show. TfrmDescansoPic asks TPictureDecoder for a
 * picture through the queued requestDecode signal and tags each request with a rising token. Of
 * the decoded replies, only the one carrying the latest token is kept. The picture timer's tick
 * swaps the prepared image into TPictureView, and that view's paint then starts the next decode,
 * so at most one picture waits ahead. TDescansoPicObj sets the window up from its settings, picks
 * its screen and closes it on input or when that screen is removed.
 */
#include "rest/ui/picture_rest.h"

#include "core/log.h"
#include "core/util_text.h"
#include "rest/rest_time.h"
#include "rest/ui/rest_screens.h"
#include "widgets/splash_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// An empty image or box returns image unchanged. Otherwise it returns the largest size of the same
// proportion that fits inside box: for example, 4000x3000 in 1920x1080 gives 1440x1080. The result
// can be larger than image; decode caps that.
QSize TPictureDecoder::fitted(const QSize &image, const QSize &box) {
    if (image.isEmpty() || box.isEmpty())
        return image;
    return image.scaled(box, Qt::KeepAspectRatio);
}

void TPictureDecoder::decode(int token, const QString &path, const QSize &box) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // When the size is unknown, no scaling is set and the full picture is decoded.
    if (size.isValid()) {
        // Scaled while decoding (JPEG decodes at a fraction directly), never enlarged.
        const QImageIOHandler::Transformations t = reader.transformation();
        // setScaledSize works on the stored orientation, while box applies to the picture as
        // shown, so a 90° rotation transposes the sizes in both directions. For example, a stored
        // 4000x3000 rotated picture is shown as 3000x4000, fits 1920x1080 as 810x1080, and the
        // reader scales it to 1080x810.
        const bool swapped = t & QImageIOHandler::TransformationRotate90;
        const QSize shown = swapped ? size.transposed() : size;
        QSize target = fitted(shown, box);
        // A picture smaller than box, such as 800x600 in 1920x1080, stays 800x600 rather than
        // growing to 1440x1080.
        if (target.width() > shown.width() || target.height() > shown.height())
            target = shown;
        reader.setScaledSize(swapped ? target.transposed() : target);
    }
    QImage image = reader.read();
    // A failed read is logged and still reported as a null image, so the window moves on. Any
    // other format is converted here, on the worker, to 32-bit RGB (premultiplied when the picture
    // has alpha), so the paint does not have to convert it.
    if (image.isNull())
        addLog(QStringLiteral("Descanso pic - imagem não lida: %1 (%2)")
                   .arg(path, reader.errorString()));
    else if (image.format() != QImage::Format_RGB32 &&
             image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    // The token goes back unchanged so the window can drop replies to requests that are out of
    // date.
    emit decoded(token, path, image);
}

// The picture, centred on black in proportion.
class TPictureView : public QWidget {
public:
    explicit TPictureView(TfrmDescansoPic *owner) : QWidget(owner), m_owner(owner) {
        // The view paints every pixel itself (black margins plus the picture), so Qt need not
        // clear it first. Mouse tracking lets pointer moves reach the window's event filter.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }
    void setPicture(const QImage &image, const QString &path) {
        m_image = image;
        m_path = path;
        m_announce = true;
        update();
    }
    const QImage &image() const { return m_image; }
    const QString &path() const { return m_path; }

protected:
    // A new size may mean the prepared picture must be decoded again; the owner decides.
    void resizeEvent(QResizeEvent *) override { m_owner->viewResized(); }
    void paintEvent(QPaintEvent *event) override {
        {
            QPainter p(this);
            const QSize size = TPictureDecoder::fitted(m_image.size(), this->size());
            const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                               size);
            // Black only around the picture: a full-screen fill would double the paint.
            const QRegion around = QRegion(event->rect()) - QRegion(target);
            for (const QRect &part : around)
                p.fillRect(part, Qt::black);
            if (!m_image.isNull()) {
                // A picture decoded at the shown size is copied without scaling, and only for the
                // exposed part. Any other size is scaled smoothly on every paint.
                if (size == m_image.size()) {
                    const QRect exposed = event->rect().intersected(target);
                    p.drawImage(exposed.topLeft(), m_image, exposed.translated(-target.topLeft()));
                } else {
                    p.setRenderHint(QPainter::SmoothPixmapTransform);
                    p.drawImage(target, m_image);
                }
            }
        }
        // Only the first paint after setPicture announces the picture. The decode that swapIn put
        // off starts here, once the picture has been drawn.
        if (m_announce) {
            m_announce = false;
            emit m_owner->pictureShown(m_path);
            if (m_owner->m_requestAfterPaint) {
                m_owner->m_requestAfterPaint = false;
                m_owner->requestNext();
            }
        }
    }

private:
    TfrmDescansoPic *m_owner;
    QImage m_image;
    QString m_path;
    bool m_announce = false;
};

TfrmDescansoPic::TfrmDescansoPic(QWidget *parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Descanso pic"));
    setObjectName(QStringLiteral("frmDescansoPic"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(220, 220, 220));
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 0);
    top->addStretch(1);
    closeButton = new QPushButton(QStringLiteral("Fechar"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    top->addWidget(closeButton);
    layout->addLayout(top);
    m_view = new TPictureView(this);
    // The view and the path label pass their events to eventFilter, which handles close-on-input.
    m_view->installEventFilter(this);
    layout->addWidget(m_view, 1);
    pathLabel = new QLabel(this);
    pathLabel->setObjectName(QStringLiteral("lblPath"));
    pathLabel->setMouseTracking(true);
    pathLabel->installEventFilter(this);
    layout->addWidget(pathLabel);
    setMouseTracking(true);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(&tmrLoadPic, &QTimer::timeout, this, &TfrmDescansoPic::tmrLoadPicTimer);
}

void TfrmDescansoPic::startDecoder() {
    // The decoder is made on the first request only. It lives on m_thread and is deleted there
    // when the thread finishes. Both signal links are queued, so decode runs on the worker and
    // onDecoded runs back on this window's thread.
    if (m_decoder)
        return;
    m_decoder = new TPictureDecoder;
    m_decoder->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_decoder, &QObject::deleteLater);
    connect(this, &TfrmDescansoPic::requestDecode, m_decoder, &TPictureDecoder::decode,
            Qt::QueuedConnection);
    connect(m_decoder, &TPictureDecoder::decoded, this, &TfrmDescansoPic::onDecoded,
            Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("rest-picture-decoder"));
    m_thread.start(QThread::LowPriority);
}

// Quitting finishes the thread, which deletes the decoder. Waiting blocks until any decode in
// progress has returned.
TfrmDescansoPic::~TfrmDescansoPic() {
    m_thread.quit();
    m_thread.wait();
}

const QImage &TfrmDescansoPic::picture() const {
    return m_view->image();
}

QString TfrmDescansoPic::shownPath() const {
    return m_view->path();
}

void TfrmDescansoPic::inicializar(const QString &folder) {
    m_folder = folder;
    // With a list already loaded and loadAlways off, the list is kept. A ready picture comes in at
    // once; otherwise one is requested unless a decode is already running. m_showWhenReady makes a
    // running or new decode show as soon as it arrives.
    if (!m_order.isEmpty() && !m_loadAlways) {
        m_showWhenReady = !m_ready;
        if (m_ready)
            swapIn();
        else if (!m_decoding)
            requestNext();
        return;
    }
    std::unique_ptr<TfrmSplashSearchFile> progress;
    if (showProgress) {
        progress = std::make_unique<TfrmSplashSearchFile>();
        progress->setWindowFlag(Qt::WindowStaysOnTopHint);
        progress->changeWorkInfo(QStringLiteral("Processando... Aguarde por favor!"));
        progress->addInfo(QStringLiteral("Inicializando pesquisa..."));
        progress->show();
    }
    QStringList list;
    // A search that throws is logged and leaves the list empty.
    try {
        list = slideShowList(folder, [&](int index, const QString &path) {
            if (progress)
                progress->found(index, QStringLiteral("Pic Encontrado... ") + path);
        });
        if (progress) {
            progress->addInfo(QStringLiteral("Iniciando atualização de itens"));
            progress->begin(QStringLiteral("Processando Itens"));
            for (int i = 0; i < list.size(); ++i)
                progress->item(i + 1, static_cast<int>(list.size()), shortenMiddle(list.at(i), 55));
            progress->end(QStringLiteral("Itens finalizados"));
        }
    } catch (const std::exception &e) {
        addLog(QStringLiteral("Descanso pic - Inicializar : ") + QString::fromUtf8(e.what()));
    }
    m_order.setList(list);
    // The previous list's picture decoded ahead may not belong to the new one.
    ++m_token;
    // The hand-over state is reset so the first picture of the new list shows as soon as it is
    // decoded.
    m_requestAfterPaint = false;
    m_decoding = false;
    m_ready = false;
    m_showWhenReady = true;
    requestNext();
}

void TfrmDescansoPic::requestNext() {
    const QString path = m_order.next();
    // An empty path from the order means there is nothing to request, and the flags stay as they
    // were.
    if (path.isEmpty())
        return;
    startDecoder();
    m_requestAfterPaint = false; // a tick came before the paint (a window not exposed)
    m_pendingPath = path;
    m_decoding = true;
    m_ready = false;
    // Decoded at the size it is shown at, so a paint only copies it.
    const QSize box = m_view->isVisible() && !m_view->size().isEmpty() ? m_view->size()
                      : m_target.isValid()                             ? m_target
                                                                       : size();
    emit requestDecode(++m_token, path, box);
}

void TfrmDescansoPic::viewResized() {
    // Only a picture still being decoded, or decoded and waiting, is redone. Once it has been
    // swapped in, both flags are false, and a resize changes only how it is painted. The new token
    // makes the reply for the old size be dropped.
    if ((!m_decoding && !m_ready) || m_pendingPath.isEmpty() || m_view->size().isEmpty())
        return;
    // A picture decoded for another size would be scaled at every paint.
    m_decoding = true;
    m_ready = false;
    emit requestDecode(++m_token, m_pendingPath, m_view->size());
}

void TfrmDescansoPic::onDecoded(int token, const QString &path, const QImage &image) {
    // Replies to requests that were superseded by a resize, a new list or a new request are
    // ignored.
    if (token != m_token)
        return;
    m_decoding = false;
    m_ready = true;
    m_readyPath = path;
    m_readyImage = image;
    // The picture is shown at once only when a tick or the first start is waiting for it;
    // otherwise it waits for the next tick.
    if (m_showWhenReady)
        swapIn();
}

// If a picture is ready, it is shown now. If one is still decoding, it is flagged to show on
// arrival. If neither, for instance after an empty path, a new decode is requested.
void TfrmDescansoPic::tmrLoadPicTimer() {
    if (m_ready)
        swapIn();
    else if (m_decoding)
        m_showWhenReady = true; // a slow decode comes in as soon as it is done
    else
        requestNext();
}

void TfrmDescansoPic::swapIn() {
    // The waiting flags are cleared first. The prepared image is released after it is handed over,
    // so only the view keeps it.
    m_showWhenReady = false;
    m_ready = false;
    // A picture that could not be read shows nothing new.
    const bool painting = !m_readyImage.isNull() && m_view->isVisible();
    if (!m_readyImage.isNull()) {
        m_view->setPicture(m_readyImage, m_readyPath);
        pathLabel->setText(m_readyPath);
    }
    // When nothing will be painted (the view is hidden or the picture is null), no paint would
    // start the next decode, so it is requested here at once.
    m_readyImage = QImage();
    // The next decode starts once this picture is on screen: on a busy machine the worker would
    // otherwise take the processor from the paint.
    if (painting)
        m_requestAfterPaint = true;
    else
        requestNext();
}

void TfrmDescansoPic::closeEvent(QCloseEvent *event) {
    // Stopping the timer keeps ticks from requesting decodes for a closed window. closed is
    // emitted after the base handling.
    tmrLoadPic.stop();
    QWidget::closeEvent(event);
    emit closed();
}

void TfrmDescansoPic::keyPressEvent(QKeyEvent *event) {
    // With closeOnInput set, any key is swallowed and only reported; the owner does the closing.
    if (closeOnInput) {
        emit inputSeen();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmDescansoPic::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (closeOnInput &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::Wheel)) {
        // Clicks and wheel turns always count and are consumed. A move counts only once the
        // pointer is 3 or more pixels (Manhattan distance) from where it was at the last Show. For
        // example, a move by (+1,+1) has length 2 and is ignored.
        if (type != QEvent::MouseMove ||
            (QCursor::pos() - m_pointerAtShow).manhattanLength() >= 3) {
            emit inputSeen();
            return true;
        }
    }
    // A Show of a filtered widget records the pointer position that the move test measures from.
    if (type == QEvent::Show)
        m_pointerAtShow = QCursor::pos();
    return QWidget::eventFilter(watched, event);
}

TDescansoPicObj::TDescansoPicObj(TRestScreenHook screenHook)
    : m_screenHook(std::move(screenHook)) {}

TfrmDescansoPic *TDescansoPicObj::form() {
    // The window is made once and kept in a QPointer, which reads null after the window is
    // destroyed. Each link uses the form as its context, so it ends with the form. Closing sets
    // the status, input closes the rest, and removal of the screen it shows on closes it too.
    if (m_form)
        return m_form;
    auto *form = new TfrmDescansoPic;
    m_form = form;
    QObject::connect(form, &TfrmDescansoPic::closed, form, [this] { m_status = kStatusClosed; });
    QObject::connect(form, &TfrmDescansoPic::inputSeen, form, [this] { close(); });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, form, [this](QScreen *screen) {
        if (screen == m_screen)
            close();
    });
    return form;
}

TDescansoPicObj::~TDescansoPicObj() {
    // close() stops the timer and closes the window if it is visible before the window is deleted.
    close();
    delete m_form;
}

void TDescansoPicObj::show() {
    // The hook, when given, picks the screen; otherwise restScreen is called with no configured
    // list. No screen means nothing is shown and the status stays unchanged.
    QScreen *screen = m_screenHook ? m_screenHook(m_monitorReal) : restScreen(m_monitorReal);
    if (!screen)
        return;
    m_screen = screen;
    TfrmDescansoPic *f = form();
    f->setLoadAlways(m_loadAlways);
    f->setRandom(m_ramdom);
    // The interval comes from the configured time text, and only a positive interval starts the
    // timer.
    const int ms = restIntervalMs(m_tempoMudaPic);
    f->tmrLoadPic.setInterval(ms);
    if (ms > 0)
        f->tmrLoadPic.start(); // 0: one picture, no spinning timer
    // Opacity is m_transp out of 255: for example, 128 gives about 0.5.
    f->setWindowOpacity(m_transp / 255.0);
    // The flags are set before showing because changing them on a shown window hides it.
    f->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    f->closeOnInput = m_autoOpen;
    // The screen's size is the decode size until the view has a size of its own.
    f->setTargetSize(screen->geometry().size());
    moveToScreen(f, screen);
    f->setGeometry(screen->geometry());
    f->showFullScreen();
    f->raise();
    f->activateWindow();
    m_status = kStatusShowing;
    // Loading comes last, with the window already shown, so the first decode can use the view's
    // size.
    f->inicializar(m_folder);
}

void TDescansoPicObj::hide() {
    if (m_form) {
        m_form->tmrLoadPic.stop();
        m_form->hide();
    }
    m_status = kStatusHided;
}

void TDescansoPicObj::close() {
    // close() is called only on a visible window. The timer is stopped either way, and the status
    // is set to closed even when there is no window.
    if (m_form && m_form->isVisible())
        m_form->close();
    if (m_form)
        m_form->tmrLoadPic.stop();
    m_status = kStatusClosed;
}
