/*
 * Builds the header strip and the basic tool window, and moves a widget between a docking site and
 * a top-level window. TFrameTop lays out a fixed-width picture label, a gradient panel holding the
 * title label, and a flat close button, all at one header height. TformBasic stacks that header
 * over a client widget that takes the remaining height, then copies its caption into the header.
 * dockControl and floatControl only reparent, so a floated control stays hidden until its caller
 * shows it.
 */
#include "widgets/form_basic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The header height also fixes the close button's height, so the button fills the strip from top
// to bottom.
constexpr int kHeaderHeight = 23;
constexpr int kPictureWidth = 105;
constexpr int kCloseWidth = 36;
} // namespace

TFrameTop::TFrameTop(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("frameTopBasic"));
    setFixedHeight(kHeaderHeight);
    auto *layout = new QHBoxLayout(this);
    // Zero margins and spacing let the picture, the panel and the button touch each other and the
    // strip's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("jvImg1"));
    m_image1->setFixedWidth(kPictureWidth);
    // The picture is the product mark, drawn as text so that no asset is needed.
    m_image1->setText(QStringLiteral("Norva Labs"));
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setStyleSheet(QStringLiteral("background:#0b4f4f;color:#e0f4f4;font-weight:bold;"));
    layout->addWidget(m_image1);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FrameTopTitle"));
    // The selector is scoped to the panel's object name, so the gradient does not spread into the
    // title label and the button inside it.
    panel->setStyleSheet(
        QStringLiteral("#FrameTopTitle{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,"
                       "stop:0 #008080,stop:1 #0b5c5c);}"));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(6, 0, 0, 0);
    panelLayout->setSpacing(0);
    m_titleLabel = new QLabel(panel);
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    m_titleLabel->setFont(font);
    // Stretch 1 gives the title every pixel the fixed-width button does not take, which pushes the
    // button to the right end.
    panelLayout->addWidget(m_titleLabel, 1);
    m_closeFormButton = new QPushButton(QStringLiteral("X"), panel);
    m_closeFormButton->setObjectName(QStringLiteral("btnCloseForm"));
    m_closeFormButton->setFixedWidth(kCloseWidth);
    m_closeFormButton->setFixedHeight(kHeaderHeight);
    m_closeFormButton->setFlat(true);
    m_closeFormButton->setStyleSheet(QStringLiteral("color:white;font-weight:bold;"));
    panelLayout->addWidget(m_closeFormButton);
    layout->addWidget(panel, 1);

    // This is only a starting text; TformBasic replaces it with its caption right after
    // construction.
    setFrameTopTitle(QStringLiteral("Norva Labs -"));
}

void TFrameTop::setFrameTopTitle(const QString &title) {
    m_frametopTitle = title;
    m_titleLabel->setText(title);
    m_titleLabel->setStyleSheet(QStringLiteral("color:white;"));
}

TformBasic::TformBasic(const QString &caption, QWidget *parent) : QWidget(parent) {
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBasicFrame = new TFrameTop(this);
    layout->addWidget(m_topBasicFrame);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    // Stretch 1 gives the client area all the height left below the fixed-height header.
    layout->addWidget(m_client, 1);
    m_topBasicFrame->setFrameTopTitle(caption);
}

void dockControl(QWidget *control, QWidget *site) {
    if (!control || !site)
        return;
    // An existing layout is reused, so a site that already holds widgets gets the control appended
    // after them.
    QLayout *layout = site->layout();
    if (!layout) {
        layout = new QVBoxLayout(site);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Qt::Widget clears the window flag that floatControl sets, and show is needed because
    // reparenting hides a widget.
    control->setParent(site, Qt::Widget);
    layout->addWidget(control);
    control->show();
}

void floatControl(QWidget *control) {
    if (!control)
        return;
    // With no parent and Qt::Window the control becomes its own top-level window, hidden until
    // someone shows it.
    control->setParent(nullptr, Qt::Window);
}
