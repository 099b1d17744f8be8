/*
 * Shows one small window per screen, kept on top, with that screen's number in large type so the
 * monitors can be told apart. TMonitorMan holds one TKMonitors for each screen. Each TKMonitors
 * owns a TfrmMonitorID whose label shows its index + 1. identifyMonitors sizes the manager to the
 * screen count and shows every entry. TKMonitors::show moves its window onto the screen of its
 * index before showing and placing it. The window's GET button works out again which screen is
 * nearest its top-left corner and updates the number and the Primário box to match.
 */
#include "rest/ui/monitor_id.h"

#include "rest/ui/rest_screens.h"
#include "widgets/form_placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {
// A monitor drawn in the window's colours: a screen on a stand.
QPixmap monitorPicture(const QPalette &palette) {
    QPixmap pixmap(72, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.color(QPalette::WindowText), 3));
    p.setBrush(palette.color(QPalette::Highlight));
    p.drawRoundedRect(QRectF(3, 3, 66, 42), 4, 4);
    p.drawLine(QPointF(36, 46), QPointF(36, 56));
    p.drawLine(QPointF(22, 58), QPointF(50, 58));
    return pixmap;
}
} // namespace

TfrmMonitorID::TfrmMonitorID(QWidget *parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Identificação de monitores"));
    setObjectName(QStringLiteral("frmMonitorID"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose); // closing one frees it
    setFixedSize(268, 196);
    auto *grid = new QGridLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(monitorPicture(palette()));
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignCenter);
    lblMonitorID = new QLabel(QStringLiteral("1"), this);
    lblMonitorID->setObjectName(QStringLiteral("lblMonitorID"));
    QFont big = lblMonitorID->font();
    big.setPixelSize(64);
    big.setBold(true);
    lblMonitorID->setFont(big);
    lblMonitorID->setAlignment(Qt::AlignCenter);
    grid->addWidget(lblMonitorID, 0, 1, 2, 1);
    lblRealMonitor = new QLabel(QStringLiteral("0"), this);
    lblRealMonitor->setObjectName(QStringLiteral("lblRealMonitor"));
    grid->addWidget(lblRealMonitor, 2, 0);
    primarioCheck = new QCheckBox(QStringLiteral("Primário"), this);
    primarioCheck->setEnabled(false); // shows, not sets
    grid->addWidget(primarioCheck, 2, 1);
    btnGet = new QPushButton(QStringLiteral("GET"), this);
    grid->addWidget(btnGet, 3, 0, 1, 2);
    closeTimer.setInterval(6000);
    connect(btnGet, &QPushButton::clicked, this, &TfrmMonitorID::btnSETClick);
}

// Stores the index, shows it as index + 1 and checks the box only for an index inside the screen
// list whose screen is the primary. An index out of range leaves the box unchecked, while the
// label still shows index + 1.
void TfrmMonitorID::setMonitorId(int index) {
    m_monitorId = index;
    lblMonitorID->setText(QString::number(index + 1));
    const QList<QScreen *> screens = QGuiApplication::screens();
    primarioCheck->setChecked(index >= 0 && index < screens.size() &&
                              screens.at(index) == QGuiApplication::primaryScreen());
}

void TfrmMonitorID::btnSETClick() {
    // The frame's top-left corner may lie outside every screen, so the nearest one among the
    // current screen's siblings is taken. A screen not found in the list (index -1) falls back to
    // 0, so the label shows 1.
    QScreen *nearest = nearestSibling(screen(), frameGeometry().topLeft());
    const int index = screenIndex(nearest);
    setMonitorId(index < 0 ? 0 : index);
}

TKMonitors::TKMonitors() = default;

// m_form is a QPointer, and the window deletes itself on close. A window already closed, and so
// freed, reads null here, and the delete does nothing.
TKMonitors::~TKMonitors() {
    delete m_form;
}

void TKMonitors::setMonitorId(int number) {
    // Number 1 is index 0. The window is made on the first call only; later calls just renumber
    // it.
    m_monitorId = number - 1;
    if (!m_form)
        m_form = new TfrmMonitorID;
    m_form->setMonitorId(m_monitorId);
}

void TKMonitors::show() {
    if (!m_form)
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // An index outside the screen list leaves the window wherever Qt puts it; it is still shown
    // and placed.
    if (m_monitorId >= 0 && m_monitorId < screens.size())
        moveToScreen(m_form, screens.at(m_monitorId));
    m_form->show();
    placeForm(m_form, 5, m_monitorId);
    m_status = QStringLiteral("Showing");
}

void TKMonitors::hide() {
    if (m_form)
        m_form->hide();
    m_status = QStringLiteral("Hided");
}

void TKMonitors::close() {
    if (m_form)
        m_form->close();
    m_status = QStringLiteral("Closed");
}

void TMonitorMan::setCount(int n) {
    // clear frees the previous entries, and each TKMonitors destructor deletes its window.
    clear();
    // The slots are made before monitorAdd runs because monitorAdd rejects ids above count(). For
    // example, n = 3 gives slots 0–2 holding numbers 1, 2 and 3. A negative n leaves the list
    // empty.
    m_monitors.resize(std::max(0, n));
    for (int id = 1; id <= n; ++id)
        monitorAdd(id);
}

void TMonitorMan::monitorAdd(int id) {
    // Ids run from 1 to count(); any other id is ignored. A repeated id replaces its entry, which
    // frees the earlier entry and its window.
    if (id < 1 || id > count())
        return;
    auto entry = std::make_unique<TKMonitors>();
    entry->setMonitorId(id);
    m_monitors[id - 1] = std::move(entry);
}

void TMonitorMan::show() {
    for (auto &entry : m_monitors)
        if (entry)
            entry->show();
}

void TMonitorMan::clear() {
    m_monitors.clear();
    m_index = -1;
}

void identifyMonitors(TMonitorMan &man) {
    man.setCount(static_cast<int>(QGuiApplication::screens().size()));
    man.show();
}
