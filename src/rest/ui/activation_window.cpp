/*
 * Builds the manual rest's one-button window and wraps it as the activation window an entry owns.
 * A click on the button reaches the entry's activate through the connection made in the wrapper's
 * constructor. Showing looks up the screen for the form's monitor index, moves the form there,
 * shows it, places it at position 2 on that screen and raises it. Screen lookup and the reaction
 * to other keys come in as hooks.
 */
#include "rest/ui/activation_window.h"

#include "rest/ui/rest_screens.h"
#include "widgets/form_placement.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmAtivarDescanso::TfrmAtivarDescanso(QWidget *parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Ativar descanso"));
    setObjectName(QStringLiteral("frmAtivarDescanso"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setFixedSize(213, 41);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    btnAtivarDescanso = new QPushButton(this);
    btnAtivarDescanso->setObjectName(QStringLiteral("btnAtivarDescanso"));
    btnAtivarDescanso->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(btnAtivarDescanso);
    connect(btnAtivarDescanso, &QPushButton::clicked, this, &TfrmAtivarDescanso::activateRequested);
}

void TfrmAtivarDescanso::setDescanso(const QString &type) {
    m_descanso = type;
    btnAtivarDescanso->setText(type);
}

void TfrmAtivarDescanso::keyPressEvent(QKeyEvent *event) {
    // Space and Enter press the button; any other key goes to the main window.
    if (keyHook && event->key() != Qt::Key_Space && event->key() != Qt::Key_Return &&
        event->key() != Qt::Key_Enter)
        keyHook();
    QWidget::keyPressEvent(event);
}

TActivationWindow::TActivationWindow(TAtivarObj &entry,
                                     std::function<QScreen *(int monitorReal)> screenHook,
                                     std::function<void()> keyHook)
    : m_form(new TfrmAtivarDescanso), m_screenHook(std::move(screenHook)) {
    m_form->setMonitor(entry.monitor());
    m_form->setDescanso(entry.descanso());
    m_form->keyHook = std::move(keyHook);
    // The entry's address is captured, so the entry must outlive the form; the form is the
    // connection's context, so the connection goes when the form is deleted.
    TAtivarObj *target = &entry;
    QObject::connect(m_form, &TfrmAtivarDescanso::activateRequested, m_form,
                     [target] { target->activate(); });
}

TActivationWindow::~TActivationWindow() {
    // m_form is a QPointer: if the form was destroyed elsewhere it reads null and delete does
    // nothing.
    delete m_form;
}

void TActivationWindow::showWindow() {
    if (!m_form)
        return;
    // The screen hook, when set, replaces restScreen; with no screen for the monitor the window
    // stays hidden.
    QScreen *screen =
        m_screenHook ? m_screenHook(m_form->monitorReal()) : restScreen(m_form->monitorReal());
    if (!screen)
        return;
    moveToScreen(m_form, screen);
    // The form is shown on its screen before placeForm runs, and raised last.
    m_form->show();
    placeForm(m_form, 2, screenIndex(screen));
    m_form->raise();
}

void TActivationWindow::hideWindow() {
    if (m_form)
        m_form->hide();
}

void TActivationWindow::closeWindow() {
    if (m_form)
        m_form->close();
}

bool TActivationWindow::isShown() const {
    // Checked for null because the form may already be gone.
    return m_form && m_form->isVisible();
}
