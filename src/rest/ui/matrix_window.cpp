/*
 * Draws the "Matrix" rest: green characters falling down one monitor. TfrmMatrix keeps a black
 * image the size of its canvas, and a 40 ms timer adds falling columns at cell-aligned x positions
 * with random end rows. Each tick paints a few glyphs per column into that image, and
 * TMatrixCanvas repaints only the touched rectangles from it. TMatrixForm makes one window on
 * first use, sets its font, case, columns, timers and opacity, then shows it full screen and
 * starts the rain. The strip phrase lives in gCurrentPhrase, shared by every rain window.
 */
#include "rest/ui/matrix_window.h"

#include "core/log.h"
#include "rest/rest_time.h"
#include "rest/slide_order.h"
#include "rest/ui/rest_screens.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QTime>
#include <QVBoxLayout>

namespace {
const QString kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
const QString kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
QString gCurrentPhrase; // shared by every rain window

// True for the four event kinds that count as user input: key press, mouse button press, pointer
// move and wheel.
bool isInput(const QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}
} // namespace

// The static flag makes the registration run once per process. A font file that is absent is
// skipped without a log entry; only one that exists but fails to register is logged.
void loadMatrixFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QString dir = QCoreApplication::applicationDirPath();
    for (const char *name : {"matrix code nfi.ttf", "Matrix_vs_Miltown.ttf"}) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(name);
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) < 0)
            addLog(QStringLiteral("Descanso - fonte não carregada: ") + path);
    }
}

// The rain area: copies the exposed part of the kept image.
class TMatrixCanvas : public QWidget {
public:
    explicit TMatrixCanvas(TfrmMatrix *owner) : QWidget(owner), m_owner(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    // Missing parts are filled from the kept image, so a repaint never loses the rain. Anything
    // outside the image, for example after the canvas grew before ensureImage ran, is painted
    // black.
    void paintEvent(QPaintEvent *event) override {
        QPainter p(this);
        const QRect r = event->rect();
        if (m_owner->m_image.isNull()) {
            p.fillRect(r, Qt::black);
            return;
        }
        p.drawImage(r.topLeft(), m_owner->m_image, r);
        const QRegion outside = QRegion(r) - QRegion(m_owner->m_image.rect());
        for (const QRect &part : outside)
            p.fillRect(part, Qt::black);
    }
    void resizeEvent(QResizeEvent *) override { m_owner->ensureImage(); }

private:
    TfrmMatrix *m_owner;
};

TfrmMatrix::TfrmMatrix(QWidget *parent) : TformBasic(QStringLiteral("Matrix Theme"), parent) {
    setWindowTitle(QStringLiteral("Matrix Theme"));
    setObjectName(QStringLiteral("frmMatrix"));
    // Full screen: the header of the tool windows would only cover the rain.
    m_topBasicFrame->hide();
    connect(m_topBasicFrame->m_closeFormButton, &QPushButton::clicked, this, &QWidget::close);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Four shades of green. buildGlyphs pre-renders every character in each of them, and tick
    // picks one at random per cell.
    m_cor[0] = QColor(0, 128, 0);
    m_cor[1] = QColor(206, 236, 213);
    m_cor[2] = QColor(187, 255, 187);
    m_cor[3] = QColor(22, 79, 24);
    m_c = kUpper;
    m_sorte = std::make_unique<TMySort>();

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_canvas = new TMatrixCanvas(this);
    // The filter is installed on the canvas, the strip and the client area, so input over any of
    // them reaches eventFilter.
    m_canvas->installEventFilter(this);
    layout->addWidget(m_canvas, 1);
    lblMess = new QLabel(QStringLiteral("Inicializando..."), clientArea());
    lblMess->setObjectName(QStringLiteral("lblMess"));
    lblMess->setFixedHeight(kStripHeight);
    lblMess->setStyleSheet(
        QStringLiteral("QLabel { background: black; color: rgb(0, 200, 0); font-size: 16px; }"));
    lblMess->setMouseTracking(true);
    lblMess->installEventFilter(this);
    layout->addWidget(lblMess);
    setMouseTracking(true);
    clientArea()->setMouseTracking(true);
    clientArea()->installEventFilter(this);

    popup = new QMenu(this);
    pausarAction = popup->addAction(QStringLiteral("&Pausar"), this, &TfrmMatrix::pauseToggle);
    pausarAction->setShortcut(QKeySequence(Qt::Key_P));
    reiniciarAction = popup->addAction(QStringLiteral("Limpar e &Reiniciar do ponto onde parou"),
                                       this, &TfrmMatrix::clearKeepGoing);
    reiniciarAction->setShortcut(QKeySequence(Qt::Key_R));
    topoAction = popup->addAction(QStringLiteral("Limpar e Reiniciar do &Topo"), this,
                                  &TfrmMatrix::restartFromTop);
    topoAction->setShortcut(QKeySequence(Qt::Key_T));
    popup->addSeparator();
    fecharAction = popup->addAction(QStringLiteral("&Fechar"), this, &QWidget::close);
    fecharAction->setShortcut(QKeySequence(Qt::Key_F));
    // Adding the actions to the window as well makes the P, R, T and F shortcuts work without the
    // menu being open.
    addActions({pausarAction, reiniciarAction, topoAction, fecharAction});

    timerCreateThread.setInterval(kTickMs);
    connect(&timerCreateThread, &QTimer::timeout, this, &TfrmMatrix::tick);
    // This 60 s default is replaced by TMatrixForm::show, which may also leave the timer off.
    tmrRestart.setInterval(60000);
    // A restart also starts the message timer again if it was stopped but has a positive interval.
    connect(&tmrRestart, &QTimer::timeout, this, [this] {
        restartFromTop();
        if (!tmrMess.isActive() && tmrMess.interval() > 0)
            tmrMess.start();
    });
    connect(&tmrMess, &QTimer::timeout, this, &TfrmMatrix::showMessage);

    loadMatrixFonts();
    // A failure while reading the phrases is logged, so the window is still built, just without
    // phrases.
    try {
        loadPhrases(QCoreApplication::applicationDirPath() + QStringLiteral("/Frases.txt"));
    } catch (const std::exception &e) {
        addLog(QStringLiteral("frmMatrixCreationException: ") + QString::fromUtf8(e.what()));
    }
}

TfrmMatrix::~TfrmMatrix() = default;

const QString &TfrmMatrix::currentPhrase() {
    return gCurrentPhrase;
}

void TfrmMatrix::setMatrixFont(const QString &font) {
    m_matrixFont = font;
}

void TfrmMatrix::loadPhrases(const QString &file) {
    m_frases.clear();
    QFile f(file);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Blank or whitespace-only lines are dropped; the rest are kept untrimmed.
            if (!line.trimmed().isEmpty())
                m_frases << line;
        }
    }
    m_sorte->setList(m_frases);
}

void TfrmMatrix::setCLS(int monitorReal) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *screen = monitorReal >= 0 && monitorReal < screens.size()
                          ? screens.at(monitorReal)
                          : QGuiApplication::primaryScreen();
    setCLSWidth(screen ? screen->geometry().width() : width());
}

void TfrmMatrix::setCLSWidth(int width) {
    // One column fewer than fit. For a width of 1920 that gives 1920 / 10 - 1 = 191 columns at x =
    // 0, 10, …, 1900. A width below 10 gives none.
    m_totalCls = std::max(0, width / kCellWidth - 1);
    m_cls.resize(m_totalCls);
    for (int i = 0; i < m_totalCls; ++i)
        m_cls[i] = i * kCellWidth;
    // The character set goes back to upper case, so setC must run after this to apply the
    // lower-case choice.
    m_c = kUpper;
}

void TfrmMatrix::setC() {
    m_c = m_matrixCaixaAlta ? kUpper : kLower;
}

void TfrmMatrix::buildGlyphs() {
    const QString key = m_matrixFont + QLatin1Char('|') + m_c;
    // The key joins the font and the character set, so glyphs are rebuilt only when either one
    // changed since the last build.
    if (key == m_glyphKey && !m_glyphs.empty())
        return;
    m_glyphKey = key;
    QFont font(m_matrixFont.isEmpty() ? QStringLiteral("Matrix_vs_Miltown") : m_matrixFont);
    font.setPointSize(5);
    // Plain grey-level edges: a coloured subpixel fringe would not be green.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    m_glyphs.clear();
    // Glyphs are stored colour-major: 4 colours × 36 characters = 144 images. The image for colour
    // k and character j is at k * 36 + j.
    m_glyphs.reserve(4 * m_c.size());
    for (const QColor &colour : m_cor) {
        for (const QChar ch : m_c) {
            QImage glyph(kCellWidth, kCellHeight, QImage::Format_RGB32);
            glyph.fill(Qt::black);
            QPainter p(&glyph);
            p.setFont(font);
            p.setPen(colour);
            p.drawText(QRect(0, 0, kCellWidth, kCellHeight), Qt::AlignCenter, QString(ch));
            m_glyphs.push_back(glyph);
        }
    }
}

void TfrmMatrix::ensureImage() {
    const QSize size = m_canvas->size();
    // An empty canvas or an unchanged size keeps the current image.
    if (size.isEmpty() || m_image.size() == size)
        return;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The old rain is copied to the top-left of the new black image, so a resize keeps what was
    // drawn.
    if (!m_image.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, m_image);
    }
    m_image = image;
}

void TfrmMatrix::startRain() {
    ensureImage();
    buildGlyphs();
    // Fallback when the canvas is not laid out yet. A 1920×1080 window gives a 1920×995 image.
    if (m_image.isNull()) {
        // Not laid out yet: the window's own size less the message strip.
        m_image = QImage(std::max(1, width()), std::max(1, height() - kStripHeight),
                         QImage::Format_RGB32);
        m_image.fill(Qt::black);
    }
    // Pointer moves closer than 3 pixels to this point are not treated as input by eventFilter.
    m_pointerAtShow = QCursor::pos();
    m_operation = toResume;
    timerCreateThread.start();
}

void TfrmMatrix::tick() {
    if (m_operation == toTerminate) {
        stopAll();
        close();
        return;
    }
    if (m_image.isNull())
        startRain();
    buildGlyphs();
    // While resuming, each tick adds at most one column, up to 50 at a time. Each column starts at
    // the top and ends at a random row of the image.
    if (m_operation == toResume && quantThreads() < kMaxColumns && !m_cls.empty()) {
        std::uniform_int_distribution<int> col(0, static_cast<int>(m_cls.size()) - 1);
        std::uniform_int_distribution<int> bottom(0, std::max(0, m_image.height() - 1));
        m_columns.push_back({m_cls[col(m_random)], 0, bottom(m_random)});
    }
    if (m_columns.empty()) {
        // When paused, columns already falling keep going until they finish. The timer stops only
        // once none is left.
        if (m_operation == toSuspend)
            timerCreateThread.stop(); // paused and every column finished
        return;
    }
    const int chars = static_cast<int>(m_c.size());
    std::uniform_int_distribution<int> colour(0, 3);
    std::uniform_int_distribution<int> character(0, chars - 1);
    QRegion dirty;
    {
        QPainter p(&m_image);
        for (TColumn &column : m_columns) {
            const int top = column.y;
            // A column advances at most three cells per tick. With bottom 30, cells are drawn at y
            // 0, 12 and 24; y becomes 36 and the column is then removed.
            for (int i = 0; i < kCellsPerTick && column.y <= column.bottom; ++i) {
                const QImage &glyph = m_glyphs[colour(m_random) * chars + character(m_random)];
                p.drawImage(column.x, column.y, glyph);
                column.y += kCellHeight;
            }
            // The dirty rectangle covers only the cells this tick drew for the column.
            dirty += QRect(column.x, top, kCellWidth, column.y - top);
        }
    }
    std::erase_if(m_columns, [](const TColumn &column) { return column.y > column.bottom; });
    m_canvas->update(dirty);
}

void TfrmMatrix::pauseToggle() {
    // The action's text holds the pause state: "&Pausar" means the rain is running.
    if (pausarAction->text() == QLatin1String("&Pausar")) {
        pausarAction->setText(QStringLiteral("&Rodar"));
        m_operation = toSuspend;
    } else {
        pausarAction->setText(QStringLiteral("&Pausar"));
        m_operation = toResume;
        timerCreateThread.start();
    }
}

void TfrmMatrix::restartFromTop() {
    m_operation = toTerminate;
    timerCreateThread.stop();
    m_columns.clear();
    if (!m_image.isNull())
        m_image.fill(Qt::black);
    m_canvas->update();
    m_operation = toResume;
    // The text is reset so that pauseToggle's text-based state matches the running rain.
    pausarAction->setText(QStringLiteral("&Pausar"));
    timerCreateThread.start();
}

void TfrmMatrix::clearKeepGoing() {
    if (!m_image.isNull())
        m_image.fill(Qt::black);
    m_canvas->update();
}

void TfrmMatrix::showMessage() {
    // With no phrases, the current phrase stays as it was, which may be one another rain window
    // drew.
    if (!m_frases.isEmpty())
        gCurrentPhrase = m_sorte->sorteie();
    lblMess->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\n') +
                     gCurrentPhrase);
    // repaint paints the strip at once instead of waiting for a queued update.
    lblMess->repaint();
}

void TfrmMatrix::stopAll() {
    // toTerminate makes a pending tick close the window instead of drawing.
    m_operation = toTerminate;
    timerCreateThread.stop();
    tmrRestart.stop();
    tmrMess.stop();
}

void TfrmMatrix::closeEvent(QCloseEvent *event) {
    stopAll();
    m_columns.clear();
    // Clearing the cache key forces buildGlyphs to render every glyph again if the window is shown
    // again.
    m_image = QImage(); // the memory of a screen-sized picture goes with the window
    m_glyphs.clear();
    m_glyphKey.clear();
    TformBasic::closeEvent(event);
    // TMatrixForm connects to this signal to record the closed status.
    emit closed();
}

void TfrmMatrix::keyPressEvent(QKeyEvent *event) {
    // In an automatic rest any key only reports input; TMatrixForm then closes the rest.
    if (closeOnInput) {
        emit inputSeen();
        return;
    }
    TformBasic::keyPressEvent(event);
}

bool TfrmMatrix::eventFilter(QObject *watched, QEvent *event) {
    if (isInput(event)) {
        if (event->type() == QEvent::MouseMove) {
            // The window appearing under a still pointer is no input.
            const QPoint now = QCursor::pos();
            if ((now - m_pointerAtShow).manhattanLength() < 3)
                return false;
        }
        // In an automatic rest, input is reported and swallowed. Otherwise a right click opens the
        // menu, and all other input passes on.
        if (closeOnInput) {
            emit inputSeen();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            popup->popup(QCursor::pos());
            return true;
        }
    }
    return TformBasic::eventFilter(watched, event);
}

TMatrixForm::TMatrixForm(TRestScreenHook screenHook) : m_screenHook(std::move(screenHook)) {}

// Connections use the form as their context, so they go away when the form is deleted. The window
// also closes when the screen it was shown on is removed.
TfrmMatrix *TMatrixForm::form() {
    if (m_form)
        return m_form;
    auto *form = new TfrmMatrix;
    m_form = form;
    QObject::connect(form, &TfrmMatrix::closed, form, [this] { m_status = kStatusClosed; });
    QObject::connect(form, &TfrmMatrix::inputSeen, form, [this] { close(); });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, form, [this](QScreen *screen) {
        if (screen == m_screen)
            close();
    });
    return form;
}

TMatrixForm::~TMatrixForm() {
    close();
    delete m_form;
}

void TMatrixForm::show() {
    // The hook, if one is set, picks the screen; otherwise restScreen does. Null means no window
    // is shown.
    QScreen *screen = m_screenHook ? m_screenHook(m_monitorReal) : restScreen(m_monitorReal);
    if (!screen)
        return; // the monitor is gone and the primary has its own rest
    m_screen = screen;
    TfrmMatrix *f = form();
    const int clearMs = restIntervalMs(m_tempoLimpezaTela);
    const int messMs = restIntervalMs(m_tempoVerificarMess);
    // Flags are set before showing, because changing them on a visible window hides it again.
    f->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_status = kStatusShowing;
    // An interval of 0 keeps a timer off (a 0 ms timer would spin).
    f->tmrRestart.setInterval(clearMs);
    if (clearMs > 0)
        f->tmrRestart.start();
    f->tmrMess.setInterval(messMs);
    if (messMs > 0)
        f->tmrMess.start();
    // Opacity maps 0–255 to 0.0–1.0. For example, 128 gives about 0.50.
    f->setWindowOpacity(m_transp / 255.0);
    f->setMatrixFont(m_matrixFont);
    f->setMatrixCaixaAlta(m_matrixCaixaAlta);
    // The columns are set before setC, because setCLSWidth resets the character set to upper case.
    f->setCLSWidth(screen->geometry().width());
    f->setC();
    // An automatically opened rest ends on the first input.
    f->closeOnInput = m_autoOpen;
    moveToScreen(f, screen);
    f->setGeometry(screen->geometry());
    f->showFullScreen();
    f->raise();
    f->activateWindow();
    // startRain runs after the window is shown, so the image can follow the laid-out canvas size.
    f->startRain();
}

void TMatrixForm::hide() {
    if (m_form) {
        // The window, its image and its glyphs are kept; a later show restarts the rain and its
        // timers.
        m_form->stopAll();
        m_form->hide();
    }
    m_status = kStatusHided;
}

void TMatrixForm::close() {
    if (m_form && m_form->isVisible()) {
        m_form->stopAll();
        m_form->close(); // once: a refused close is not asked again
    }
    // The status becomes closed even when no visible window existed.
    m_status = kStatusClosed;
}
