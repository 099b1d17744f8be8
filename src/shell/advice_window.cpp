/*
 * Draws a frameless, always-on-top card with a heart badge and a few lines of help. The window is
 * cut to a rounded rectangle by a mask built from the same path that paintEvent strokes, so the
 * click area and the drawing match. The close button only closes the card; closing it on a timer
 * is left to the owner.
 */
#include "shell/advice_window.h"

#include "shell/heart_widget.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both as the pen width in paintEvent and as the outline width in the mask, so the mask
// covers the whole stroked rim.
constexpr qreal kCardRim = 2.0;

// The 2-pixel inset on each side keeps a 2-pixel pen centred on the path inside the widget, so no
// part of the rim is clipped at the edges.
QPainterPath cardPath(const QSize &size) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(2, 2, -2, -2), 22, 22);
    return path;
}

QLabel *text(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

TfrmAdvice::TfrmAdvice(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmAdvice"));
    setWindowTitle(QStringLiteral("Norva Tools"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The size is fixed because the mask below is computed once for this size. A resize would
    // leave the old shape in place.
    setFixedSize(291, 274);
    // shapeRegion keeps only pixels that are at least half covered, so the rounded corners are cut
    // cleanly even without a compositing manager.
    setMask(shapeRegion(cardPath(size()), size(), kCardRim));

    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("btnClose"));
    m_closeButton->setText(QStringLiteral("X"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(
        QStringLiteral("QToolButton{color:#8a1830;font-weight:bold;border:none;border-radius:11px;"
                       "background:transparent;} QToolButton:hover{background:#f5b9c6;}"));
    // The button is placed by hand, outside the layout, at the card's top right corner: x = 291 -
    // 36 = 255, y = 12.
    m_closeButton->setGeometry(width() - 36, 12, 22, 22);
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    // Room above for the heart drawn on the card.
    layout->setContentsMargins(22, 70, 22, 18);
    layout->setSpacing(8);
    QLabel *title = text(QStringLiteral("O Norva Tools continua aqui"), this);
    title->setAlignment(Qt::AlignHCenter);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 1.5);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color:#8a1830;"));
    layout->addWidget(title);
    QLabel *body =
        text(QStringLiteral("Clique na figura do coração para trazer a janela de volta.\n"
                            "Dê um clique duplo no coração para fixá-lo sem borda; outro "
                            "clique duplo devolve a borda para arrastá-lo.\n"
                            "O botão direito abre o menu de atalhos."),
             this);
    body->setStyleSheet(QStringLiteral("color:#4a2430;"));
    layout->addWidget(body);
    layout->addStretch(1);
    QLabel *footer = text(QStringLiteral("Este aviso se fecha sozinho."), this);
    footer->setAlignment(Qt::AlignHCenter);
    footer->setStyleSheet(QStringLiteral("color:#9a6a76;font-size:8pt;"));
    layout->addWidget(footer);
}

// The translucent window has to be cleared on every paint. Source mode writes transparent pixels
// outright, then SourceOver blends the card and the heart over them.
void TfrmAdvice::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPainterPath card = cardPath(size());
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0.0, QColor(0xff, 0xfa, 0xfb));
    fill.setColorAt(1.0, QColor(0xfd, 0xe4, 0xea));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0xd9, 0x43, 0x5f), kCardRim));
    p.drawPath(card);

    // The badge is 52 x 47 and centred horizontally, 16 px from the top. That places it inside the
    // 70 px top margin that the layout keeps free of text.
    const QRectF badge(width() / 2.0 - 26, 16, 52, 47);
    // The highlight centre sits at 36% across and 30% down the badge, which puts the light on the
    // upper left.
    QRadialGradient heart(badge.left() + badge.width() * 0.36, badge.top() + badge.height() * 0.3,
                          badge.width() * 0.8);
    heart.setColorAt(0.0, QColor(0xff, 0x9e, 0xb0));
    heart.setColorAt(0.5, QColor(0xec, 0x3d, 0x5a));
    heart.setColorAt(1.0, QColor(0xa0, 0x12, 0x2c));
    p.setBrush(heart);
    p.setPen(QPen(QColor(0x7a, 0x0c, 0x22, 200), 1.2));
    p.drawPath(heartPath(badge));
}
