/*
 * Creates the main window's roll-up strips and their popup menu, and keeps their sizes and monitor
 * in a settings file through TIniManager. createMainRollStrips makes each strip through makeStrip,
 * then sets its size limits. TRollDocument::read checks stored values against defaults taken from
 * the strips, apply pushes them back into the strips, and salvarFormato captures the current sizes
 * of rolled-in strips, writes them, saves and applies them again. save replaces the manager after
 * writing so later reads come from the file.
 */
#include "widgets/roll_document.h"

#include "core/log.h"
#include "core/settings_document.h"
#include "widgets/roll_image.h"

#include <QBoxLayout>
#include <QMenu>

#include <algorithm>

namespace {

// Larger than any screen: a value beyond it is damage, not a size.
constexpr qint64 kMaxRollSize = 100000;

TRollImage *makeStrip(QWidget *window, QWidget *siteArg, TSentido sentido) {
    // With no site the strip is placed directly in the window.
    QWidget *site = siteArg ? siteArg : window;
    auto *strip = new TRollImage(site);
    strip->setFrmControl(window);
    strip->setRollSentido(sentido); // also manual limits
    // Only a box layout gets the strip at index 0, above existing content; in any other site the
    // strip is merely a child.
    if (auto *box = qobject_cast<QBoxLayout *>(site->layout()))
        box->insertWidget(0, strip);
    // Collapse mode, no buttons, dragging on and popup off are the starting state of every strip.
    strip->setRollMode(mColapse);
    strip->setRollButtons({});
    strip->setRollAutoMoveForm(true);
    strip->setRollPopupActive(false);
    return strip;
}

} // namespace

TMainRollStrips createMainRollStrips(QWidget *window, const TMainRollSites &sites) {
    TMainRollStrips strips;
    strips.Vert = makeStrip(window, sites.Vert, sLeftToRight);
    strips.Vert->setFrmWidthMin(kMainVertWidthMin);
    strips.Vert->setFrmWidthMax(kMainVertWidthMax);
    strips.DragKiller = makeStrip(window, sites.DragKiller, sUpToDown);
    strips.Player = makeStrip(window, sites.Player, sUpToDown);
    strips.Launcher = makeStrip(window, sites.Launcher, sUpToDown);
    // The horizontal strips all get the same limits, set after makeStrip so they replace whatever
    // limits setRollSentido gave.
    for (TRollImage *s : strips.horiz()) {
        s->setFrmHeightMin(kMainHorizHeightMin);
        s->setFrmHeightMax(kMainHorizHeightMax);
        s->setFrmWidthMin(kMainHorizWidthMin);
        s->setFrmWidthMax(kMainHorizWidthMax);
    }
    return strips;
}

QMenu *createRollPopup(QWidget *parent, std::function<void()> salvarFormato,
                       std::function<void()> definirMonitor) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pmRoll"));
    // Each action calls its function only when one was given, so a caller may pass an empty
    // std::function; the menu is the context, so the connection ends with it.
    QObject::connect(menu->addAction(QStringLiteral("Salvar Formato")), &QAction::triggered, menu,
                     [f = std::move(salvarFormato)] {
                         if (f)
                             f();
                     });
    QObject::connect(menu->addAction(QStringLiteral("Definir Monitor")), &QAction::triggered, menu,
                     [f = std::move(definirMonitor)] {
                         if (f)
                             f();
                     });
    return menu;
}

TRollDocument::TRollDocument(const QString &settingsFolder)
    : m_folder(settingsFolder),
      m_doc(std::make_unique<TIniManager>(settingsFolder, kRollFileName, kRollFileExt)) {}

TRollDocument::~TRollDocument() = default;

QString TRollDocument::fileName() const {
    return m_doc->fullFileName();
}

TRollStates TRollDocument::read(int defVert, int defHoriz) {
    // Any value outside 1..kMaxRollSize is logged and replaced by the default, so a stored 0 or
    // 200000 leaves the default.
    auto size = [this](const QString &key, int defaultValue) {
        const qint64 v =
            m_doc->readKey(kRollSection, key, kNoneName, QString::number(defaultValue), ktInt)
                .asInt();
        if (v > 0 && v <= kMaxRollSize)
            return int(v);
        addLog(QStringLiteral("%1: valor inválido em %2, mantido %3")
                   .arg(fileName(), key, QString::number(defaultValue)));
        return defaultValue;
    };
    TRollStates states;
    states.VertRollWidth = size(kVertRollWidth, defVert);
    states.HorizRollHeigth = size(kHorizRollHeigth, defHoriz);
    const TIniKey monitor =
        m_doc->readKey(kRollSection, kRollMonitor, kNoneName, QStringLiteral("-1"), ktInt);
    if (m_doc->key())
        states.Monitor = attachedMonitorIndex(int(std::clamp<qint64>(monitor.asInt(), -1, 1000)));
    return states;
}

TRollStates TRollDocument::apply(const TMainRollStrips &strips) {
    // Defaults come from the strips' current minimums, so a missing or bad value leaves the strips
    // as they were.
    const int defVert = strips.Vert ? strips.Vert->frmWidthMin() : kMainVertWidthMin;
    const int defHoriz = strips.Player ? strips.Player->frmHeightMin() : kMainHorizHeightMin;
    const TRollStates states = read(defVert, defHoriz);
    if (strips.Vert)
        strips.Vert->setFrmWidthMin(states.VertRollWidth);
    for (TRollImage *s : strips.horiz())
        if (s)
            s->setFrmHeightMin(states.HorizRollHeigth);
    return states;
}

bool TRollDocument::salvarFormato(const TMainRollStrips &strips) {
    std::optional<int> horiz;
    for (TRollImage *s : strips.horiz()) {
        // Only rolled-in strips with a control count; the others keep their stored height.
        if (!s || !s->rolledIn() || !s->frmControl())
            continue;
        // The control's current height becomes the strip's new minimum.
        s->setFrmHeightMin(s->frmControl()->height());
        horiz = s->frmHeightMin(); // the last collapsed one wins
    }
    TRollImage *vert = strips.Vert;
    if (vert && vert->rolledIn() && vert->frmControl()) {
        vert->setFrmWidthMin(vert->frmControl()->width());
        m_doc->writeKey(kRollSection, kVertRollWidth, vert->frmWidthMin(), ktInt, kNoneName);
    }
    if (horiz)
        m_doc->writeKey(kRollSection, kHorizRollHeigth, *horiz, ktInt, kNoneName);
    // When the save fails apply is skipped, and the strips keep the minimums just set here.
    if (!save())
        return false;
    // The values are applied again from the reloaded file, so the strips use what was actually
    // stored.
    apply(strips);
    return true;
}

bool TRollDocument::writeMonitor(int monitor) {
    m_doc->writeKey(kRollSection, kRollMonitor, monitor, ktInt, kNoneName);
    return save();
}

// Saved, then read back from the file, so that what the strips use is what was stored.
bool TRollDocument::save() {
    if (!m_doc->save(kRollDesc))
        return false;
    // The failure path keeps the old manager and its unsaved writes; on success the replaced
    // manager is freed by the unique_ptr.
    m_doc = std::make_unique<TIniManager>(m_folder, kRollFileName, kRollFileExt);
    return true;
}
