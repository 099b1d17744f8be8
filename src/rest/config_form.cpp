/*
 * Holds per-monitor rest configurations and their activation entries, and reads and writes them in
 * an ini document. TConfigFormMan owns a list of TConfigForm, each keeping a rest object made by
 * the factory. A Matrix or SlideShow configuration that does not open on its own also gets a
 * TAtivarObj in a lazily created TAtivarMan; the entry points at that rest object and shows it on
 * activate. Both managers keep a current index that their find methods set as a side effect, which
 * the other methods then use. The manager removes activation entries before it replaces or drops
 * rest objects.
 */
#include "rest/config_form.h"

#include "core/log.h"
#include "core/settings_document.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {
// kFileName and kExt are the base name and extension of the ini document. kDesc is passed to save,
// kStatus names the section holding the Ativo flag, and kMonitor prefixes each configuration's
// section.
const QString kFileName = QStringLiteral("MonitoresDesc");
const QString kExt = QStringLiteral(".iniEx");
const QString kDesc = QStringLiteral("Descanso config");
const QString kStatus = QStringLiteral("Status");
const QString kMonitor = QStringLiteral("Monitor");
} // namespace

// Example: 300 gives 255, and anything below kMinRestOpacity gives kMinRestOpacity. Taking qint64
// lets an ini value be clamped before it is narrowed to int.
int clampRestOpacity(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, kMinRestOpacity, 255));
}

// The previous rest object is closed before it is replaced, also when the new one is null.
void TConfigForm::setRest(std::unique_ptr<IRestObject> rest) {
    if (m_rest)
        m_rest->close();
    m_rest = std::move(rest);
}

// Times go through normalRestTime with the form's current value and the key name, and the opacity
// goes through clampRestOpacity.
void TConfigForm::take(const TConfigInfo &info) {
    m_tempoAtivacao = normalRestTime(info.tempoAtivacao, m_tempoAtivacao, "TempoAtivacao");
    m_ativo = info.ativo;
    m_tempoLimpezaTela =
        normalRestTime(info.tempoLimpezaTela, m_tempoLimpezaTela, "TempoLimpezaTela");
    m_tempoVerificarMess =
        normalRestTime(info.tempoVerificarMess, m_tempoVerificarMess, "TempoMess");
    m_transp = clampRestOpacity(info.transp);
    m_fontName = info.fontName;
    m_caixaAlta = info.caixaAlta;
    m_folderPic = info.folderPic;
    m_tempoMudaPic = normalRestTime(info.tempoMudaPic, m_tempoMudaPic, "TempoTrocaImagem");
    m_loadAlways = info.loadAlways;
    m_random = info.random;
}

// The window is closed, not only released, when the entry is destroyed or is given another window.
TAtivarObj::~TAtivarObj() {
    if (m_window)
        m_window->closeWindow();
}

void TAtivarObj::setWindow(std::unique_ptr<IActivationWindow> window) {
    if (m_window)
        m_window->closeWindow();
    m_window = std::move(window);
}

// Without a window, the request is only logged.
void TAtivarObj::show() {
    if (m_window)
        m_window->showWindow();
    else
        addLog(QStringLiteral("ObjADD - Objeto não associado"));
}

void TAtivarObj::hide() {
    if (m_window)
        m_window->hideWindow();
}

void TAtivarObj::close() {
    if (m_window)
        m_window->closeWindow();
}

// The rest object is shown only for Matrix and SlideShow, and only when its status is not already
// kStatusShowing, so repeated activation does not show it again.
void TAtivarObj::activate() {
    const TRestKind kind = restKindOf(m_descanso);
    if ((kind == TRestKind::Matrix || kind == TRestKind::SlideShow) && m_rest &&
        m_rest->status() != kStatusShowing)
        m_rest->show();
}

// Linear search by monitor. A match also moves m_index to it, and a miss leaves m_index unchanged.
int TAtivarMan::objFind(int monitorId) {
    for (std::size_t i = 0; i < m_objs.size(); ++i)
        if (m_objs[i]->monitor() == monitorId) {
            m_index = static_cast<int>(i);
            return m_index;
        }
    return -1;
}

// There is one entry per monitor: an existing one is updated in place, otherwise a new one is
// appended and m_index is set to it before atu(). The deleted mark is cleared. A window is made
// from the factory only when the entry has none, so a repeated add keeps its window. Example:
// calling objAdd for monitor 2 twice leaves one entry.
TAtivarObj *TAtivarMan::objAdd(int monitorId, const QString &descanso, IRestObject *rest) {
    if (objFind(monitorId) < 0) {
        m_objs.push_back(std::make_unique<TAtivarObj>());
        m_index = static_cast<int>(m_objs.size()) - 1;
    }
    TAtivarObj *obj = atu();
    obj->setMonitor(monitorId);
    obj->setDescanso(descanso);
    obj->setRest(rest);
    obj->setDeleted(false);
    if (!obj->window() && m_factory && m_factory->activation)
        obj->setWindow(m_factory->activation(*obj));
    return obj;
}

// Only marks the entry, which stays in the list.
void TAtivarMan::objDel(int monitorId, bool del) {
    if (objFind(monitorId) >= 0)
        atu()->setDeleted(del);
}

// Unlike objDel, this destroys the entry and closes its window. m_index is reset because the
// positions after it shift.
void TAtivarMan::objRemove(int monitorId) {
    if (objFind(monitorId) < 0)
        return;
    m_objs.erase(m_objs.begin() + m_index);
    m_index = -1;
}

void TAtivarMan::clear() {
    m_objs.clear();
    m_index = -1;
}

// The ini manager is made at once, and the activation manager only on the first call of ativar().
// The activation manager gets a pointer to m_factory, which lives as long as this manager.
TConfigFormMan::TConfigFormMan(const QString &path, TRestFactory factory)
    : m_factory(std::move(factory)), m_ini(std::make_unique<TIniManager>(path, kFileName, kExt)) {}

TConfigFormMan::~TConfigFormMan() {
    closeAll();
}

TAtivarMan &TConfigFormMan::ativar() {
    if (!m_ativar)
        m_ativar = std::make_unique<TAtivarMan>(&m_factory);
    return *m_ativar;
}

// Same find-and-set-index rule as TAtivarMan::objFind.
int TConfigFormMan::configFind(int monitorId) {
    for (std::size_t i = 0; i < m_configs.size(); ++i)
        if (m_configs[i]->monitorId() == monitorId) {
            m_index = static_cast<int>(i);
            return m_index;
        }
    return -1;
}

// Monitor, type and open mode are set before take and before makeRestObjects, which depends on
// them.
void TConfigFormMan::takeInfo(TConfigForm &config, int monitorId, const QString &tipo,
                              const TConfigInfo &info, bool autoOpen) {
    config.setMonitorId(monitorId);
    config.setDescanso(tipo);
    config.setAutoOpen(autoOpen);
    config.take(info);
    makeRestObjects(config);
}

void TConfigFormMan::makeRestObjects(TConfigForm &config) {
    // The activation entry points at the rest object: drop it before the object goes.
    if (m_ativar)
        m_ativar->objRemove(config.monitorId());
    // The form's link to its entry is cleared as well, so it does not keep pointing at the removed
    // entry.
    config.setManualObj(nullptr);
    std::unique_ptr<IRestObject> rest;
    switch (config.kind()) {
    case TRestKind::Matrix:
        if (m_factory.matrix)
            rest = m_factory.matrix(config);
        break;
    case TRestKind::SlideShow:
        if (m_factory.slideShow)
            rest = m_factory.slideShow(config);
        break;
    // Other kinds get no rest object, so setRest below only closes the old one.
    default:
        break;
    }
    config.setRest(std::move(rest));
    const TRestKind kind = config.kind();
    // An auto-opening configuration keeps no activation entry.
    if (!config.autoOpen() && (kind == TRestKind::Matrix || kind == TRestKind::SlideShow)) {
        addLog(
            QStringLiteral("ObjADD - entrada de ativação do monitor %1").arg(config.monitorId()));
        config.setManualObj(ativar().objAdd(config.monitorId(), config.descanso(), config.rest()));
    }
}

// Adding a monitor that already has a configuration updates it through configAlt instead of making
// a second one.
void TConfigFormMan::configAdd(int monitorId, const QString &tipo, const TConfigInfo &info,
                               bool autoOpen) {
    if (configFind(monitorId) >= 0) {
        configAlt(monitorId, tipo, info, autoOpen);
        return;
    }
    m_configs.push_back(std::make_unique<TConfigForm>());
    m_index = static_cast<int>(m_configs.size()) - 1;
    takeInfo(*configAtu(), monitorId, tipo, info, autoOpen);
}

// Does nothing for a monitor without a configuration.
void TConfigFormMan::configAlt(int monitorId, const QString &tipo, const TConfigInfo &info,
                               bool autoOpen) {
    if (configFind(monitorId) < 0)
        return;
    takeInfo(*configAtu(), monitorId, tipo, info, autoOpen);
}

void TConfigFormMan::configDel(int monitorId, bool del) {
    if (configFind(monitorId) >= 0)
        configAtu()->setDeleted(del);
}

// Entries are cleared first, then each rest object is closed through setRest(nullptr). The
// configurations themselves stay in the list.
void TConfigFormMan::closeAll() {
    if (m_ativar)
        m_ativar->clear();
    for (auto &config : m_configs) {
        config->setManualObj(nullptr);
        config->setRest(nullptr);
    }
}

// Everything in memory is closed and dropped before reading, so a document without configurations
// leaves an empty list, not the old one.
void TConfigFormMan::iniRead() {
    closeAll();
    m_configs.clear();
    m_index = -1;

    TIniManager &doc = *m_ini;
    if (doc.getSection(kStatus))
        m_ativo = doc.readKey(kStatus, QStringLiteral("Ativo"), kNoneName, QStringLiteral("False"),
                              ktBool)
                      .asBool();

    // The configurations are the "MonitorN" sections present, in number order.
    static const QRegularExpression sectionName(QStringLiteral("^monitor(\\d{1,6})$"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The std::map orders sections by number and keeps the first section seen for each number.
    // Example: sections Monitor10, Monitor2 and monitor5 are read in the order 2, 5, 10.
    std::map<int, QString> sections;
    for (int i = 0; i < doc.secCount(); ++i) {
        const TIniSection *section = doc.sectionAt(i);
        // Sections marked deleted in the document are skipped.
        if (section->deleted())
            continue;
        const QRegularExpressionMatch m = sectionName.match(section->nome());
        if (m.hasMatch())
            sections.emplace(m.captured(1).toInt(), section->nome());
    }

    for (const auto &[number, name] : sections) {
        (void)number;
        auto read = [&](const char *key, const char *def, TKeyType type) {
            return doc.readKey(name, QString::fromLatin1(key), kNoneName, QString::fromLatin1(def),
                               type);
        };
        auto readTime = [&](const char *key, const char *def) {
            return normalRestTime(read(key, def, ktString).asString(), QString::fromLatin1(def),
                                  name + QLatin1Char('/') + QString::fromLatin1(key));
        };
        auto config = std::make_unique<TConfigForm>();
        TConfigForm &c = *config;
        c.setDescanso(read("Type", "Nenhum", ktString).asString());
        const TRestKind kind = c.kind();
        // Other kinds keep the form's default monitor and read no further keys.
        if (kind == TRestKind::None || kind == TRestKind::Matrix || kind == TRestKind::SlideShow)
            c.setMonitorId(static_cast<int>(read("MonitorID", "1", ktInt).asInt()));
        if (kind == TRestKind::Matrix) {
            c.setTempoAtivacao(readTime("TempoAtivacao", "00:01:00"));
            c.setTempoLimpezaTela(readTime("TempoLimpezaTela", "00:00:15"));
            c.setTempoVerificarMess(readTime("TempoMess", "00:05:00"));
            c.setTransp(clampRestOpacity(read("Transp", "255", ktInt).asInt()));
            c.setAutoOpen(read("AutoOpen", "True", ktBool).asBool());
            c.setMatrixFont(read("MatrixFont", "Matrix_vs_Miltown", ktString).asString());
            c.setMatrixCaixaAlta(read("MatrixCaixaAlta", "False", ktBool).asBool());
        } else if (kind == TRestKind::SlideShow) {
            c.setTempoAtivacao(readTime("TempoAtivacao", "00:01:00"));
            c.setTempoMudaPic(readTime("TempoTrocaImagem", "00:00:30"));
            c.setFolderPic(read("FolderImg", "None", ktString).asString());
            c.setTransp(clampRestOpacity(read("Transp", "255", ktInt).asInt()));
            c.setAutoOpen(read("AutoOpen", "True", ktBool).asBool());
            c.setLoadAlways(read("LoadAlways", "False", ktBool).asBool());
            c.setRandom(read("Random", "False", ktBool).asBool());
        }
        m_configs.push_back(std::move(config));
        // Rest objects, and with them activation entries, are made only for Matrix and SlideShow.
        if (kind == TRestKind::Matrix || kind == TRestKind::SlideShow)
            makeRestObjects(c);
    }
    // The current index points at the first configuration, or is -1 when none was read.
    m_index = m_configs.empty() ? -1 : 0;
}

// Sections are renumbered from 0 in list order, so configurations read from Monitor3 and Monitor7
// are written back as Monitor0 and Monitor1. Returns the result of saving the document.
bool TConfigFormMan::iniWrite() {
    TIniManager &doc = *m_ini;
    doc.writeKey(kStatus, QStringLiteral("Ativo"), m_ativo, ktBool, kNoneName);
    int written = 0;
    for (const auto &config : m_configs) {
        const QString name = kMonitor + QString::number(written++);
        const TConfigForm &c = *config;
        doc.delSection(name, false);
        auto write = [&](const char *key, const TKeyValue &value, TKeyType type) {
            doc.writeKey(name, QString::fromLatin1(key), value, type, kNoneName);
        };
        write("Type", c.descanso(), ktString);
        const TRestKind kind = c.kind();
        if (kind == TRestKind::None || kind == TRestKind::Matrix || kind == TRestKind::SlideShow)
            write("MonitorID", c.monitorId(), ktInt);
        if (kind == TRestKind::Matrix) {
            write("TempoAtivacao", c.tempoAtivacao(), ktString);
            write("TempoLimpezaTela", c.tempoLimpezaTela(), ktString);
            write("TempoMess", c.tempoVerificarMess(), ktString);
            write("MatrixFont", c.matrixFont(), ktString);
            write("MatrixCaixaAlta", c.matrixCaixaAlta(), ktBool);
            write("Transp", c.transp(), ktInt);
            write("AutoOpen", c.autoOpen(), ktBool);
        } else if (kind == TRestKind::SlideShow) {
            write("TempoAtivacao", c.tempoAtivacao(), ktString);
            write("TempoTrocaImagem", c.tempoMudaPic(), ktString);
            write("FolderImg", c.folderPic(), ktString);
            write("LoadAlways", c.loadAlways(), ktBool);
            write("Random", c.random(), ktBool);
            write("Transp", c.transp(), ktInt);
            write("AutoOpen", c.autoOpen(), ktBool);
        }
    }
    // Sections of configurations no longer in the list would come back at the next read.
    for (int i = 0; i < doc.secCount(); ++i) {
        // Example: with two configurations written, Monitor2 and Monitor5 are deleted. A name
        // whose remainder is not a number is kept.
        const QString &name = doc.sectionAt(i)->nome();
        if (name.startsWith(kMonitor, Qt::CaseInsensitive)) {
            bool ok = false;
            const int number = name.mid(kMonitor.size()).toInt(&ok);
            if (ok && number >= written)
                doc.delSection(name, true);
        }
    }
    return doc.save(kDesc);
}

// Only configurations that do not open on their own and that have an entry are shown.
void TConfigFormMan::showActivationWindows() {
    for (const auto &config : m_configs)
        if (!config->autoOpen() && config->manualObj())
            config->manualObj()->show();
}

void TConfigFormMan::closeActivationWindows() {
    for (const auto &config : m_configs)
        if (config->manualObj())
            config->manualObj()->close();
}

// A configuration's activation seconds change the limit only when they exceed it, and then set it
// five above. Example: 60 then 70 gives 75, but 60 then 62 gives 65 because 62 does not exceed 65.
// With no configurations the result is 0.
int TConfigFormMan::idleLimit() const {
    int limit = 0;
    for (const auto &config : m_configs) {
        const int compare = config->activationSeconds();
        if (limit < compare)
            limit = compare + 5;
    }
    return limit;
}
