/*
 * Ties the screen rests to their configuration and to the idle trigger. TScreenRest builds its
 * configuration manager on the first call to man(), reading the settings. It hands that manager a
 * factory whose rest objects and activation windows all pick their screen through screenFor. tick
 * turns each configuration into a trigger slot, runs the trigger and shows or closes the rest
 * objects it names. closeAutoRests closes the rests that opened on their own.
 */
#include "rest/ui/screen_rest.h"

#include "rest/ui/activation_window.h"
#include "rest/ui/matrix_window.h"
#include "rest/ui/picture_rest.h"
#include "rest/ui/rest_screens.h"

#include <QScreen>

#include <algorithm>

TScreenRest::TScreenRest(const QString &settingsFolder, QObject *parent)
    : QObject(parent), m_folder(settingsFolder) {}

TScreenRest::~TScreenRest() = default;

TConfigFormMan &TScreenRest::man() {
    if (!m_man) {
        m_man = std::make_unique<TConfigFormMan>(m_folder, factory());
        m_man->iniRead();
    }
    return *m_man;
}

// Before man() has been used there is no manager, so the default limit is returned without reading
// any settings.
int TScreenRest::idleLimit() const {
    return m_man ? m_man->idleLimit() : kDefaultIdleLimit;
}

QScreen *TScreenRest::screenFor(int monitorReal) const {
    // Indexes are collected for Matrix and SlideShow configurations only; restScreen uses them to
    // decide whether a missing monitor may fall back to the primary. With no manager, the list is
    // empty.
    QList<int> configured;
    if (m_man)
        for (int i = 0; i < m_man->count(); ++i) {
            const TConfigForm *c = m_man->config(i);
            if (c->kind() == TRestKind::Matrix || c->kind() == TRestKind::SlideShow)
                configured << c->monitorIdReal();
        }
    return restScreen(monitorReal, configured);
}

TRestFactory TScreenRest::factory() {
    TRestFactory f;
    // Every object this factory builds calls screenFor on this TScreenRest, so the screen is
    // chosen from the configurations as they stand when it is asked.
    auto screen = [this](int monitorReal) { return screenFor(monitorReal); };
    f.matrix = [screen](const TConfigForm &c) -> std::unique_ptr<IRestObject> {
        auto m = std::make_unique<TMatrixForm>(screen);
        m->setMonitor(c.monitorId());
        m->setTempoAtivacao(c.tempoAtivacao());
        m->setTempoLimpezaTela(c.tempoLimpezaTela());
        m->setTempoVerificarMess(c.tempoVerificarMess());
        m->setTransp(c.transp());
        m->setAutoOpen(c.autoOpen());
        m->setMatrixFont(c.matrixFont());
        m->setMatrixCaixaAlta(c.matrixCaixaAlta());
        return m;
    };
    f.slideShow = [screen](const TConfigForm &c) -> std::unique_ptr<IRestObject> {
        auto p = std::make_unique<TDescansoPicObj>(screen);
        p->setMonitor(c.monitorId());
        p->setFolder(c.folderPic());
        p->setTempoMudaPic(c.tempoMudaPic());
        p->setLoadAlways(c.loadAlways());
        p->setRamdom(c.random());
        p->setTransp(c.transp());
        p->setAutoOpen(c.autoOpen());
        return p;
    };
    f.activation = [this, screen](TAtivarObj &entry) -> std::unique_ptr<IActivationWindow> {
        // Key presses in the activation window go through activationKeyHook, which is read at each
        // press, so it can be set after the window is made.
        return std::make_unique<TActivationWindow>(entry, screen, [this] {
            if (activationKeyHook)
                activationKeyHook();
        });
    };
    return f;
}

std::vector<TRestStep> TScreenRest::tick(qint64 idleSeconds, const QList<bool> &fullScreens,
                                         bool videoPlaying) {
    // Wraps the fixed list in a function so both overloads share one path.
    return tick(
        idleSeconds, [&fullScreens] { return fullScreens; }, videoPlaying);
}

std::vector<TRestStep> TScreenRest::tick(qint64 idleSeconds,
                                         const std::function<QList<bool>()> &fullScreens,
                                         bool videoPlaying) {
    TConfigFormMan &m = man();
    std::vector<TRestSlot> rests;
    rests.reserve(m.count());
    for (int i = 0; i < m.count(); ++i) {
        const TConfigForm *c = m.config(i);
        TRestSlot slot;
        slot.kind = c->kind();
        slot.activationSeconds = c->activationSeconds();
        slot.autoOpen = c->autoOpen();
        // A rest counts as showing only when its object exists and reports the Showing status.
        slot.showing = c->rest() && c->rest()->status() == kStatusShowing;
        slot.inhibited = videoPlaying;
        rests.push_back(slot);
    }
    // A dry run first: the screens are asked only when a rest would start.
    TRestTriggerState probe = m_trigger;
    // The trigger first runs on a copy. If nothing starts, the copy becomes the state and
    // fullScreens is never called. For example, when idle passes a slot's limit, a Show appears,
    // the screens are asked, and slots on a covered screen are inhibited before the real run.
    std::vector<TRestStep> steps = restTrigger(probe, idleSeconds, m.ativo(), rests);
    const bool starts = std::any_of(steps.begin(), steps.end(), [](const TRestStep &step) {
        return step.action == TRestAction::Show;
    });
    if (starts && fullScreens) {
        const QList<bool> covered = fullScreens();
        for (int i = 0; i < m.count(); ++i) {
            // Slots whose screen is not found (index -1) or lies beyond the reported list keep
            // their earlier inhibition.
            const int screen = screenIndex(screenFor(m.config(i)->monitorIdReal()));
            if (screen >= 0 && screen < covered.size() && covered.at(screen))
                rests[i].inhibited = true;
        }
        // This run works on m_trigger itself, so the state kept is the one that includes the
        // full-screen inhibition.
        steps = restTrigger(m_trigger, idleSeconds, m.ativo(), rests);
    } else {
        m_trigger = probe;
    }
    for (const TRestStep &step : steps) {
        // Steps naming a configuration with no rest object are skipped. A step that is not Show
        // closes its rest.
        IRestObject *rest = m.config(step.slot)->rest();
        if (!rest)
            continue;
        if (step.action == TRestAction::Show)
            rest->show();
        else
            rest->close();
    }
    return steps;
}

void TScreenRest::closeAutoRests() {
    // Does nothing when there is no manager or the rest is not active. Only rests that open on
    // their own and are showing are closed.
    if (!m_man || !m_man->ativo())
        return;
    for (int i = 0; i < m_man->count(); ++i) {
        const TConfigForm *c = m_man->config(i);
        if (c->autoOpen() && c->rest() && c->rest()->status() == kStatusShowing)
            c->rest()->close();
    }
}
