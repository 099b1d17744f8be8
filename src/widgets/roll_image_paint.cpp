// The strip's look: its arrow pictures and its painting.
#include "widgets/roll_image.h"

#include "widgets/linked_image.h"
#include "widgets/roll_image_internal.h"
#include "widgets/roll_pictures.h"

#include <QPainter>

#include <algorithm>

namespace {

// Blends channel by channel: t = 0 gives a, t = 1 gives b and 0.5 the midpoint. Alpha is not
// blended, so the result is always opaque.
QColor mix(const QColor &a, const QColor &b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

} // namespace

// ---- Pictures ----

void TRollImage::loadBuiltinPictures() {
    // The arrows take the palette's text colour and the widget's pixel ratio, so they follow the
    // theme and stay sharp on dense screens.
    const QColor ink = palette().color(QPalette::WindowText);
    const qreal ratio = devicePixelRatioF();
    // Only directions with no caller-set picture get a built-in one; a set picture is never
    // replaced here.
    if (!m_leftToRightSet)
        m_leftToRightPicture = rollPicture(QStringLiteral("IMGTORIGHT"), ink, ratio);
    if (!m_rightToLeftSet)
        m_rightToLeftPicture = rollPicture(QStringLiteral("IMGTOLEFT"), ink, ratio);
    if (!m_upToDownSet)
        m_upToDownPicture = rollPicture(QStringLiteral("IMGTODOWN"), ink, ratio);
    if (!m_downToUpSet)
        m_downToUpPicture = rollPicture(QStringLiteral("IMGTOUP"), ink, ratio);
}

void TRollImage::setpictLeftToRight(const QPixmap &picture) {
    // An empty picture clears the flag, so the loadBuiltinPictures call below puts the built-in
    // arrow back; the other three setters work the same way.
    m_leftToRightSet = !picture.isNull();
    m_leftToRightPicture = picture;
    loadBuiltinPictures();
    update();
}

void TRollImage::setpictRightToLeft(const QPixmap &picture) {
    m_rightToLeftSet = !picture.isNull();
    m_rightToLeftPicture = picture;
    loadBuiltinPictures();
    update();
}

void TRollImage::setpictUpToDown(const QPixmap &picture) {
    m_upToDownSet = !picture.isNull();
    m_upToDownPicture = picture;
    loadBuiltinPictures();
    update();
}

void TRollImage::setpictDownToUp(const QPixmap &picture) {
    m_downToUpSet = !picture.isNull();
    m_downToUpPicture = picture;
    loadBuiltinPictures();
    update();
}

QPixmap TRollImage::arrowPicture(TSentido arrow) const {
    switch (arrow) {
    case sLeftToRight:
        return m_leftToRightPicture;
    case sRightToLeft:
        return m_rightToLeftPicture;
    case sUpToDown:
        return m_upToDownPicture;
    case sDownToUp:
        return m_downToUpPicture;
    }
    // Reached only for a value outside the four directions.
    return {};
}

void TRollImage::showArrow(TSentido arrow) {
    // m_arrow picks the picture drawn; the hairline's side follows m_sentido instead.
    m_arrow = arrow;
    update();
}

// ---- Painting ----

void TRollImage::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPalette &pal = palette();
    const QColor window = pal.color(QPalette::Window);
    const QColor ink = pal.color(QPalette::WindowText);
    // The ground is the window colour moved 10% toward the text colour; hovering moves it a
    // further 30% toward the highlight.
    QColor ground = mix(window, ink, 0.10);
    if (m_hover)
        ground = mix(ground, pal.color(QPalette::Highlight), 0.30);
    p.fillRect(rect(), ground);

    // A hairline on the side that faces the window's content.
    p.setPen(mix(window, ink, 0.35));
    // For example, sLeftToRight puts the line on the rightmost column and sDownToUp on the top
    // row.
    switch (m_sentido) {
    case sLeftToRight:
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        break;
    case sRightToLeft:
        p.drawLine(0, 0, 0, height() - 1);
        break;
    case sUpToDown:
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        break;
    case sDownToUp:
        p.drawLine(0, 0, width() - 1, 0);
        break;
    }

    // The free length of the strip, past the buttons.
    int lastButton = -1;
    // Buttons hold slots in this fixed order, and the last present one decides the room taken, so
    // a missing earlier button still leaves its slot: with only m_fixPicture set, lastButton is 2
    // and taken is 3 * kButtonStep.
    TLinkedImage *order[] = {m_closePicture, m_minimizePicture, m_fixPicture, m_stayOnTopPicture};
    for (int i = 0; i < 4; ++i)
        if (order[i])
            lastButton = i;
    const int taken = (lastButton + 1) * kButtonStep;
    QRect free = rect();
    // Buttons sit at the top of a vertical strip and at the right end of a horizontal one.
    if (vertical())
        free.setTop(taken);
    else
        free.setRight(width() - 1 - taken);
    // Nothing more is drawn when the buttons fill the whole length.
    if (free.isEmpty())
        return;

    // Arrow in the middle, a two-row dotted grip on each side of it; whole pixels keep both sharp.
    const QPixmap arrow = arrowPicture(m_arrow);
    // With no picture the arrow's square is still reserved at kRollArrowSize, so the grip keeps
    // its place around an empty centre.
    const QSize arrowSize = arrow.isNull() ? QSize(kRollArrowSize, kRollArrowSize)
                                           : arrow.deviceIndependentSize().toSize();
    const QPoint arrowAt(free.left() + (free.width() - arrowSize.width()) / 2,
                         free.top() + (free.height() - arrowSize.height()) / 2);
    if (!arrow.isNull())
        p.drawPixmap(arrowAt, arrow);
    const QPoint centre = arrowAt + QPoint(arrowSize.width() / 2, arrowSize.height() / 2);
    // Crisp 2 x 2 dots, two rows, each side of the arrow.
    const QColor dotColour = mix(ground, ink, 0.50);
    constexpr int kDotStep = 4;
    constexpr int kDots = 6;
    constexpr int kGap = 9; // from the centre to the first dot
    // across is the middle of the strip's thickness; rows -3 and 0 put the two dot rows at across
    // - 3 and across.
    const int across = (vertical() ? width() : height()) / 2;
    const int length = vertical() ? free.height() : free.width();
    // Dots per side come from half the free length less the gap, in steps of 4, held to 0..6: a
    // length of 60 gives (30 - 9) / 4 = 5, and anything under 26 gives none.
    const int dots = std::clamp((length / 2 - kGap) / kDotStep, 0, kDots);
    for (int side : {-1, 1}) {
        for (int i = 0; i < dots; ++i) {
            // Dots sit 9, 13, 17... from the centre; on the negative side each 2-pixel dot is
            // moved back 2 so it ends at its offset, mirroring the positive side: -11..-10 against
            // 9..10.
            const int along = side * (kGap + i * kDotStep) - (side < 0 ? 2 : 0);
            for (int row : {-3, 0}) {
                const QRect dot = vertical() ? QRect(across + row, centre.y() + along, 2, 2)
                                             : QRect(centre.x() + along, across + row, 2, 2);
                p.fillRect(dot, dotColour);
            }
        }
    }
}
