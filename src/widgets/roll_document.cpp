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

TRollImage *MakeStrip(QWidget *aWindow, QWidget *aSite, TSentido aSentido) {
    QWidget *site = aSite ? aSite : aWindow;
    auto *strip = new TRollImage(site);
    strip->setFrmControl(aWindow);
    strip->setRollSentido(aSentido); // also manual limits
    if (auto *box = qobject_cast<QBoxLayout *>(site->layout())) box->insertWidget(0, strip);
    strip->setRollMode(mColapse);
    strip->setRollButtons({});
    strip->setRollAutoMoveForm(true);
    strip->setRollPopupActive(false);
    return strip;
}

} // namespace

TMainRollStrips CreateMainRollStrips(QWidget *aWindow, const TMainRollSites &aSites) {
    TMainRollStrips strips;
    strips.Vert = MakeStrip(aWindow, aSites.Vert, sLeftToRight);
    strips.Vert->setFrmWidthMin(kMainVertWidthMin);
    strips.Vert->setFrmWidthMax(kMainVertWidthMax);
    strips.DragKiller = MakeStrip(aWindow, aSites.DragKiller, sUpToDown);
    strips.Player = MakeStrip(aWindow, aSites.Player, sUpToDown);
    strips.Launcher = MakeStrip(aWindow, aSites.Launcher, sUpToDown);
    for (TRollImage *s : strips.Horiz()) {
        s->setFrmHeightMin(kMainHorizHeightMin);
        s->setFrmHeightMax(kMainHorizHeightMax);
        s->setFrmWidthMin(kMainHorizWidthMin);
        s->setFrmWidthMax(kMainHorizWidthMax);
    }
    return strips;
}

QMenu *CreateRollPopup(QWidget *aParent, std::function<void()> aSalvarFormato,
                       std::function<void()> aDefinirMonitor) {
    auto *menu = new QMenu(aParent);
    menu->setObjectName(QStringLiteral("pmRoll"));
    QObject::connect(menu->addAction(QStringLiteral("Salvar Formato")), &QAction::triggered, menu,
                     [f = std::move(aSalvarFormato)] {
                         if (f) f();
                     });
    QObject::connect(menu->addAction(QStringLiteral("Definir Monitor")), &QAction::triggered, menu,
                     [f = std::move(aDefinirMonitor)] {
                         if (f) f();
                     });
    return menu;
}

TRollDocument::TRollDocument(const QString &aSettingsFolder)
    : FFolder(aSettingsFolder),
      FDoc(std::make_unique<TIniManager>(aSettingsFolder, kRollFileName, kRollFileExt)) {}

TRollDocument::~TRollDocument() = default;

QString TRollDocument::FileName() const {
    return FDoc->FullFileName();
}

TRollStates TRollDocument::Read(int aDefVert, int aDefHoriz) {
    auto size = [this](const QString &aKey, int aDefault) {
        const qint64 v =
            FDoc->ReadKey(kRollSection, aKey, kNoneName, QString::number(aDefault), ktInt).AsInt();
        if (v > 0 && v <= kMaxRollSize) return int(v);
        AddLog(QStringLiteral("%1: valor inválido em %2, mantido %3")
                   .arg(FileName(), aKey, QString::number(aDefault)));
        return aDefault;
    };
    TRollStates states;
    states.VertRollWidth = size(kVertRollWidth, aDefVert);
    states.HorizRollHeigth = size(kHorizRollHeigth, aDefHoriz);
    const TIniKey monitor =
        FDoc->ReadKey(kRollSection, kRollMonitor, kNoneName, QStringLiteral("-1"), ktInt);
    if (FDoc->p_Key())
        states.Monitor = AttachedMonitorIndex(int(std::clamp<qint64>(monitor.AsInt(), -1, 1000)));
    return states;
}

TRollStates TRollDocument::Apply(const TMainRollStrips &aStrips) {
    const int defVert = aStrips.Vert ? aStrips.Vert->FrmWidthMin() : kMainVertWidthMin;
    const int defHoriz = aStrips.Player ? aStrips.Player->FrmHeightMin() : kMainHorizHeightMin;
    const TRollStates states = Read(defVert, defHoriz);
    if (aStrips.Vert) aStrips.Vert->setFrmWidthMin(states.VertRollWidth);
    for (TRollImage *s : aStrips.Horiz())
        if (s) s->setFrmHeightMin(states.HorizRollHeigth);
    return states;
}

bool TRollDocument::SalvarFormato(const TMainRollStrips &aStrips) {
    std::optional<int> horiz;
    for (TRollImage *s : aStrips.Horiz()) {
        if (!s || !s->RolledIn() || !s->FrmControl()) continue;
        s->setFrmHeightMin(s->FrmControl()->height());
        horiz = s->FrmHeightMin(); // the last collapsed one wins
    }
    TRollImage *vert = aStrips.Vert;
    if (vert && vert->RolledIn() && vert->FrmControl()) {
        vert->setFrmWidthMin(vert->FrmControl()->width());
        FDoc->WriteKey(kRollSection, kVertRollWidth, vert->FrmWidthMin(), ktInt, kNoneName);
    }
    if (horiz) FDoc->WriteKey(kRollSection, kHorizRollHeigth, *horiz, ktInt, kNoneName);
    if (!Save()) return false;
    Apply(aStrips);
    return true;
}

bool TRollDocument::WriteMonitor(int aMonitor) {
    FDoc->WriteKey(kRollSection, kRollMonitor, aMonitor, ktInt, kNoneName);
    return Save();
}

// Saved, then read back from the file, so that what the strips use is what was stored.
bool TRollDocument::Save() {
    if (!FDoc->Save(kRollDesc)) return false;
    FDoc = std::make_unique<TIniManager>(FFolder, kRollFileName, kRollFileExt);
    return true;
}
