/*
 * Picture buttons that act on a linked window. TLinkedImage gives each one a fixed square, a
 * pointing cursor and the click rule: a left release inside the button runs the subclass's act,
 * then emits clicked. Palette and style changes call updatePicture again. Each subclass tints its
 * picture from rollPicture with the text colour and implements act as closing the window,
 * minimising the program, toggling dragging through the strip, or toggling stay-on-top.
 */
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

QWidget *TLinkedImage::linkedForm() const {
    // The link resolves in order: the window set explicitly, else the strip's frmControl, else
    // this button's own top-level window.
    if (m_form)
        return m_form;
    if (TRollImage *owner = strip())
        return owner->frmControl();
    return window();
}

TRollImage *TLinkedImage::strip() const {
    return qobject_cast<TRollImage *>(parentWidget());
}

void TLinkedImage::mouseReleaseEvent(QMouseEvent *event) {
    // A release outside the button is ignored like a cancelled press on a normal button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        act();
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLinkedImage::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    // Either change can alter WindowText, which tints the picture, so it is drawn again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updatePicture();
}

TCLOSEIMAGE::TCLOSEIMAGE(QWidget *parent) : TLinkedImage(parent) {
    setToolTip(QStringLiteral("Fechar a Janela"));
    // Each subclass draws its picture in its own constructor, because the base constructor cannot
    // reach the override.
    updatePicture();
}

void TCLOSEIMAGE::updatePicture() {
    setPixmap(rollPicture(QStringLiteral("IMGCLOSE"), palette().color(QPalette::WindowText),
                          devicePixelRatioF()));
}

void TCLOSEIMAGE::act() {
    if (QWidget *form = linkedForm())
        form->close();
}

TMINIMIZEIMAGE::TMINIMIZEIMAGE(QWidget *parent) : TLinkedImage(parent) {
    setToolTip(QStringLiteral("Minimizar a Aplicação"));
    updatePicture();
}

void TMINIMIZEIMAGE::updatePicture() {
    setPixmap(rollPicture(QStringLiteral("IMGMINIMIZE"), palette().color(QPalette::WindowText),
                          devicePixelRatioF()));
}

void TMINIMIZEIMAGE::act() {
    minimizeApplication();
}

TFIXIMAGE::TFIXIMAGE(QWidget *parent) : TLinkedImage(parent) {
    setToolTip(QStringLiteral("Fixar janela no local atual"));
    // This cursor replaces the pointing hand set by the base class.
    setCursor(Qt::WhatsThisCursor);
    updatePicture();
}

void TFIXIMAGE::setMovePermitted(bool value) {
    m_move = value;
    updatePicture();
}

void TFIXIMAGE::updatePicture() {
    const QString name = m_move ? QStringLiteral("IMGUNFIX") : QStringLiteral("IMGFIX");
    setPixmap(rollPicture(name, palette().color(QPalette::WindowText), devicePixelRatioF()));
}

void TFIXIMAGE::act() {
    // On a strip the strip holds the state; without one the button toggles only its own flag and
    // picture.
    if (TRollImage *owner = strip())
        owner->setRollAutoMoveForm(!owner->rollAutoMoveForm()); // mirrors back into m_move
    else
        setMovePermitted(!m_move);
}

TSTAYONTOPIMAGE::TSTAYONTOPIMAGE(QWidget *parent) : TLinkedImage(parent) {
    setToolTip(QStringLiteral("Janela sempre visivel"));
    updatePicture();
}

void TSTAYONTOPIMAGE::updatePicture() {
    const QWidget *form = linkedForm();
    // The picture reads the window's flags at draw time, so a redraw also follows changes made
    // elsewhere.
    const bool onTop = form && form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const QString name =
        onTop ? QStringLiteral("IMGSTAYONTOPYES") : QStringLiteral("IMGSTAYONTOPNO");
    setPixmap(rollPicture(name, palette().color(QPalette::WindowText), devicePixelRatioF()));
}

void TSTAYONTOPIMAGE::act() {
    QWidget *form = linkedForm();
    if (!form)
        return;
    const Qt::WindowFlags flags = form->windowFlags();
    Qt::WindowFlags next;
    if (flags.testFlag(Qt::WindowStaysOnTopHint)) {
        // Turning the hint off restores the flags saved when it was turned on; if none were saved,
        // only the hint is cleared.
        next = m_formStyle.value_or(flags & ~Qt::WindowStaysOnTopHint);
    } else {
        // The flags are kept before the hint is added, so the way back restores the window's exact
        // earlier style.
        m_formStyle = flags;
        next = flags | Qt::WindowStaysOnTopHint;
    }
    // Changing the flags of a shown window hides it.
    const bool shown = form->isVisible();
    form->setWindowFlags(next);
    // Only a window that was visible is shown again; a hidden one stays hidden.
    if (shown)
        form->show();
    updatePicture();
}

void minimizeApplication() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        const Qt::WindowType type = w->windowType();
        // Only visible windows and dialogs are minimised; tool windows, popups and other window
        // types are left as they are.
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            w->showMinimized();
    }
}
