#pragma once

// One screen rest per monitor: the configurations ("MonitoresDesc.iniEx"), their rest objects
// and the manual activation entries.

#include "rest/rest_time.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TIniManager;
class TConfigForm;
class TAtivarObj;

inline const QString kStatusShowing = QStringLiteral("Showing");
inline const QString kStatusHided = QStringLiteral("Hided");
inline const QString kStatusClosed = QStringLiteral("Closed");

// A rest shown on one monitor (the Matrix rain, the slide show). Freeing it closes its window.
class IRestObject {
public:
    virtual ~IRestObject() = default;
    virtual void show() = 0;
    virtual void close() = 0;
    // "Showing", "Hided" or "Closed".
    virtual QString status() const = 0;
};

// The small "Ativar descanso" window of a manual rest. Freeing it closes it.
class IActivationWindow {
public:
    virtual ~IActivationWindow() = default;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void closeWindow() = 0;
    virtual bool isShown() const = 0;
};

// Makes the windows behind the configurations; an empty function makes none (logic alone).
struct TRestFactory {
    std::function<std::unique_ptr<IRestObject>(const TConfigForm &)> matrix;
    std::function<std::unique_ptr<IRestObject>(const TConfigForm &)> slideShow;
    std::function<std::unique_ptr<IActivationWindow>(TAtivarObj &)> activation;
};

// One monitor's settings as the configuration page hands them over.
struct TConfigInfo {
    QString descanso;
    QString tempoAtivacao;
    bool ativo = false;
    QString tempoLimpezaTela;
    QString tempoVerificarMess;
    QString tempoMudaPic;
    QString folderPic;
    bool loadAlways = false;
    bool random = false;
    int monitorId = -1;
    int transp = 255;
    bool autoOpen = true;
    QString fontName;
    bool caixaAlta = false;
};

inline constexpr int kMinRestOpacity = 125;
// No nearly invisible full-screen window over the desktop.
int clampRestOpacity(qint64 value);

class TConfigForm {
public:
    TConfigForm() = default;
    TConfigForm(const TConfigForm &) = delete;
    TConfigForm &operator=(const TConfigForm &) = delete;

    const QString &descanso() const { return m_descanso; }
    void setDescanso(const QString &type) { m_descanso = type; }
    TRestKind kind() const { return restKindOf(m_descanso); }
    // The rest object of a Matrix or slide-show configuration, or nullptr.
    IRestObject *matrix() const { return kind() == TRestKind::Matrix ? m_rest.get() : nullptr; }
    IRestObject *descansoPic() const {
        return kind() == TRestKind::SlideShow ? m_rest.get() : nullptr;
    }
    IRestObject *rest() const { return m_rest.get(); }
    void setRest(std::unique_ptr<IRestObject> rest);
    TAtivarObj *manualObj() const { return m_manualObj; }
    void setManualObj(TAtivarObj *obj) { m_manualObj = obj; }

    const QString &tempoAtivacao() const { return m_tempoAtivacao; }
    void setTempoAtivacao(const QString &time) { m_tempoAtivacao = time; }
    int activationSeconds() const { return restTimeToSeconds(m_tempoAtivacao, 0); }
    bool ativo() const { return m_ativo; }
    void setAtivo(bool on) { m_ativo = on; }
    const QString &tempoLimpezaTela() const { return m_tempoLimpezaTela; }
    void setTempoLimpezaTela(const QString &time) { m_tempoLimpezaTela = time; }
    const QString &tempoVerificarMess() const { return m_tempoVerificarMess; }
    void setTempoVerificarMess(const QString &time) { m_tempoVerificarMess = time; }
    const QString &matrixFont() const { return m_fontName; }
    void setMatrixFont(const QString &font) { m_fontName = font; }
    bool matrixCaixaAlta() const { return m_caixaAlta; }
    void setMatrixCaixaAlta(bool on) { m_caixaAlta = on; }
    const QString &tempoMudaPic() const { return m_tempoMudaPic; }
    void setTempoMudaPic(const QString &time) { m_tempoMudaPic = time; }
    const QString &folderPic() const { return m_folderPic; }
    void setFolderPic(const QString &folder) { m_folderPic = folder; }
    bool loadAlways() const { return m_loadAlways; }
    void setLoadAlways(bool on) { m_loadAlways = on; }
    bool random() const { return m_random; }
    void setRandom(bool on) { m_random = on; }
    int monitorIdReal() const { return m_monitorIdReal; }
    int monitorId() const { return m_monitorId; }
    // The monitor number from 1; the index follows as number - 1.
    void setMonitorId(int number) {
        m_monitorId = number;
        m_monitorIdReal = number - 1;
    }
    int transp() const { return m_transp; }
    void setTransp(int value) { m_transp = value; }
    bool autoOpen() const { return m_autoOpen; }
    void setAutoOpen(bool on) { m_autoOpen = on; }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool on) { m_deleted = on; }

    // Takes every field of info but the monitor and the type.
    void take(const TConfigInfo &info);

private:
    QString m_descanso = QStringLiteral("Nenhum");
    std::unique_ptr<IRestObject> m_rest;
    TAtivarObj *m_manualObj = nullptr;
    QString m_tempoAtivacao = QStringLiteral("00:00:00");
    bool m_ativo = false;
    QString m_tempoLimpezaTela = QStringLiteral("00:00:00");
    QString m_tempoVerificarMess = QStringLiteral("00:00:00");
    QString m_fontName = QStringLiteral("Matrix code font");
    bool m_caixaAlta = true;
    QString m_tempoMudaPic = QStringLiteral("00:00:00");
    QString m_folderPic;
    bool m_loadAlways = false;
    bool m_random = false;
    int m_monitorIdReal = -1;
    int m_monitorId = -1;
    int m_transp = 255;
    bool m_autoOpen = false;
    bool m_deleted = false;
};

// One monitor's manual activation: its window and the rest it starts (not owned).
class TAtivarObj {
public:
    TAtivarObj() = default;
    ~TAtivarObj();
    TAtivarObj(const TAtivarObj &) = delete;
    TAtivarObj &operator=(const TAtivarObj &) = delete;

    int monitor() const { return m_monitor; }
    int monitorReal() const { return m_monitorReal; }
    void setMonitor(int number) {
        m_monitor = number;
        m_monitorReal = number - 1;
    }
    const QString &descanso() const { return m_descanso; }
    void setDescanso(const QString &type) { m_descanso = type; }
    IRestObject *rest() const { return m_rest; }
    void setRest(IRestObject *rest) { m_rest = rest; }
    IActivationWindow *window() const { return m_window.get(); }
    void setWindow(std::unique_ptr<IActivationWindow> window);
    bool deleted() const { return m_deleted; }
    void setDeleted(bool on) { m_deleted = on; }

    void show();
    void hide();
    void close();
    // The button: shows the rest unless it is showing.
    void activate();

private:
    QString m_descanso = QStringLiteral("Nenhum");
    int m_monitorReal = -2;
    int m_monitor = -1;
    IRestObject *m_rest = nullptr;
    std::unique_ptr<IActivationWindow> m_window;
    bool m_deleted = false;
};

class TAtivarMan {
public:
    explicit TAtivarMan(TRestFactory *factory = nullptr) : m_factory(factory) {}

    int objFind(int monitorId);
    // The entry of the monitor (new or updated) with its window; it becomes current.
    TAtivarObj *objAdd(int monitorId, const QString &descanso, IRestObject *rest);
    void objDel(int monitorId, bool del);
    // Drops the monitor's entry and frees its window.
    void objRemove(int monitorId);
    void clear();

    int count() const { return static_cast<int>(m_objs.size()); }
    int index() const { return m_index; }
    TAtivarObj *atu() const { return m_index >= 0 ? m_objs[m_index].get() : nullptr; }
    TAtivarObj *at(int i) const { return m_objs[i].get(); }

private:
    TRestFactory *m_factory;
    std::vector<std::unique_ptr<TAtivarObj>> m_objs;
    int m_index = -1;
};

class TConfigFormMan {
public:
    // Opens "MonitoresDesc.iniEx" in path; read it with iniRead.
    explicit TConfigFormMan(const QString &path, TRestFactory factory = {});
    ~TConfigFormMan();
    TConfigFormMan(const TConfigFormMan &) = delete;
    TConfigFormMan &operator=(const TConfigFormMan &) = delete;

    bool ativo() const { return m_ativo; }
    void setAtivo(bool on) { m_ativo = on; }
    int count() const { return static_cast<int>(m_configs.size()); }
    int index() const { return m_index; }
    TConfigForm *configAtu() const { return m_index >= 0 ? m_configs[m_index].get() : nullptr; }
    TConfigForm *config(int i) const { return m_configs[i].get(); }
    TAtivarMan *ativarMan() const { return m_ativar.get(); }
    QString timeStr() const { return QStringLiteral("00:02:30"); }
    TIniManager &document() const { return *m_ini; }

    int configFind(int monitorId);
    void configUpd() {}
    void configAdd(int monitorId, const QString &tipo, const TConfigInfo &info, bool autoOpen);
    void configAlt(int monitorId, const QString &tipo, const TConfigInfo &info, bool autoOpen);
    void configDel(int monitorId, bool del);

    // A fresh set of configurations from the document: earlier rest objects and activation
    // windows are closed and freed.
    void iniRead();
    bool iniWrite();

    // The activation windows of the manual configurations.
    void showActivationWindows();
    void closeActivationWindows();
    // Closes and frees every rest and activation window (the page closes, the program ends).
    void closeAll();

    // The idle limit: for each configuration in order, a larger activation time + 5 s.
    int idleLimit() const;

private:
    void takeInfo(TConfigForm &config, int monitorId, const QString &tipo, const TConfigInfo &info,
                  bool autoOpen);
    void makeRestObjects(TConfigForm &config);
    TAtivarMan &ativar();

    TRestFactory m_factory;
    std::unique_ptr<TIniManager> m_ini;
    std::unique_ptr<TAtivarMan> m_ativar;
    std::vector<std::unique_ptr<TConfigForm>> m_configs;
    int m_index = -1;
    bool m_ativo = false;
};

// The idle limit when there is no configuration manager.
inline constexpr int kDefaultIdleLimit = 180;
