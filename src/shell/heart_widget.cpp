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

QRectF HeartBox(const QWidget *aWidget) {
    return QRectF(aWidget->rect()).adjusted(3, 3, -3, -3);
}

void PaintHeart(QPainter &aPainter, const QRectF &aBox) {
    const QPainterPath heart = HeartPath(aBox);
    const double w = aBox.width(), h = aBox.height();
    // Light falls from the upper left: a warm centre fading to a deep rim.
    QRadialGradient body(aBox.left() + w * 0.36, aBox.top() + h * 0.30, w * 0.78);
    body.setColorAt(0.0, QColor(0xff, 0x9e, 0xb0));
    body.setColorAt(0.45, QColor(0xec, 0x3d, 0x5a));
    body.setColorAt(1.0, QColor(0xa0, 0x12, 0x2c));
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(body);
    aPainter.drawPath(heart);

    aPainter.save();
    aPainter.setClipPath(heart);
    const QPointF glossAt(aBox.left() + w * 0.28, aBox.top() + h * 0.24);
    QRadialGradient gloss(glossAt, w * 0.20);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 170));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    aPainter.setBrush(gloss);
    aPainter.drawEllipse(glossAt, w * 0.20, h * 0.17);
    aPainter.restore();

    aPainter.setBrush(Qt::NoBrush);
    aPainter.setPen(QPen(QColor(0x7a, 0x0c, 0x22), kRimWidth));
    aPainter.drawPath(heart);
}

} // namespace

QPainterPath HeartPath(const QRectF &aBox) {
    // Drawn on a 20 x 18.35 grid, then stretched to the box.
    const auto at = [&aBox](double aX, double aY) {
        return QPointF(aBox.left() + (aX - 2.0) / 20.0 * aBox.width(),
                       aBox.top() + (aY - 3.0) / 18.35 * aBox.height());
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
    path.closeSubpath();
    return path;
}

QRegion ShapeRegion(const QPainterPath &aShape, const QSize &aSize, qreal aPenWidth) {
    QImage image(aSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(aPenWidth > 0 ? QPen(Qt::black, aPenWidth) : QPen(Qt::NoPen));
        painter.setBrush(Qt::black);
        painter.drawPath(aShape);
    }
    // One rectangle per run of at least half covered pixels on each row. Fainter ones are left
    // out: without a compositing manager a pixel's alpha is lost and a faint edge pixel would
    // show as a dark speck.
    QRegion region;
    const auto covered = [](QRgb aPixel) { return qAlpha(aPixel) >= 128; };
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && !covered(line[x]))
                ++x;
            const int start = x;
            while (x < image.width() && covered(line[x]))
                ++x;
            if (x > start) region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

// ---- the picture --------------------------------------------------------------------------

TCorasonPicture::TCorasonPicture(QWidget *aParent) : QWidget(aParent) {
    setObjectName(QStringLiteral("img1"));
    setCursor(Qt::PointingHandCursor);
}

void TCorasonPicture::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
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
    if (p_OnEnter) p_OnEnter();
}

void TCorasonPicture::leaveEvent(QEvent *) {
    if (p_OnLeave) p_OnLeave();
}

void TCorasonPicture::mousePressEvent(QMouseEvent *aEvent) {
    if (aEvent->button() != Qt::LeftButton) {
        aEvent->ignore(); // the right button opens the heart's menu
        return;
    }
    FPressed = true;
    if (p_OnPress) p_OnPress();
}

void TCorasonPicture::mouseReleaseEvent(QMouseEvent *aEvent) {
    if (aEvent->button() != Qt::LeftButton || !FPressed) return;
    FPressed = false;
    // The press may have dropped the picture under the pointer: its place before counts too.
    if (rect().adjusted(-kLift, -kLift, 0, 0).contains(aEvent->position().toPoint()) && p_OnClick)
        p_OnClick();
}

// ---- the widget ---------------------------------------------------------------------------

TfrmCorason::TfrmCorason(QWidget *aParent) : QWidget(aParent, Qt::Window) {
    setObjectName(QStringLiteral("frmCorason"));
    setWindowTitle(kTitle);
    // The soft edge of the heart needs an alpha channel; the window shape cuts the rest away.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(130, 117);
    setMouseTracking(true);
    setToolTip(QStringLiteral("Dê um clique duplo para ativar o coração"));

    img1 = new TCorasonPicture(this);
    img1->setGeometry(32, 48, 52, 51);
    img1->setToolTip(QStringLiteral("Clique para voltar ao Norva Tools"));
    FMaximumTop = img1->y();
    img1->p_OnEnter = [this] { PictureEnter(); };
    img1->p_OnLeave = [this] { PictureLeave(); };
    img1->p_OnPress = [this] {
        TrackPosition();
        DropPicture();
    };
    img1->p_OnClick = [this] {
        TrackPosition();
        if (p_RestoreMain) p_RestoreMain();
    };

    BuildMenu();
    ApplyBorder();

    tmrCloseAdvice.setInterval(1000);
    connect(&tmrCloseAdvice, &QTimer::timeout, this, &TfrmCorason::OnCloseAdviceTick);
    tmrCloseAdvice.start();
}

TfrmCorason::~TfrmCorason() {
    tmrCloseAdvice.stop();
}

TfrmAdvice *TfrmCorason::Advice() const {
    return frmAdvice;
}

void TfrmCorason::BuildMenu() {
    pmUtils = new QMenu(this);
    pmUtils->setObjectName(QStringLiteral("pmUtils"));
    connect(pmUtils, &QMenu::aboutToShow, this, &TfrmCorason::PrepareMenu);
    const auto hook = [](const std::function<void()> &aHook) {
        return [&aHook] {
            if (aHook) aHook();
        };
    };

    mnuPlayer = pmUtils->addMenu(QStringLiteral("Player"));
    mnuPlayer->addAction(QStringLiteral("Inicio"))->setEnabled(false);
    mnuPlayer->addAction(QStringLiteral("Backward"))->setEnabled(false);
    actPlay = mnuPlayer->addAction(QStringLiteral("Play"), this, hook(p_PlayerPlay));
    actPause = mnuPlayer->addAction(QStringLiteral("Pause"), this, hook(p_PlayerPause));
    actStop = mnuPlayer->addAction(QStringLiteral("Stop"), this, hook(p_PlayerStop));
    mnuPlayer->addAction(QStringLiteral("Forward"))->setEnabled(false);
    mnuPlayer->addAction(QStringLiteral("fim"))->setEnabled(false);
    actNext = mnuPlayer->addAction(QStringLiteral("Próxima"), this, hook(p_PlayerNext));
    mnuPlayer->addAction(QStringLiteral("Anterior"))->setEnabled(false);
    pmUtils->addSeparator();

    mnuLauncher = pmUtils->addMenu(QStringLiteral("Launcher"));
    pmUtils->addSeparator();

    mnuWorkGroups = pmUtils->addMenu(QStringLiteral("Grupos de trabalho"));
    actManage =
        mnuWorkGroups->addAction(QStringLiteral("Gerenciar"), this, hook(p_WorkGroupsManage));
    actMini = mnuWorkGroups->addAction(QStringLiteral("Abrir Mini"), this, hook(p_WorkGroupsMini));
    pmUtils->addSeparator();

    mnuScreenRest = pmUtils->addMenu(QStringLiteral("Scren Saver"));
    actRestOn = mnuScreenRest->addAction(QStringLiteral("Ativar"), this, [this] {
        if (p_SetScreenRest) p_SetScreenRest(true);
    });
    actRestOff = mnuScreenRest->addAction(QStringLiteral("Desativar"), this, [this] {
        if (p_SetScreenRest) p_SetScreenRest(false);
    });
    pmUtils->addSeparator();

    mnuRemote = pmUtils->addMenu(QStringLiteral("Controle remoto"));
    actEnableKeys = mnuRemote->addAction(QStringLiteral("Habilitar"), this, [this] {
        if (p_SetShortcutsDisabled) p_SetShortcutsDisabled(false);
    });
    actDisableKeys = mnuRemote->addAction(QStringLiteral("Desabilitar"), this, [this] {
        if (p_SetShortcutsDisabled) p_SetShortcutsDisabled(true);
    });
    pmUtils->addSeparator();

    actEndProgram =
        pmUtils->addAction(QStringLiteral("Finalizar Aplicativo"), this, hook(p_EndProgram));
    PrepareMenu();
}

void TfrmCorason::PrepareMenu() {
    actPlay->setEnabled(bool(p_PlayerPlay));
    actPause->setEnabled(bool(p_PlayerPause));
    actStop->setEnabled(bool(p_PlayerStop));
    actNext->setEnabled(bool(p_PlayerNext));
    mnuPlayer->menuAction()->setEnabled(p_PlayerPlay || p_PlayerPause || p_PlayerStop ||
                                        p_PlayerNext);

    mnuLauncher->clear();
    QAction *current =
        mnuLauncher->addAction(QStringLiteral("Atual"), this, &TfrmCorason::doOnAtual);
    current->setData(kFixedTag);
    current->setEnabled(bool(p_ShowShortcutsTree));
    mnuLauncher->addSeparator()->setData(kFixedTag);
    if (QMenu *utilities = p_UtilitiesMenu ? p_UtilitiesMenu() : nullptr) {
        const QList<QAction *> entries = utilities->actions();
        for (int i = 0; i < entries.size(); ++i) {
            // The utilities menu opens with a separator: its entry k is launcher entry k.
            const int tag = i - 1;
            QAction *copy = entries.at(i)->isSeparator()
                                ? mnuLauncher->addSeparator()
                                : mnuLauncher->addAction(entries.at(i)->text(), this, [this, tag] {
                                      if (p_OpenLauncherEntry) p_OpenLauncherEntry(tag);
                                  });
            copy->setData(tag);
            copy->setStatusTip(kTitle);
            copy->setToolTip(kTitle);
            copy->setEnabled(bool(p_OpenLauncherEntry));
        }
    }
    mnuLauncher->menuAction()->setEnabled(p_ShowShortcutsTree || p_OpenLauncherEntry);

    actManage->setEnabled(bool(p_WorkGroupsManage));
    actMini->setEnabled(bool(p_WorkGroupsMini));
    mnuWorkGroups->menuAction()->setEnabled(p_WorkGroupsManage || p_WorkGroupsMini);
    actRestOn->setEnabled(bool(p_SetScreenRest));
    actRestOff->setEnabled(bool(p_SetScreenRest));
    mnuScreenRest->menuAction()->setEnabled(bool(p_SetScreenRest));
    actEnableKeys->setEnabled(bool(p_SetShortcutsDisabled));
    actDisableKeys->setEnabled(bool(p_SetShortcutsDisabled));
    mnuRemote->menuAction()->setEnabled(bool(p_SetShortcutsDisabled));
    actEndProgram->setEnabled(bool(p_EndProgram));
}

void TfrmCorason::ApplyBorder() {
    const bool wasVisible = isVisible();
    const QRect client = geometry();
    Qt::WindowFlags flags = Qt::Tool | Qt::WindowStaysOnTopHint;
    // With a border the widget is a small fixed window that can be dragged to its place.
    flags |= FBordered ? Qt::CustomizeWindowHint | Qt::WindowTitleHint : Qt::FramelessWindowHint;
    setWindowFlags(flags);
    if (FBordered)
        clearMask();
    else
        setMask(ShapeRegion(HeartPath(HeartBox(this)), size(), kRimWidth));
    if (wasVisible) {
        // The heart stays where it is on the screen; only the frame comes or goes around it.
        setGeometry(client);
        show();
    }
}

void TfrmCorason::ToggleActivation() {
    FBordered = !FBordered;
    ApplyBorder();
    setToolTip(FBordered ? QStringLiteral("Duplo clique para ativar o coração")
                         : QStringLiteral("O coração está ativo"));
    update();
}

void TfrmCorason::ShowCorason(const QString &aWhere) {
    ++FCorasonCount;
    FMonitor = AttachedMonitorIndex(FMonitor);
    // Shown first: the frame, and so the size to keep on the monitor, is known only then.
    show();
    PlaceFormAt(this, FTop, FLeft, FMonitor);
    raise();
    FMess = aWhere;
    if (!FShowAdvice) {
        if (!frmAdvice) frmAdvice = new TfrmAdvice(this);
        frmAdvice->show();
        PlaceForm(frmAdvice, 5, FMonitor);
        FShowAdvice = true;
    }
}

bool TfrmCorason::HideInto(const QWidget *aMain) {
    FMonitor = AttachedMonitorIndex(FMonitor);
    const int mainMonitor = aMain ? MonitorIndexOf(aMain) : FMonitor;
    if (mainMonitor != FMonitor) {
        ShowCorason(QStringLiteral("No monitor"));
        return isVisible();
    }
    // The first time the heart appears where the window was; later where it was left.
    if (FMess == kNone && aMain) {
        FTop = aMain->y();
        FLeft = aMain->x();
        FMonitor = mainMonitor;
    }
    ShowCorason(QStringLiteral("No ponto"));
    return isVisible();
}

void TfrmCorason::CloseCorason() {
    hide();
}

void TfrmCorason::doOnAtual() {
    if (p_ShowShortcutsTree) p_ShowShortcutsTree(FTop + 300, FLeft - 50);
}

void TfrmCorason::OnCloseAdviceTick() {
    ++FCloseAdviceCount;
    if (FCloseAdviceCount < 8) return;
    if (frmAdvice) frmAdvice->close();
    tmrCloseAdvice.stop();
}

void TfrmCorason::TrackPosition() {
    FMonitor = MonitorIndexOf(this);
    FTop = y();
    FLeft = x();
}

void TfrmCorason::PictureEnter() {
    TrackPosition();
    if (img1->y() == FMaximumTop) img1->move(img1->x() - kLift, img1->y() - kLift);
}

void TfrmCorason::PictureLeave() {
    // Lifting may take the picture from under a pointer near its lower edge; it comes down only
    // once the pointer is off both of its places, or it would flicker.
    if (!PicturePlaces().contains(mapFromGlobal(QCursor::pos()))) DropPicture();
}

void TfrmCorason::DropPicture() {
    if (img1->y() == FMaximumTop - kLift) img1->move(img1->x() + kLift, img1->y() + kLift);
}

QRect TfrmCorason::PicturePlaces() const {
    const QRect rest(img1->x(), FMaximumTop, img1->width(), img1->height());
    return rest.united(rest.translated(-kLift, -kLift));
}

void TfrmCorason::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (FBordered) {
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
    PaintHeart(p, HeartBox(this));
}

void TfrmCorason::enterEvent(QEnterEvent *) {
    TrackPosition();
}

void TfrmCorason::leaveEvent(QEvent *) {
    DropPicture();
}

void TfrmCorason::mouseMoveEvent(QMouseEvent *aEvent) {
    TrackPosition();
    if (!PicturePlaces().contains(aEvent->position().toPoint())) DropPicture();
}

void TfrmCorason::mouseDoubleClickEvent(QMouseEvent *aEvent) {
    if (aEvent->button() == Qt::LeftButton) ToggleActivation();
}

void TfrmCorason::contextMenuEvent(QContextMenuEvent *aEvent) {
    pmUtils->popup(aEvent->globalPos());
}

void TfrmCorason::closeEvent(QCloseEvent *aEvent) {
    // While it has its border the heart is being placed: a close request is no action.
    if (FBordered)
        aEvent->ignore();
    else
        aEvent->accept();
}
