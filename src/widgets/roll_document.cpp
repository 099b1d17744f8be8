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

TRollImage *MakeStrip(QWidget *window, QWidget *siteArg, TSentido sentido) {
    QWidget *site = siteArg ? siteArg : window;
    auto *strip = new TRollImage(site);
    strip->setFrmControl(window);
    strip->setRollSentido(sentido); // also manual limits
    if (auto *box = qobject_cast<QBoxLayout *>(site->layout())) box->insertWidget(0, strip);
    strip->setRollMode(mColapse);
    strip->setRollButtons({});
    strip->setRollAutoMoveForm(true);
    strip->setRollPopupActive(false);
    return strip;
}

} // namespace

TMainRollStrips CreateMainRollStrips(QWidget *window, const TMainRollSites &sites) {
    TMainRollStrips strips;
    strips.Vert = MakeStrip(window, sites.Vert, sLeftToRight);
    strips.Vert->setFrmWidthMin(kMainVertWidthMin);
    strips.Vert->setFrmWidthMax(kMainVertWidthMax);
    strips.DragKiller = MakeStrip(window, sites.DragKiller, sUpToDown);
    strips.Player = MakeStrip(window, sites.Player, sUpToDown);
    strips.Launcher = MakeStrip(window, sites.Launcher, sUpToDown);
    for (TRollImage *s : strips.Horiz()) {
        s->setFrmHeightMin(kMainHorizHeightMin);
        s->setFrmHeightMax(kMainHorizHeightMax);
        s->setFrmWidthMin(kMainHorizWidthMin);
        s->setFrmWidthMax(kMainHorizWidthMax);
    }
    return strips;
}

QMenu *CreateRollPopup(QWidget *parent, std::function<void()> salvarFormato,
                       std::function<void()> definirMonitor) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pmRoll"));
    QObject::connect(menu->addAction(QStringLiteral("Salvar Formato")), &QAction::triggered, menu,
                     [f = std::move(salvarFormato)] {
                         if (f) f();
                     });
    QObject::connect(menu->addAction(QStringLiteral("Definir Monitor")), &QAction::triggered, menu,
                     [f = std::move(definirMonitor)] {
                         if (f) f();
                     });
    return menu;
}

TRollDocument::TRollDocument(const QString &settingsFolder)
    : m_folder(settingsFolder),
      m_doc(std::make_unique<TIniManager>(settingsFolder, kRollFileName, kRollFileExt)) {}

TRollDocument::~TRollDocument() = default;

QString TRollDocument::FileName() const {
    return m_doc->FullFileName();
}

TRollStates TRollDocument::Read(int defVert, int defHoriz) {
    auto size = [this](const QString &key, int defaultValue) {
        const qint64 v =
            m_doc->ReadKey(kRollSection, key, kNoneName, QString::number(defaultValue), ktInt).AsInt();
        if (v > 0 && v <= kMaxRollSize) return int(v);
        AddLog(QStringLiteral("%1: valor inválido em %2, mantido %3")
                   .arg(FileName(), key, QString::number(defaultValue)));
        return defaultValue;
    };
    TRollStates states;
    states.VertRollWidth = size(kVertRollWidth, defVert);
    states.HorizRollHeigth = size(kHorizRollHeigth, defHoriz);
    const TIniKey monitor =
        m_doc->ReadKey(kRollSection, kRollMonitor, kNoneName, QStringLiteral("-1"), ktInt);
    if (m_doc->key())
        states.Monitor = AttachedMonitorIndex(int(std::clamp<qint64>(monitor.AsInt(), -1, 1000)));
    return states;
}

TRollStates TRollDocument::Apply(const TMainRollStrips &strips) {
    const int defVert = strips.Vert ? strips.Vert->FrmWidthMin() : kMainVertWidthMin;
    const int defHoriz = strips.Player ? strips.Player->FrmHeightMin() : kMainHorizHeightMin;
    const TRollStates states = Read(defVert, defHoriz);
    if (strips.Vert) strips.Vert->setFrmWidthMin(states.VertRollWidth);
    for (TRollImage *s : strips.Horiz())
        if (s) s->setFrmHeightMin(states.HorizRollHeigth);
    return states;
}

bool TRollDocument::SalvarFormato(const TMainRollStrips &strips) {
    std::optional<int> horiz;
    for (TRollImage *s : strips.Horiz()) {
        if (!s || !s->RolledIn() || !s->FrmControl()) continue;
        s->setFrmHeightMin(s->FrmControl()->height());
        horiz = s->FrmHeightMin(); // the last collapsed one wins
    }
    TRollImage *vert = strips.Vert;
    if (vert && vert->RolledIn() && vert->FrmControl()) {
        vert->setFrmWidthMin(vert->FrmControl()->width());
        m_doc->WriteKey(kRollSection, kVertRollWidth, vert->FrmWidthMin(), ktInt, kNoneName);
    }
    if (horiz) m_doc->WriteKey(kRollSection, kHorizRollHeigth, *horiz, ktInt, kNoneName);
    if (!Save()) return false;
    Apply(strips);
    return true;
}

bool TRollDocument::WriteMonitor(int monitor) {
    m_doc->WriteKey(kRollSection, kRollMonitor, monitor, ktInt, kNoneName);
    return Save();
}

// Saved, then read back from the file, so that what the strips use is what was stored.
bool TRollDocument::Save() {
    if (!m_doc->Save(kRollDesc)) return false;
    m_doc = std::make_unique<TIniManager>(m_folder, kRollFileName, kRollFileExt);
    return true;
}
