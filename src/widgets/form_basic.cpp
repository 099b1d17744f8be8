#include "widgets/form_basic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kHeaderHeight = 23;
constexpr int kPictureWidth = 105;
constexpr int kCloseWidth = 36;
} // namespace

TFrameTop::TFrameTop(QWidget *aParent) : QFrame(aParent) {
    setObjectName(QStringLiteral("frameTopBasic"));
    setFixedHeight(kHeaderHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    jvImg1 = new QLabel(this);
    jvImg1->setObjectName(QStringLiteral("jvImg1"));
    jvImg1->setFixedWidth(kPictureWidth);
    // The picture is the product mark, drawn as text so that no asset is needed.
    jvImg1->setText(QStringLiteral("Norva Labs"));
    jvImg1->setAlignment(Qt::AlignCenter);
    jvImg1->setStyleSheet(QStringLiteral("background:#0b4f4f;color:#e0f4f4;font-weight:bold;"));
    layout->addWidget(jvImg1);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FrameTopTitle"));
    panel->setStyleSheet(
        QStringLiteral("#FrameTopTitle{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,"
                       "stop:0 #008080,stop:1 #0b5c5c);}"));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(6, 0, 0, 0);
    panelLayout->setSpacing(0);
    lblTitle = new QLabel(panel);
    lblTitle->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    lblTitle->setFont(font);
    panelLayout->addWidget(lblTitle, 1);
    btnCloseForm = new QPushButton(QStringLiteral("X"), panel);
    btnCloseForm->setObjectName(QStringLiteral("btnCloseForm"));
    btnCloseForm->setFixedWidth(kCloseWidth);
    btnCloseForm->setFixedHeight(kHeaderHeight);
    btnCloseForm->setFlat(true);
    btnCloseForm->setStyleSheet(QStringLiteral("color:white;font-weight:bold;"));
    panelLayout->addWidget(btnCloseForm);
    layout->addWidget(panel, 1);

    setFrameTopTitle(QStringLiteral("Norva Labs -"));
}

void TFrameTop::setFrameTopTitle(const QString &aTitle) {
    FFrametopTitle = aTitle;
    lblTitle->setText(aTitle);
    lblTitle->setStyleSheet(QStringLiteral("color:white;"));
}

TformBasic::TformBasic(const QString &aCaption, QWidget *aParent) : QWidget(aParent) {
    setWindowTitle(aCaption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    frameTopBasic = new TFrameTop(this);
    layout->addWidget(frameTopBasic);
    FClient = new QWidget(this);
    FClient->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(FClient, 1);
    frameTopBasic->setFrameTopTitle(aCaption);
}

void DockControl(QWidget *aControl, QWidget *aSite) {
    if (!aControl || !aSite)
        return;
    QLayout *layout = aSite->layout();
    if (!layout) {
        layout = new QVBoxLayout(aSite);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    aControl->setParent(aSite, Qt::Widget);
    layout->addWidget(aControl);
    aControl->show();
}

void FloatControl(QWidget *aControl) {
    if (!aControl)
        return;
    aControl->setParent(nullptr, Qt::Window);
}
