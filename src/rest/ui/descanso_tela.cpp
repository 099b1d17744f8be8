/*
 * Implements the screen-rest configuration page: a monitor picker, a rest type, one tab of
 * settings per type, the automatic or manual choice and a save button, all backed by the
 * configuration manager reached through the TScreenRest. Picking a monitor loads its configuration
 * into the widgets; saving gathers the widgets of the current type into a TConfigInfo, adds it to
 * the manager, writes the document and rereads it, which rebuilds the rests and activation
 * windows. m_sentinelInit is raised while code fills widgets so their change signals do not mark
 * the page edited. A separate page document opened by inicializar keeps the last values and is
 * written when the page is destroyed.
 */
#include "rest/ui/descanso_tela.h"

#include "core/alert.h"
#include "core/settings_document.h"
#include "rest/config_form.h"
#include "rest/rest_time.h"
#include "rest/ui/screen_rest.h"
#include "widgets/shell_open.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// Panel 2's text doubles as a flag: save refuses while it holds exactly this text.
const QString kInvalid = QStringLiteral("Configuração inválida");
// Buttons that read as links.
const QString kLinkStyle =
    QStringLiteral("QPushButton { border: none; background: transparent; color: palette(link);"
                   " text-decoration: underline; padding: 2px; text-align: left; }");
const QString kDescanso = QStringLiteral("Descanso");
const QString kMatrixHeader = QStringLiteral("Matrix");
// The order matches the first four tabs, so a type's index is also its tab index; Video has a tab
// but restKindOf reads it as Other.
const QStringList kTypes{QStringLiteral("Nenhum"), QStringLiteral("Matrix"),
                         QStringLiteral("Slide show"), QStringLiteral("Video")};

QTimeEdit *timeEdit(const QTime &time, QWidget *parent) {
    auto *edit = new QTimeEdit(time, parent);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

QString timeText(const QTimeEdit *edit) {
    return edit->time().toString(QStringLiteral("HH:mm:ss"));
}

void setTimeText(QTimeEdit *edit, const QString &text) {
    const int seconds = restTimeToSeconds(text, 0);
    // Unreadable text becomes 0, and the editor holds at most 23:59:59, so a stored "30:00:00"
    // shows as 23:59:59 and is saved that way on the next save.
    edit->setTime(QTime(0, 0).addSecs(std::min(seconds, 24 * 3600 - 1)));
}

QSlider *opacitySlider(QWidget *parent) {
    auto *slider = new QSlider(Qt::Horizontal, parent);
    // Starts at kMinRestOpacity, so the slider cannot pick a lower opacity; it opens fully opaque.
    slider->setRange(kMinRestOpacity, 255);
    slider->setValue(255);
    return slider;
}
} // namespace

TfrmDescansoTela::TfrmDescansoTela(TScreenRest &rest, QWidget *parent)
    : TformBasic(QStringLiteral("Descanso Tela"), parent), m_rest(rest) {
    setObjectName(QStringLiteral("frmDescansoTela"));
    m_topBasicFrame->setFrameTopTitle(QStringLiteral("Norva Labs - Configuração Descanso Tela"));
    // Raised through construction so filling the combo boxes and choosing the first tab are not
    // counted as user edits.
    m_sentinelInit = true;
    buildUi();
    // Screens are counted once here; a monitor plugged in later is listed only when the page is
    // made again.
    m_monitors = static_cast<int>(QGuiApplication::screens().size());
    {
        // Only cbbMonitorP is blocked, so filling it and clearing its selection to -1 does not
        // load monitor 1's configuration.
        const QSignalBlocker block(cbbMonitorP);
        for (int i = 1; i <= m_monitors; ++i) {
            cbbMonitorP->addItem(QString::number(i));
            cbbMonitores->addItem(QString::number(i));
        }
        cbbMonitorP->setCurrentIndex(-1); // no monitor chosen yet
    }
    // The identification list is made now and shown on "Identificar monitores".
    m_monitorMan.setCount(0);
    // When no manager exists yet, man() is called to get one and its activation windows are shown;
    // an existing manager is left as it is.
    if (!m_rest.manIfMade()) {
        m_rest.man();
        m_rest.man().showActivationWindows();
    }
    setPanel(0, QStringLiteral("Nenhum"));
    setPanel(1, QStringLiteral("Não modificado"));
    setEditStatus(esNone);
    // Selecting tab 1 makes pageChanged set the type to Matrix; the next line puts the type back
    // to Nenhum while the Matrix tab stays in view.
    pgcDescConfig->setCurrentIndex(1);
    cbbDescanco->setCurrentIndex(0);
    // Ativo shows the manager's own switch, not a value from the page document.
    ativoCheck->setChecked(m_rest.man().ativo());
    m_sentinelInit = false;
}

TfrmDescansoTela::~TfrmDescansoTela() {
    // Nothing is written when inicializar was never called.
    if (!m_ini)
        return;
    // Each key names a header, the same header inicializar reads it under; TDActive is written
    // too, while inicializar leaves Ativo to the manager.
    m_ini->writeKey(kDescanso, QStringLiteral("Descanco"), cbbDescanco->currentText(), ktString,
                    kNoneName);
    m_ini->writeKey(kDescanso, QStringLiteral("TempoParaAtivacao"), timeText(tempoAtivacao),
                    ktString, kNoneName);
    m_ini->writeKey(kDescanso, QStringLiteral("TempoParaLimpesa"), timeText(tempoLimpeza), ktString,
                    kMatrixHeader);
    m_ini->writeKey(kDescanso, QStringLiteral("TempoParaMensagem"), timeText(tempoMensagem),
                    ktString, kMatrixHeader);
    m_ini->writeKey(kDescanso, QStringLiteral("TransparenciaJanela"), matrixTransp->value(), ktInt,
                    kMatrixHeader);
    m_ini->writeKey(kDescanso, QStringLiteral("TDActive"), ativoCheck->isChecked(), ktBool,
                    kMatrixHeader);
    m_ini->save(QStringLiteral("App Config"));
}

void TfrmDescansoTela::buildUi() {
    auto *layout = new QVBoxLayout(clientArea());

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Monitor"), this));
    cbbMonitorP = new QComboBox(this);
    cbbMonitorP->setObjectName(QStringLiteral("cbbMonitorP"));
    top->addWidget(cbbMonitorP);
    top->addWidget(new QLabel(QStringLiteral("Descanso"), this));
    cbbDescanco = new QComboBox(this);
    cbbDescanco->setObjectName(QStringLiteral("cbbDescanco"));
    cbbDescanco->addItems(kTypes);
    // Disabled because pageChanged sets the type from the selected tab.
    cbbDescanco->setEnabled(false);
    top->addWidget(cbbDescanco);
    top->addWidget(new QLabel(QStringLiteral("Tempo para ativação"), this));
    tempoAtivacao = timeEdit(QTime(0, 15, 0), this);
    tempoAtivacao->setObjectName(QStringLiteral("tempoAtivacao"));
    top->addWidget(tempoAtivacao);
    top->addStretch(1);
    layout->addLayout(top);

    pgcDescConfig = new QTabWidget(this);
    pgcDescConfig->setObjectName(QStringLiteral("cxpgcntrlDescConfig"));
    auto *none = new QWidget(pgcDescConfig);
    new QVBoxLayout(none);
    pgcDescConfig->addTab(none, QStringLiteral("Nenhum"));

    auto *matrix = new QWidget(pgcDescConfig);
    auto *mf = new QFormLayout(matrix);
    tempoLimpeza = timeEdit(QTime(0, 0, 15), matrix);
    mf->addRow(QStringLiteral("Tempo para limpesa da tela"), tempoLimpeza);
    tempoMensagem = timeEdit(QTime(0, 5, 0), matrix);
    mf->addRow(QStringLiteral("Tempo para verificar mensagens"), tempoMensagem);
    matrixTransp = opacitySlider(matrix);
    mf->addRow(QStringLiteral("Transparência da janela"), matrixTransp);
    fontName = new QFontComboBox(matrix);
    // No font at first; save then stores a default font name.
    fontName->setCurrentIndex(-1);
    mf->addRow(QStringLiteral("Nome da fonte"), fontName);
    auto *cases = new QHBoxLayout;
    caixaAlta = new QCheckBox(QStringLiteral("Usar caixa alta"), matrix);
    caixaBaixa = new QCheckBox(QStringLiteral("Usar caixa baixa"), matrix);
    // Lower case starts checked; the two toggled handlers below keep the boxes opposite to each
    // other.
    caixaBaixa->setChecked(true);
    cases->addWidget(caixaAlta);
    cases->addWidget(caixaBaixa);
    cases->addStretch(1);
    mf->addRow(cases);
    sampleUpper = new QLineEdit(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), matrix);
    sampleLower = new QLineEdit(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"), matrix);
    sampleUpper->setReadOnly(true);
    sampleLower->setReadOnly(true);
    mf->addRow(sampleUpper);
    mf->addRow(sampleLower);
    auto *fonts = new QHBoxLayout;
    installFont1 = new QPushButton(QStringLiteral("Instalar fonte matrix 1"), matrix);
    installFont2 = new QPushButton(QStringLiteral("Instalar fonte matrix 2"), matrix);
    fonts->addWidget(installFont1);
    fonts->addWidget(installFont2);
    fonts->addStretch(1);
    mf->addRow(fonts);
    pgcDescConfig->addTab(matrix, QStringLiteral("Matrix"));

    auto *slide = new QWidget(pgcDescConfig);
    auto *sf = new QFormLayout(slide);
    tempoTrocaImagem = timeEdit(QTime(0, 0, 15), slide);
    sf->addRow(QStringLiteral("Tempo para troca de imagem"), tempoTrocaImagem);
    picTransp = opacitySlider(slide);
    sf->addRow(QStringLiteral("Transparência da janela"), picTransp);
    folderLink = new QPushButton(QStringLiteral("Pasta de imagens"), slide);
    folderLink->setStyleSheet(kLinkStyle);
    folderLink->setCursor(Qt::PointingHandCursor);
    folderEdit = new QLineEdit(slide);
    folderEdit->setPlaceholderText(QStringLiteral("Nenhuma pasta"));
    folderEdit->setToolTip(QStringLiteral("Nenhuma pasta"));
    sf->addRow(folderLink, folderEdit);
    carregarSempre = new QCheckBox(QStringLiteral("Carregar sempre"), slide);
    aleatorio = new QCheckBox(QStringLiteral("Aleatório"), slide);
    sf->addRow(carregarSempre);
    sf->addRow(aleatorio);
    pgcDescConfig->addTab(slide, QStringLiteral("Slide show"));
    // Placeholder tabs; choosing either puts the invalid text on panel 2, which blocks save.
    for (const char *name : {"Video", "Music"}) {
        auto *page = new QWidget(pgcDescConfig);
        auto *l = new QVBoxLayout(page);
        l->addWidget(new QLabel(QStringLiteral("Em Implementação"), page), 0, Qt::AlignCenter);
        pgcDescConfig->addTab(page, QString::fromLatin1(name));
    }
    layout->addWidget(pgcDescConfig, 1);

    auto *bottom = new QHBoxLayout;
    auto *fazer = new QGroupBox(QStringLiteral("Fazer ao descansar"), this);
    auto *fl = new QVBoxLayout(fazer);
    ativarAuto = new QRadioButton(QStringLiteral("Ativar automaticamente"), fazer);
    ativarManual = new QRadioButton(QStringLiteral("Ativar Manualmente"), fazer);
    ativarAuto->setChecked(true);
    fl->addWidget(ativarAuto);
    fl->addWidget(ativarManual);
    bottom->addWidget(fazer);
    auto *monitores = new QGroupBox(QStringLiteral("Monitores"), this);
    auto *ml = new QVBoxLayout(monitores);
    cbbMonitores = new QComboBox(monitores);
    cbbMonitores->setObjectName(QStringLiteral("cbbMonitores"));
    ml->addWidget(cbbMonitores);
    identifyLink = new QPushButton(QStringLiteral("Identificar monitores"), monitores);
    identifyLink->setStyleSheet(kLinkStyle);
    identifyLink->setCursor(Qt::PointingHandCursor);
    ml->addWidget(identifyLink);
    bottom->addWidget(monitores);
    auto *actions = new QVBoxLayout;
    ativoCheck = new QCheckBox(QStringLiteral("Ativo"), this);
    ativoCheck->setObjectName(QStringLiteral("cxchckbxTDActive"));
    actions->addWidget(ativoCheck);
    saveButton = new QPushButton(QStringLiteral("Selecione um monitor"), this);
    saveButton->setObjectName(QStringLiteral("cxBtnSaveForMonitor"));
    actions->addWidget(saveButton);
    actions->addStretch(1);
    bottom->addLayout(actions);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    // The status line: monitor, modified state, edit state or a message.
    auto *status = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setMinimumWidth(110);
        // Only the third panel stretches, so long messages get the spare width.
        status->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    layout->addLayout(status);

    connect(cbbMonitorP, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A cleared selection (-1) loads nothing.
        if (index >= 0)
            selectMonitor(index);
    });
    connect(pgcDescConfig, &QTabWidget::currentChanged, this, &TfrmDescansoTela::pageChanged);
    for (QTimeEdit *edit : {tempoAtivacao, tempoLimpeza, tempoMensagem, tempoTrocaImagem})
        connect(edit, &QTimeEdit::timeChanged, this, &TfrmDescansoTela::edited);
    for (QSlider *slider : {matrixTransp, picTransp})
        connect(slider, &QSlider::valueChanged, this, &TfrmDescansoTela::edited);
    connect(folderEdit, &QLineEdit::textChanged, this, &TfrmDescansoTela::folderChanged);
    connect(caixaAlta, &QCheckBox::toggled, this, [this](bool on) { caixaBaixa->setChecked(!on); });
    connect(caixaBaixa, &QCheckBox::toggled, this, [this](bool on) { caixaAlta->setChecked(!on); });
    connect(fontName, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        QFont f = sampleUpper->font();
        f.setFamily(font.family());
        sampleUpper->setFont(f);
        sampleLower->setFont(f);
    });
    // clicked is not emitted by setChecked, so the constructor's setChecked writes nothing; a user
    // click goes to the manager and its document at once, without the save button.
    connect(ativoCheck, &QCheckBox::clicked, this, [this](bool on) {
        if (m_sentinelInit)
            return;
        m_rest.man().setAtivo(on);
        m_rest.man().iniWrite();
    });
    connect(folderLink, &QPushButton::clicked, this, &TfrmDescansoTela::chooseFolder);
    connect(identifyLink, &QPushButton::clicked, this, &TfrmDescansoTela::identify);
    connect(saveButton, &QPushButton::clicked, this, &TfrmDescansoTela::save);
    // Both font files are opened from the program's folder by installFont.
    connect(installFont1, &QPushButton::clicked, this,
            [this] { installFont(QStringLiteral("matrix code nfi.ttf")); });
    connect(installFont2, &QPushButton::clicked, this,
            [this] { installFont(QStringLiteral("Matrix_vs_Miltown.ttf")); });
}

// Opens the page's own document under path and fills the widgets from it; an empty document keeps
// the defaults and leaves the edit state untouched.
void TfrmDescansoTela::inicializar(const QString &path) {
    m_ini =
        std::make_unique<TIniManager>(path, QStringLiteral("VoziveApp"), QStringLiteral(".iniEx"));
    if (m_ini->secCount() == 0)
        return;
    const bool before = m_sentinelInit;
    m_sentinelInit = true;
    // Each read passes the widget's current value as the default, so a missing key keeps what the
    // widget holds.
    auto read = [&](const char *key, const QString &header, const QString &def, TKeyType type) {
        return m_ini->readKey(kDescanso, QString::fromLatin1(key), header, def, type);
    };
    // A stored type not in kTypes gives -1 and falls back to Nenhum.
    const int type = static_cast<int>(
        kTypes.indexOf(read("Descanco", kNoneName, QStringLiteral("Nenhum"), ktString).asString()));
    cbbDescanco->setCurrentIndex(type < 0 ? 0 : type);
    setTimeText(tempoAtivacao,
                read("TempoParaAtivacao", kNoneName, timeText(tempoAtivacao), ktString).asString());
    setTimeText(
        tempoLimpeza,
        read("TempoParaLimpesa", kMatrixHeader, timeText(tempoLimpeza), ktString).asString());
    setTimeText(
        tempoMensagem,
        read("TempoParaMensagem", kMatrixHeader, timeText(tempoMensagem), ktString).asString());
    // A missing key gives 125; clampRestOpacity bounds what was stored.
    matrixTransp->setValue(clampRestOpacity(
        read("TransparenciaJanela", kMatrixHeader, QStringLiteral("125"), ktInt).asInt()));
    // "Ativo" follows the configurations' own switch: two stored copies must not disagree.
    m_sentinelInit = before;
    setEditStatus(esNone);
    setModified(emNotModified);
}

QString TfrmDescansoTela::panelText(int panel) const {
    return m_panels[panel]->text();
}

void TfrmDescansoTela::setPanel(int panel, const QString &text) {
    m_panels[panel]->setText(text);
}

void TfrmDescansoTela::setEditStatus(TEditStatus status) {
    m_editStatus = status;
    // Indexed by the status value, so this order must follow TEditStatus.
    static const QString texts[] = {QStringLiteral("Criar..."), QStringLiteral("Visualizando..."),
                                    QStringLiteral("Editanto..."), QStringLiteral("Aguardando...")};
    setPanel(2, texts[status]);
}

void TfrmDescansoTela::setModified(TEditModified modified) {
    m_editModified = modified;
    setPanel(1, modified == emModified ? QStringLiteral("Modificado")
                                       : QStringLiteral("Não Modificado"));
}

void TfrmDescansoTela::edited() {
    // Changes made by code under m_sentinelInit leave the state alone.
    if (m_sentinelInit)
        return;
    setEditStatus(esEditing);
    setModified(emModified);
}

void TfrmDescansoTela::folderChanged() {
    // edited writes panel 2 first, so the invalid text written after it is the one that stays; an
    // empty folder is accepted.
    edited();
    const QString folder = folderEdit->text();
    if (!folder.isEmpty() && !QDir(folder).exists())
        setPanel(2, kInvalid);
}

void TfrmDescansoTela::pageChanged(int page) {
    // Tabs 0 to 3 set the same index in kTypes; the Music tab (4) leaves the type as it was.
    if (page >= 0 && page <= 3)
        cbbDescanco->setCurrentIndex(page);
    if (page == 3 || page == 4)
        setPanel(2, kInvalid);
}

void TfrmDescansoTela::selectMonitor(int index) {
    const QString text = cbbMonitorP->itemText(index);
    saveButton->setText(QStringLiteral("Salvar config para: ") + text);
    setPanel(0, QStringLiteral("Monitor ") + text);
    const bool before = m_sentinelInit;
    m_sentinelInit = true;
    TConfigFormMan &man = m_rest.man();
    // Combo index 0 is monitor 1, hence index + 1; configAtu is read only after a match is found.
    if (man.configFind(index + 1) < 0) {
        // With no configuration the other widgets keep what was shown before, and the page enters
        // the create state.
        ativarAuto->setChecked(true);
        m_sentinelInit = before;
        setEditStatus(esCreating);
        setModified(emNotModified);
        return;
    }
    const TConfigForm &c = *man.configAtu();
    // Case-insensitive match of the stored type against kTypes; the last match wins and none
    // leaves -1.
    int page = -1;
    for (int i = 0; i < kTypes.size(); ++i)
        if (kTypes.at(i).compare(c.descanso(), Qt::CaseInsensitive) == 0)
            page = i;
    const TRestKind kind = c.kind();
    // A slide show goes to tab 2 even when stored as "SLIDESHOW", which kTypes does not list; any
    // other unmatched type shows tab 0.
    pgcDescConfig->setCurrentIndex(kind == TRestKind::SlideShow ? 2 : page < 0 ? 0 : page);
    (c.autoOpen() ? ativarAuto : ativarManual)->setChecked(true);
    if (kind == TRestKind::Matrix) {
        setTimeText(tempoAtivacao, c.tempoAtivacao());
        setTimeText(tempoLimpeza, c.tempoLimpezaTela());
        setTimeText(tempoMensagem, c.tempoVerificarMess());
        matrixTransp->setValue(c.transp());
        fontName->setCurrentFont(QFont(c.matrixFont()));
        caixaAlta->setChecked(c.matrixCaixaAlta());
    } else if (kind == TRestKind::SlideShow) {
        setTimeText(tempoAtivacao, c.tempoAtivacao());
        setTimeText(tempoTrocaImagem, c.tempoMudaPic());
        picTransp->setValue(c.transp());
        // A stored "None" folder is shown as an empty field.
        folderEdit->setText(c.folderPic() == QLatin1String("None") ? QString() : c.folderPic());
        carregarSempre->setChecked(c.loadAlways());
        aleatorio->setChecked(c.random());
    }
    m_sentinelInit = before;
    setEditStatus(esView);
    setModified(emNotModified);
}

void TfrmDescansoTela::save() {
    if (cbbMonitorP->currentIndex() < 0)
        return;
    // The invalid text left by folderChanged or pageChanged blocks the save.
    if (panelText(2) == kInvalid) {
        showAlert(QStringLiteral("Configurações inválidas encontradas. Não salvo."), talWarning);
        return;
    }
    TConfigFormMan &man = m_rest.man();
    const QString tipo = cbbDescanco->currentText();
    // The number is read from the combo text, which counts from 1 as configFind expects.
    const int monitor = cbbMonitorP->currentText().toInt();
    const bool autoOpen = ativarAuto->isChecked();
    try {
        // A manual configuration being replaced has its activation entry closed before the new one
        // is added.
        if (man.configFind(monitor) >= 0 && !man.configAtu()->autoOpen() &&
            man.configAtu()->manualObj())
            man.configAtu()->manualObj()->close();
        TConfigInfo info;
        info.descanso = tipo;
        info.monitorId = monitor;
        info.autoOpen = autoOpen;
        const TRestKind kind = restKindOf(tipo);
        if (kind == TRestKind::Matrix) {
            info.tempoAtivacao = timeText(tempoAtivacao);
            info.tempoLimpezaTela = timeText(tempoLimpeza);
            info.tempoVerificarMess = timeText(tempoMensagem);
            info.transp = matrixTransp->value();
            // No chosen font, or an empty name, stores "Matrix_vs_Miltown".
            info.fontName = fontName->currentIndex() < 0 || fontName->currentText().isEmpty()
                                ? QStringLiteral("Matrix_vs_Miltown")
                                : fontName->currentText();
            info.caixaAlta = caixaAlta->isChecked();
        } else if (kind == TRestKind::SlideShow) {
            info.tempoAtivacao = timeText(tempoAtivacao);
            info.tempoMudaPic = timeText(tempoTrocaImagem);
            info.folderPic = folderEdit->text();
            info.transp = picTransp->value();
            info.loadAlways = carregarSempre->isChecked();
            info.random = aleatorio->isChecked();
        }
        // Fields of types other than the chosen one keep TConfigInfo's defaults; for Nenhum or
        // Video only type, monitor and autoOpen are set.
        man.configAdd(monitor, tipo, info, autoOpen);
        // A failed write goes through the same catch as other errors, so panel 2 shows its
        // message.
        if (!man.iniWrite())
            throw std::runtime_error("o arquivo não foi gravado");
        // The type and monitor are joined with no space: Matrix on monitor 2 gives "Salvo -
        // Matrix2".
        setPanel(2, QStringLiteral("Salvo - ") + tipo + QString::number(monitor));
    } catch (const std::exception &e) {
        setPanel(2, QStringLiteral("Erro - ") + QString::fromUtf8(e.what()));
    }
    // A fresh set: the earlier rest and activation windows are closed and freed.
    man.iniRead();
    man.showActivationWindows();
    setModified(emNotModified);
    // savedHook is optional and runs after every save attempt that got past the checks above.
    if (savedHook)
        savedHook();
}

void TfrmDescansoTela::identify() {
    identifyMonitors(m_monitorMan);
}

void TfrmDescansoTela::closeRests() {
    // Only an existing manager is closed; none is made just to close it.
    if (TConfigFormMan *man = m_rest.manIfMade())
        man->closeAll();
    m_monitorMan.clear();
}

void TfrmDescansoTela::chooseFolder() {
    std::optional<QString> folder;
    // A hook replaces the dialog; a cancelled dialog or an empty hook result clears the folder
    // text, which counts as an edit.
    if (chooseFolderHook) {
        folder = chooseFolderHook(this);
    } else {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Pasta de imagens"), QDir::rootPath());
        if (!chosen.isEmpty())
            folder = chosen;
    }
    folderEdit->setText(folder.value_or(QString()));
}

void TfrmDescansoTela::installFont(const QString &file) {
    // The window is minimised through the hook, when set, before the font file in the program's
    // folder is opened through the shell.
    if (minimizeHook)
        minimizeHook();
    shellOpenItem(this, QCoreApplication::applicationDirPath() + QLatin1Char('/') + file, {}, {});
}
