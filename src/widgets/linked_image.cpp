#include "widgets/linked_image.h"

#include "widgets/roll_image.h"
#include "widgets/roll_pictures.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

TLinkedImage::TLinkedImage(QWidget *parent) : QLabel(parent) {
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

QWidget *TLinkedImage::LinkedForm() const {
    if (m_form) return m_form;
    if (TRollImage *strip = Strip()) return strip->FrmControl();
    return window();
}

TRollImage *TLinkedImage::Strip() const {
    return qobject_cast<TRollImage *>(parentWidget());
}

void TLinkedImage::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Act();
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLinkedImage::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        UpdatePicture();
}

TCLOSEIMAGE::TCLOSEIMAGE(QWidget *parent) : TLinkedImage(parent) {
    setToolTip(QStringLiteral("Fechar a Janela"));
    UpdatePicture();
}

void TCLOSEIMAGE::UpdatePicture() {
    setPixmap(RollPicture(QStringLiteral("IMGCLOSE"), palette().color(QPalette::WindowText),
                          devicePixelRatioF()));
}

void TCLOSEIMAGE::Act() {
    if (QWidget *form = LinkedForm()) form->close();
}

TMINIMIZEIMAGE::TMINIMIZEIMAGE(QWidget *parent) : TLinkedImage(parent) {
    setToolTip(QStringLiteral("Minimizar a Aplicação"));
    UpdatePicture();
}

void TMINIMIZEIMAGE::UpdatePicture() {
    setPixmap(RollPicture(QStringLiteral("IMGMINIMIZE"), palette().color(QPalette::WindowText),
                          devicePixelRatioF()));
}

void TMINIMIZEIMAGE::Act() {
    MinimizeApplication();
}

TFIXIMAGE::TFIXIMAGE(QWidget *parent) : TLinkedImage(parent) {
    setToolTip(QStringLiteral("Fixar janela no local atual"));
    setCursor(Qt::WhatsThisCursor);
    UpdatePicture();
}

void TFIXIMAGE::setMovePermitted(bool value) {
    m_move = value;
    UpdatePicture();
}

void TFIXIMAGE::UpdatePicture() {
    const QString name = m_move ? QStringLiteral("IMGUNFIX") : QStringLiteral("IMGFIX");
    setPixmap(RollPicture(name, palette().color(QPalette::WindowText), devicePixelRatioF()));
}

void TFIXIMAGE::Act() {
    if (TRollImage *strip = Strip())
        strip->setRollAutoMoveForm(!strip->RollAutoMoveForm()); // mirrors back into m_move
    else
        setMovePermitted(!m_move);
}

TSTAYONTOPIMAGE::TSTAYONTOPIMAGE(QWidget *parent) : TLinkedImage(parent) {
    setToolTip(QStringLiteral("Janela sempre visivel"));
    UpdatePicture();
}

void TSTAYONTOPIMAGE::UpdatePicture() {
    const QWidget *form = LinkedForm();
    const bool onTop = form && form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const QString name =
        onTop ? QStringLiteral("IMGSTAYONTOPYES") : QStringLiteral("IMGSTAYONTOPNO");
    setPixmap(RollPicture(name, palette().color(QPalette::WindowText), devicePixelRatioF()));
}

void TSTAYONTOPIMAGE::Act() {
    QWidget *form = LinkedForm();
    if (!form) return;
    const Qt::WindowFlags flags = form->windowFlags();
    Qt::WindowFlags next;
    if (flags.testFlag(Qt::WindowStaysOnTopHint)) {
        next = m_formStyle.value_or(flags & ~Qt::WindowStaysOnTopHint);
    } else {
        m_formStyle = flags;
        next = flags | Qt::WindowStaysOnTopHint;
    }
    // Changing the flags of a shown window hides it.
    const bool shown = form->isVisible();
    form->setWindowFlags(next);
    if (shown) form->show();
    UpdatePicture();
}

void MinimizeApplication() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog)) w->showMinimized();
    }
}
