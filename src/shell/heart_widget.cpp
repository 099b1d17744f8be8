/*
 * Draws the heart: a small top-level window masked to a heart outline, with a pearl button
 * (TCorasonPicture) on it. Clicking the button calls restoreMainHook; a right click opens a menu
 * of hooks set from outside. A double click switches between the frameless heart and a bordered
 * window that can be dragged to a new spot. hideInto and showCorason place the heart, and on its
 * first showing a help card appears that a one-second timer closes on its eighth tick. The members
 * m_top, m_left and m_monitor record where the heart was last seen, and every move of the pointer
 * over it updates them.
 */
#include "shell/heart_widget.h"

#include "shell/advice_window.h"
#include "widgets/form_placement.h"
#include "widgets/roll_image.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPainter>

namespace {

const QString kTitle = QStringLiteral("Norva Tools");
const QString kNone = QStringLiteral("None");
// Tag of the fixed entries of the "Launcher" menu.
constexpr int kFixedTag = 666;
// The heart's outline.
constexpr qreal kRimWidth = 1.4;
// How far the picture lifts while the pointer is on it.
constexpr int kLift = 10;

// A 3-pixel inset keeps the heart's outline and its antialiasing inside the window.
QRectF heartBox(const QWidget *widget) {
    return QRectF(widget->rect()).adjusted(3, 3, -3, -3);
}

// Draws in three layers: a radial body fill, a white gloss clipped to the heart, and the outline
// drawn last, on top of both.
void paintHeart(QPainter &painter, const QRectF &box) {
    const QPainterPath heart = heartPath(box);
    const double w = box.width(), h = box.height();
    // Light falls from the upper left: a warm centre fading to a deep rim.
    QRadialGradient body(box.left() + w * 0.36, box.top() + h * 0.30, w * 0.78);
    body.setColorAt(0.0, QColor(0xff, 0x9e, 0xb0));
    body.setColorAt(0.45, QColor(0xec, 0x3d, 0x5a));
    body.setColorAt(1.0, QColor(0xa0, 0x12, 0x2c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawPath(heart);

    painter.save();
    // The clip keeps the gloss ellipse from spilling past the heart's edge near the upper-left
    // lobe.
    painter.setClipPath(heart);
    const QPointF glossAt(box.left() + w * 0.28, box.top() + h * 0.24);
    QRadialGradient gloss(glossAt, w * 0.20);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 170));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    painter.drawEllipse(glossAt, w * 0.20, h * 0.17);
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x7a, 0x0c, 0x22), kRimWidth));
    painter.drawPath(heart);
}

} // namespace

// Also used by the advice card's badge and by the mask here, so the drawn shape, the badge and the
// clickable shape are one path.
QPainterPath heartPath(const QRectF &box) {
    // Drawn on a 20 x 18.35 grid, then stretched to the box.
    const auto at = [&box](double x, double y) {
        // The grid runs from x = 2 to 22 and y = 3 to 21.35. For example, the tip at (12, 21.35)
        // maps to the middle of the box's bottom edge, and (2, 8.5) maps to its left edge about a
        // third of the way down.
        return QPointF(box.left() + (x - 2.0) / 20.0 * box.width(),
                       box.top() + (y - 3.0) / 18.35 * box.height());
    };
    QPainterPath path;
    path.moveTo(at(12, 21.35));
    path.lineTo(at(10.55, 20.03));
    path.cubicTo(at(5.4, 15.36), at(2, 12.28), at(2, 8.5));
    path.cubicTo(at(2, 5.42), at(4.42, 3), at(7.5, 3));
    path.cubicTo(at(9.24, 3), at(10.91, 3.81), at(12, 5.09));
    path.cubicTo(at(13.09, 3.81), at(14.76, 3), at(16.5, 3));
    path.cubicTo(at(19.58, 3), at(22, 5.42), at(22, 8.5));
    path.cubicTo(at(22, 12.28), at(18.6, 15.36), at(13.45, 20.04));
    // The path is closed back to the tip at (12, 21.35), so the last curve ending at (13.45,
    // 20.04) gets a short straight run to the point, matching the left side's line at (10.55,
    // 20.03).
    path.closeSubpath();
    return path;
}

// Rasterises the shape into an alpha image of the widget's size and turns it into a region usable
// as a window mask. A positive penWidth adds the stroked outline to the covered area, so the mask
// does not cut the outline in half.
QRegion shapeRegion(const QPainterPath &shape, const QSize &size, qreal penWidth) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(penWidth > 0 ? QPen(Qt::black, penWidth) : QPen(Qt::NoPen));
        painter.setBrush(Qt::black);
        painter.drawPath(shape);
    }
    // One rectangle per run of at least half covered pixels on each row. Fainter ones are left
    // out: without a compositing manager a pixel's alpha is lost and a faint edge pixel would
    // show as a dark speck.
    QRegion region;
    const auto covered = [](QRgb pixel) { return qAlpha(pixel) >= 128; };
    // Each row is scanned in alternating runs. For example, alphas 0, 200, 255, 100, 130 give the
    // rectangles x = 1..2 and x = 4; the pixel at 100 splits the run.
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && !covered(line[x]))
                ++x;
            const int start = x;
            while (x < image.width() && covered(line[x]))
                ++x;
            // Rows with no covered pixel add nothing, and the region is empty for an empty path.
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

// ---- the picture --------------------------------------------------------------------------

TCorasonPicture::TCorasonPicture(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("img1"));
    setCursor(Qt::PointingHandCursor);
}

void TCorasonPicture::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The 6-pixel margin leaves room for the shadow ring, which reaches 3.5 px past the radius and
    // sits 2.5 px lower.
    const double radius = std::min(width(), height()) / 2.0 - 6.0;
    // A pearl button with a window on it: this brings the window back.
    QRadialGradient shade(centre + QPointF(0, 2.5), radius + 3.5);
    shade.setColorAt(0.75, QColor(60, 0, 10, 90));
    shade.setColorAt(1.0, QColor(60, 0, 10, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(centre + QPointF(0, 2.5), radius + 3.5, radius + 3.5);
    QRadialGradient pearl(centre - QPointF(radius * 0.35, radius * 0.45), radius * 1.6);
    pearl.setColorAt(0.0, Qt::white);
    pearl.setColorAt(1.0, QColor(0xff, 0xd3, 0xdc));
    p.setBrush(pearl);
    p.setPen(QPen(QColor(0xff, 0xff, 0xff, 200), 1.2));
    p.drawEllipse(centre, radius, radius);

    // The window icon is about 1.04 by 0.8 radius in size and centred. Its title bar is the top
    // 28% of it, drawn filled.
    const QRectF window(centre.x() - radius * 0.52, centre.y() - radius * 0.40, radius * 1.04,
                        radius * 0.80);
    const QColor ink(0xb0, 0x1c, 0x38);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(window, 2.0, 2.0);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(window.topLeft(), QSizeF(window.width(), window.height() * 0.28)), 2.0,
                      2.0);
}

void TCorasonPicture::enterEvent(QEnterEvent *) {
    if (onEnter)
        onEnter();
}

void TCorasonPicture::leaveEvent(QEvent *) {
    if (onLeave)
        onLeave();
}

void TCorasonPicture::mousePressEvent(QMouseEvent *event) {
    // The event is ignored, so it passes to the parent, which owns the context menu.
    if (event->button() != Qt::LeftButton) {
        event->ignore(); // the right button opens the heart's menu
        return;
    }
    // The release only counts as a click if the press began here with the left button.
    m_pressed = true;
    if (onPress)
        onPress();
}

void TCorasonPicture::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // The press may have dropped the picture under the pointer: its place before counts too.
    if (rect().adjusted(-kLift, -kLift, 0, 0).contains(event->position().toPoint()) && onClickHook)
        onClickHook();
}

// ---- the widget ---------------------------------------------------------------------------

TfrmCorason::TfrmCorason(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmCorason"));
    setWindowTitle(kTitle);
    // The soft edge of the heart needs an alpha channel; the window shape cuts the rest away.
    setAttribute(Qt::WA_TranslucentBackground);
    // The size is fixed because the heart mask in applyBorder is computed for this size.
    setFixedSize(130, 117);
    setMouseTracking(true);
    setToolTip(QStringLiteral("Dê um clique duplo para ativar o coração"));

    m_image1 = new TCorasonPicture(this);
    // At rest the picture's top is y = 48, which becomes m_maximumTop. Lifted, it sits at (22,
    // 38).
    m_image1->setGeometry(32, 48, 52, 51);
    m_image1->setToolTip(QStringLiteral("Clique para voltar ao Norva Tools"));
    m_maximumTop = m_image1->y();
    m_image1->onEnter = [this] { pictureEnter(); };
    m_image1->onLeave = [this] { pictureLeave(); };
    // Pressing drops a lifted picture, so it looks pushed in.
    m_image1->onPress = [this] {
        trackPosition();
        dropPicture();
    };
    // The position is recorded before the main window comes back, so the stored place matches
    // where the heart is now.
    m_image1->onClickHook = [this] {
        trackPosition();
        if (restoreMainHook)
            restoreMainHook();
    };

    // The menu must exist before applyBorder, which shows the window again if it was visible.
    buildMenu();
    applyBorder();

    m_closeAdviceTimer.setInterval(1000);
    connect(&m_closeAdviceTimer, &QTimer::timeout, this, &TfrmCorason::onCloseAdviceTick);
    // The timer starts at construction, so the 8 ticks count from then, not from when the card
    // appears. If the heart first shows after 3 s, the card stays about 5 s.
    m_closeAdviceTimer.start();
}

TfrmCorason::~TfrmCorason() {
    m_closeAdviceTimer.stop();
}

TfrmAdvice *TfrmCorason::advice() const {
    return m_advice;
}

// The actions are built once. Hooks are read when an action fires, so hooks set after construction
// still work; prepareMenu refreshes what is enabled each time the menu opens.
void TfrmCorason::buildMenu() {
    m_utilsMenu = new QMenu(this);
    m_utilsMenu->setObjectName(QStringLiteral("pmUtils"));
    connect(m_utilsMenu, &QMenu::aboutToShow, this, &TfrmCorason::prepareMenu);
    // Wraps a member hook so that an action does nothing while that hook is empty, instead of
    // calling an empty std::function.
    const auto hook = [](const std::function<void()> &hook) {
        return [&hook] {
            if (hook)
                hook();
        };
    };

    mnuPlayer = m_utilsMenu->addMenu(QStringLiteral("Player"));
    // The entries made disabled here are never enabled in this file, and prepareMenu does not
    // touch them.
    mnuPlayer->addAction(QStringLiteral("Inicio"))->setEnabled(false);
    mnuPlayer->addAction(QStringLiteral("Backward"))->setEnabled(false);
    m_playAction = mnuPlayer->addAction(QStringLiteral("Play"), this, hook(playerPlay));
    m_pauseAction = mnuPlayer->addAction(QStringLiteral("Pause"), this, hook(playerPause));
    m_stopAction = mnuPlayer->addAction(QStringLiteral("Stop"), this, hook(playerStop));
    mnuPlayer->addAction(QStringLiteral("Forward"))->setEnabled(false);
    mnuPlayer->addAction(QStringLiteral("fim"))->setEnabled(false);
    m_nextAction = mnuPlayer->addAction(QStringLiteral("Próxima"), this, hook(playerNextHook));
    mnuPlayer->addAction(QStringLiteral("Anterior"))->setEnabled(false);
    m_utilsMenu->addSeparator();

    mnuLauncher = m_utilsMenu->addMenu(QStringLiteral("Launcher"));
    m_utilsMenu->addSeparator();

    mnuWorkGroups = m_utilsMenu->addMenu(QStringLiteral("Grupos de trabalho"));
    m_manageAction =
        mnuWorkGroups->addAction(QStringLiteral("Gerenciar"), this, hook(workGroupsManage));
    m_miniAction =
        mnuWorkGroups->addAction(QStringLiteral("Abrir Mini"), this, hook(workGroupsMiniHook));
    m_utilsMenu->addSeparator();

    mnuScreenRest = m_utilsMenu->addMenu(QStringLiteral("Scren Saver"));
    m_restOnAction = mnuScreenRest->addAction(QStringLiteral("Ativar"), this, [this] {
        if (setScreenRestHook)
            setScreenRestHook(true);
    });
    m_restOffAction = mnuScreenRest->addAction(QStringLiteral("Desativar"), this, [this] {
        if (setScreenRestHook)
            setScreenRestHook(false);
    });
    m_utilsMenu->addSeparator();

    mnuRemote = m_utilsMenu->addMenu(QStringLiteral("Controle remoto"));
    m_enableKeysAction = mnuRemote->addAction(QStringLiteral("Habilitar"), this, [this] {
        if (setShortcutsDisabledHook)
            setShortcutsDisabledHook(false);
    });
    m_disableKeysAction = mnuRemote->addAction(QStringLiteral("Desabilitar"), this, [this] {
        if (setShortcutsDisabledHook)
            setShortcutsDisabledHook(true);
    });
    m_utilsMenu->addSeparator();

    m_endProgramAction =
        m_utilsMenu->addAction(QStringLiteral("Finalizar Aplicativo"), this, hook(endProgramHook));
    // Called once here so the menu starts in the right state even before it is first opened.
    prepareMenu();
}

// Runs each time the menu is about to show. Each action is enabled only when its hook is set, and
// a submenu only when at least one of its hooks is.
void TfrmCorason::prepareMenu() {
    m_playAction->setEnabled(bool(playerPlay));
    m_pauseAction->setEnabled(bool(playerPause));
    m_stopAction->setEnabled(bool(playerStop));
    m_nextAction->setEnabled(bool(playerNextHook));
    mnuPlayer->menuAction()->setEnabled(playerPlay || playerPause || playerStop || playerNextHook);

    // The launcher is rebuilt from scratch each time, so it mirrors the current utilities menu and
    // never piles up copies.
    mnuLauncher->clear();
    QAction *current =
        mnuLauncher->addAction(QStringLiteral("Atual"), this, &TfrmCorason::doOnAtual);
    // The fixed entries carry kFixedTag rather than an index, so they cannot be mixed up with the
    // copied launcher entries.
    current->setData(kFixedTag);
    current->setEnabled(bool(showShortcutsTreeHook));
    mnuLauncher->addSeparator()->setData(kFixedTag);
    if (QMenu *utilities = utilitiesMenuHook ? utilitiesMenuHook() : nullptr) {
        const QList<QAction *> entries = utilities->actions();
        for (int i = 0; i < entries.size(); ++i) {
            // The utilities menu opens with a separator: its entry k is launcher entry k.
            const int tag = i - 1;
            QAction *copy = entries.at(i)->isSeparator()
                                ? mnuLauncher->addSeparator()
                                : mnuLauncher->addAction(entries.at(i)->text(), this, [this, tag] {
                                      if (openLauncherEntryHook)
                                          openLauncherEntryHook(tag);
                                  });
            copy->setData(tag);
            copy->setStatusTip(kTitle);
            copy->setToolTip(kTitle);
            copy->setEnabled(bool(openLauncherEntryHook));
        }
    }
    mnuLauncher->menuAction()->setEnabled(showShortcutsTreeHook || openLauncherEntryHook);

    m_manageAction->setEnabled(bool(workGroupsManage));
    m_miniAction->setEnabled(bool(workGroupsMiniHook));
    mnuWorkGroups->menuAction()->setEnabled(workGroupsManage || workGroupsMiniHook);
    m_restOnAction->setEnabled(bool(setScreenRestHook));
    m_restOffAction->setEnabled(bool(setScreenRestHook));
    mnuScreenRest->menuAction()->setEnabled(bool(setScreenRestHook));
    m_enableKeysAction->setEnabled(bool(setShortcutsDisabledHook));
    m_disableKeysAction->setEnabled(bool(setShortcutsDisabledHook));
    mnuRemote->menuAction()->setEnabled(bool(setShortcutsDisabledHook));
    m_endProgramAction->setEnabled(bool(endProgramHook));
}

// Switches between the frameless heart cut to its mask and a bordered, unmasked window that can be
// dragged.
void TfrmCorason::applyBorder() {
    // Visibility and geometry are read before setWindowFlags, because in Qt that call hides the
    // window.
    const bool wasVisible = isVisible();
    const QRect client = geometry();
    Qt::WindowFlags flags = Qt::Tool | Qt::WindowStaysOnTopHint;
    // With a border the widget is a small fixed window that can be dragged to its place.
    flags |= m_bordered ? Qt::CustomizeWindowHint | Qt::WindowTitleHint : Qt::FramelessWindowHint;
    setWindowFlags(flags);
    // With a border the whole rectangle has to be grabbable, so the mask is removed; without one,
    // clicks outside the heart pass through.
    if (m_bordered)
        clearMask();
    else
        setMask(shapeRegion(heartPath(heartBox(this)), size(), kRimWidth));
    if (wasVisible) {
        // The heart stays where it is on the screen; only the frame comes or goes around it.
        setGeometry(client);
        show();
    }
}

// Called on a left double click. The tooltip and the painted card follow the new state.
void TfrmCorason::toggleActivation() {
    m_bordered = !m_bordered;
    applyBorder();
    setToolTip(m_bordered ? QStringLiteral("Duplo clique para ativar o coração")
                          : QStringLiteral("O coração está ativo"));
    update();
}

// m_corasonCount only counts calls. The where tag goes into m_mess, which hideInto tests.
void TfrmCorason::showCorason(const QString &where) {
    ++m_corasonCount;
    // A stored monitor index that no longer matches an attached monitor is replaced by a valid one
    // before placing.
    m_monitor = attachedMonitorIndex(m_monitor);
    // Shown first: the frame, and so the size to keep on the monitor, is known only then.
    show();
    placeFormAt(this, m_top, m_left, m_monitor);
    raise();
    m_mess = where;
    // m_showAdvice is set after the first call and never cleared here, so the card shows at most
    // once per widget.
    if (!m_showAdvice) {
        if (!m_advice)
            m_advice = new TfrmAdvice(this);
        m_advice->show();
        // The card goes on the same monitor as the heart.
        placeForm(m_advice, 5, m_monitor);
        m_showAdvice = true;
    }
}

// Returns whether the heart ended up visible, which the caller can test before hiding its own
// window.
bool TfrmCorason::hideInto(const QWidget *main) {
    m_monitor = attachedMonitorIndex(m_monitor);
    // With no main window, the heart's own monitor is used, and the branch below is skipped.
    const int mainMonitor = main ? monitorIndexOf(main) : m_monitor;
    // When the main window is on another monitor, the heart shows at its stored place and does not
    // take the main window's position.
    if (mainMonitor != m_monitor) {
        showCorason(QStringLiteral("No monitor"));
        return isVisible();
    }
    // The first time the heart appears where the window was; later where it was left.
    if (m_mess == kNone && main) {
        m_top = main->y();
        m_left = main->x();
        m_monitor = mainMonitor;
    }
    showCorason(QStringLiteral("No ponto"));
    return isVisible();
}

void TfrmCorason::closeCorason() {
    hide();
}

void TfrmCorason::doOnAtual() {
    if (showShortcutsTreeHook)
        showShortcutsTreeHook(m_top + 300, m_left - 50);
}

void TfrmCorason::onCloseAdviceTick() {
    ++m_closeAdviceCount;
    // The first seven ticks do nothing. On the eighth the card closes, if one exists, and the
    // timer stops for good.
    if (m_closeAdviceCount < 8)
        return;
    if (m_advice)
        m_advice->close();
    m_closeAdviceTimer.stop();
}

void TfrmCorason::trackPosition() {
    m_monitor = monitorIndexOf(this);
    m_top = y();
    m_left = x();
}

void TfrmCorason::pictureEnter() {
    trackPosition();
    // Lifts only from the rest position, so repeated enter events cannot raise the picture past y
    // = 38.
    if (m_image1->y() == m_maximumTop)
        m_image1->move(m_image1->x() - kLift, m_image1->y() - kLift);
}

void TfrmCorason::pictureLeave() {
    // Lifting may take the picture from under a pointer near its lower edge; it comes down only
    // once the pointer is off both of its places, or it would flicker.
    if (!picturePlaces().contains(mapFromGlobal(QCursor::pos())))
        dropPicture();
}

void TfrmCorason::dropPicture() {
    // Drops only a lifted picture, so calling this twice leaves it at rest.
    if (m_image1->y() == m_maximumTop - kLift)
        m_image1->move(m_image1->x() + kLift, m_image1->y() + kLift);
}

// The bounding box of the rest and lifted positions. For a lifted one this is wider than its
// current place, and that covers the strip it uncovers.
QRect TfrmCorason::picturePlaces() const {
    const QRect rest(m_image1->x(), m_maximumTop, m_image1->width(), m_image1->height());
    return rest.united(rest.translated(-kLift, -kLift));
}

void TfrmCorason::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is painted only while bordered. Frameless, the clear with Source mode keeps the
    // area outside the heart fully transparent.
    if (m_bordered) {
        // Being placed: a pale card behind the heart, the whole window grabbable.
        QLinearGradient card(0, 0, 0, height());
        card.setColorAt(0.0, QColor(0xff, 0xf6, 0xf8));
        card.setColorAt(1.0, QColor(0xfb, 0xdd, 0xe4));
        p.fillRect(rect(), card);
    } else {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    paintHeart(p, heartBox(this));
}

void TfrmCorason::enterEvent(QEnterEvent *) {
    trackPosition();
}

void TfrmCorason::leaveEvent(QEvent *) {
    dropPicture();
}

void TfrmCorason::mouseMoveEvent(QMouseEvent *event) {
    trackPosition();
    // Widget coordinates are used here, matching picturePlaces. A pointer outside both places
    // drops a lifted picture.
    if (!picturePlaces().contains(event->position().toPoint()))
        dropPicture();
}

void TfrmCorason::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        toggleActivation();
}

void TfrmCorason::contextMenuEvent(QContextMenuEvent *event) {
    // Opening the menu triggers prepareMenu through aboutToShow, so the enabled states are
    // refreshed first.
    m_utilsMenu->popup(event->globalPos());
}

// Only the frameless heart can be closed. The close request is ignored while the border is on,
// until a double click turns it off.
void TfrmCorason::closeEvent(QCloseEvent *event) {
    // While it has its border the heart is being placed: a close request is no action.
    if (m_bordered)
        event->ignore();
    else
        event->accept();
}
