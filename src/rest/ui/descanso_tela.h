#pragma once

// The screen-rest configuration page, docked into the main window's "Descanso de tela" page.

#include "core/edit_states.h"
#include "rest/ui/monitor_id.h"
#include "widgets/form_basic.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimeEdit;
class TIniManager;
class TScreenRest;

class TfrmDescansoTela : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmDescansoTela(TScreenRest &rest, QWidget *parent = nullptr);
    ~TfrmDescansoTela() override;

    // Opens the page's own "VoziveApp.iniEx" in path and shows its last entries.
    void inicializar(const QString &path);

    // "Pasta de imagens": the chosen folder, or nothing (the edit is then emptied). Without it a
    // folder dialog asks.
    std::function<std::optional<QString>(QWidget *owner)> chooseFolderHook;
    // After a save: the main window recomputes its idle limit.
    std::function<void()> savedHook;
    // "Instalar fonte": the program is minimised first.
    std::function<void()> minimizeHook;

    void selectMonitor(int index);
    void save();
    void identify();
    // The page closes: every rest and activation window is closed and freed.
    void closeRests();
    QString panelText(int panel) const;
    TEditStatus editStatus() const { return m_editStatus; }
    TEditModified editModified() const { return m_editModified; }
    TMonitorMan &monitorMan() { return m_monitorMan; }

    QComboBox *cbbMonitorP = nullptr;
    QComboBox *cbbMonitores = nullptr;
    QComboBox *cbbDescanco = nullptr;
    QTabWidget *pgcDescConfig = nullptr;
    QTimeEdit *tempoAtivacao = nullptr;
    QTimeEdit *tempoLimpeza = nullptr;
    QTimeEdit *tempoMensagem = nullptr;
    QSlider *matrixTransp = nullptr;
    QFontComboBox *fontName = nullptr;
    QCheckBox *caixaAlta = nullptr;
    QCheckBox *caixaBaixa = nullptr;
    QLineEdit *sampleUpper = nullptr;
    QLineEdit *sampleLower = nullptr;
    QTimeEdit *tempoTrocaImagem = nullptr;
    QSlider *picTransp = nullptr;
    QLineEdit *folderEdit = nullptr;
    QPushButton *folderLink = nullptr;
    QCheckBox *carregarSempre = nullptr;
    QCheckBox *aleatorio = nullptr;
    QRadioButton *ativarAuto = nullptr;
    QRadioButton *ativarManual = nullptr;
    QCheckBox *ativoCheck = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *identifyLink = nullptr;
    QPushButton *installFont1 = nullptr;
    QPushButton *installFont2 = nullptr;

private:
    void buildUi();
    void setPanel(int panel, const QString &text);
    void setEditStatus(TEditStatus status);
    void setModified(TEditModified modified);
    void edited();
    void pageChanged(int page);
    void chooseFolder();
    void folderChanged();
    void installFont(const QString &file);

    TScreenRest &m_rest;
    std::unique_ptr<TIniManager> m_ini;
    bool m_matrixAtivo = false;
    int m_monitors = 0;
    TEditModified m_editModified = emNotModified;
    TEditStatus m_editStatus = esNone;
    bool m_sentinelInit = true;
    QLabel *m_panels[3] = {};
    TMonitorMan m_monitorMan;
};
