#include "appearance/ui/style_window.h"

#include "appearance/current_style.h"
#include "appearance/skin_looks.h"
#include "appearance/style_settings.h"
#include "appearance/ui/skin_style.h"
#include "core/settings_document.h"
#include "core/skin_names.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace {
const QString kNavPaneName = QStringLiteral("nvpnlMain");

QComboBox *ListCombo(QWidget *parent, const QString &name, const QString &hint,
                     const QStringList &items) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setToolTip(hint);
    combo->addItems(items);
    return combo;
}

bool TakesEditStyle(const QWidget *widget) {
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QListView *>(widget) ||
           qobject_cast<const QGroupBox *>(widget);
}
} // namespace

void TNavPaneCombo::showPopup() {
    emit popupOpened();
    QComboBox::showPopup();
}

void TNavPaneCombo::hidePopup() {
    QComboBox::hidePopup();
    emit popupClosed();
}

TfrmStyle::TfrmStyle(const QString &folder, QWidget *parent)
    : TformBasic(QStringLiteral("Definição de Estilos"), parent),
      m_registro(std::make_unique<TIniManager>(folder, kStyleFileName, kStyleFileExt)) {
    setObjectName(QStringLiteral("frmStyle"));

    auto *outer = new QVBoxLayout(clientArea());
    auto *panel = new QWidget(clientArea());
    panel->setMaximumWidth(460);
    auto *form = new QFormLayout(panel);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_nativeCheck = new QCheckBox(QStringLiteral("Look and fil Native"), panel);
    m_nativeCheck->setObjectName(QStringLiteral("chkNative"));
    form->addRow(m_nativeCheck);

    QStringList skins;
    for (int i = 0; i < kSkinCount; ++i)
        skins << SkinName(i);
    m_skinCombo = ListCombo(panel, QStringLiteral("cbbSkin"), QStringLiteral("Estilos disponíveis"),
                        skins);
    m_skinCombo->setMaxVisibleItems(20);
    form->addRow(QStringLiteral("Estilo:"), m_skinCombo);

    // Shows the item of the theme in use, whether a skin or the user chose it; only the
    // drop-down chooses a theme.
    m_navPaneCombo = new TNavPaneCombo(panel);
    m_navPaneCombo->setObjectName(QStringLiteral("cbbNavPane"));
    m_navPaneCombo->setToolTip(QStringLiteral("Nav Pane Style"));
    m_navPaneCombo->addItems(NavPaneStyleNames());
    form->addRow(QStringLiteral("Painel de navegação:"), m_navPaneCombo);

    m_scrollCombo = ListCombo(panel, QStringLiteral("cbbScroll"), QStringLiteral("ScrollBar"),
                          ScrollModeNames());
    form->addRow(QStringLiteral("Barras de rolagem:"), m_scrollCombo);

    m_officeCombo = ListCombo(panel, QStringLiteral("cbbOffice"), QStringLiteral("Office style"),
                          LookKindNames());
    form->addRow(QStringLiteral("Tipo de aparência:"), m_officeCombo);

    m_aplicarButton = new QPushButton(QStringLiteral("Aplicar"), panel);
    m_aplicarButton->setObjectName(QStringLiteral("btnAplicar"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_aplicarButton);
    form->addRow(buttons);

    outer->addWidget(panel);
    outer->addStretch(1);

    // The stored choices, in the order the rule needs: the skin first (it may set the pane's
    // text), then the pane's own text.
    const TStyleSettings stored = ReadStyleSettings(*m_registro);
    m_nativeCheck->setChecked(stored.Native);
    const QString skin = IsKnownSkin(stored.Estilo) ? stored.Estilo : TStyleSettings().Estilo;
    {
        const QSignalBlocker block(m_skinCombo);
        m_skinCombo->setCurrentText(skin);
    }
    OnSkinChanged(skin);
    // The theme of last time comes back, also from files that stored a skin's "Silver", "Blue"
    // or "Olive"; any other text leaves the skin's theme.
    if (const auto theme = NavPaneThemeOfStored(stored.EstiloJV)) {
        const QString item = NavPaneThemeName(*theme);
        m_navPaneCombo->setCurrentText(item);
        SetCurrentNavPaneStyleName(item);
        setNavPaneStyle(item);
    }
    if (const qsizetype i = ScrollModeNames().indexOf(stored.Scroll); i >= 0)
        m_scrollCombo->setCurrentIndex(int(i));
    const qsizetype kind = LookKindNames().indexOf(stored.Office);
    m_officeCombo->setCurrentIndex(int(kind >= 0 ? kind : LookKindNames().indexOf(u"Standard")));
    ApplyModes();

    connect(m_skinCombo, &QComboBox::currentTextChanged, this, &TfrmStyle::OnSkinChanged);
    connect(m_navPaneCombo, &TNavPaneCombo::popupOpened, this, [this] { m_sentinelChangePopUp = true; });
    // The choice is made after the list hides, within the same event; clear the mark after it.
    connect(m_navPaneCombo, &TNavPaneCombo::popupClosed, this,
            [this] { m_sentinelChangePopUp = false; }, Qt::QueuedConnection);
    connect(m_navPaneCombo, &QComboBox::currentTextChanged, this, &TfrmStyle::OnNavPaneTextChanged);
    connect(m_scrollCombo, &QComboBox::currentIndexChanged, this, &TfrmStyle::ApplyModes);
    connect(m_officeCombo, &QComboBox::currentIndexChanged, this, &TfrmStyle::ApplyModes);
    connect(m_nativeCheck, &QCheckBox::toggled, this, &TfrmStyle::ApplyModes);
    connect(m_aplicarButton, &QPushButton::clicked, this, &TfrmStyle::OnAplicar);

    // Every window takes the current style when it is shown.
    qApp->installEventFilter(this);
}

TfrmStyle::~TfrmStyle() { qApp->removeEventFilter(this); }

void TfrmStyle::OnSkinChanged(const QString &name) {
    SetCurrentSkinName(name);
    if (const auto nav = NavPaneOfSkin(name)) {
        m_navTheme = nav->theme;
        m_navPaneCombo->setCurrentText(nav->listText);
        SetCurrentNavPaneStyleName(nav->listText);
    }
    setStyle();
}

void TfrmStyle::OnNavPaneTextChanged(const QString &text) {
    if (!m_sentinelChangePopUp)
        return;
    SetCurrentNavPaneStyleName(text);
    setNavPaneStyle(text);
}

void TfrmStyle::setStyle() {
    ApplySkinToApplication(CurrentSkinName());
    // The pane's sheets refer to the palette; they are read again for the new one.
    ApplyNavPaneToAllWindows();
}

void TfrmStyle::setNavPaneStyle(const QString &navStyle) {
    const auto theme = NavPaneThemeOfName(navStyle);
    if (!theme)
        return;
    m_navTheme = *theme;
    ApplyNavPaneToAllWindows();
}

void TfrmStyle::ApplyNavPane(QWidget *pane) const {
    pane->setStyleSheet(NavPaneStyleSheet(m_navTheme));
}

void TfrmStyle::ApplyNavPaneToAllWindows() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == kNavPaneName)
            ApplyNavPane(window);
        const QList<QWidget *> panes = window->findChildren<QWidget *>(kNavPaneName);
        for (QWidget *pane : panes)
            ApplyNavPane(pane);
    }
}

void TfrmStyle::ApplyModes() {
    const auto scroll = ScrollModeOfName(m_scrollCombo->currentText()).value_or(TScrollMode::Classic);
    const auto kind = LookKindOfName(m_officeCombo->currentText()).value_or(TLookKind::Standard);
    SetApplicationStyleModes(scroll, kind, m_nativeCheck->isChecked());
}

void TfrmStyle::aplicarStilo(QWidget *comp) {
    if (!comp)
        return;
    try {
        ApplyModes();
        const QString sheet = NavPaneStyleSheet(m_navTheme);
        auto apply = [&](QWidget *widget) {
            // A sheet set again re-polishes the whole pane; only a different one is set.
            if (widget->objectName() == kNavPaneName && widget->styleSheet() != sheet)
                widget->setStyleSheet(sheet);
            if (TakesEditStyle(widget) && !widget->property(kEditStyleProperty).toBool()) {
                widget->setProperty(kEditStyleProperty, true);
                widget->update();
            }
        };
        apply(comp);
        const QList<QWidget *> children = comp->findChildren<QWidget *>();
        for (QWidget *child : children)
            apply(child);
    } catch (const std::exception &e) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(),
                        QStringLiteral("Não aplicou...") + QString::fromLocal8Bit(e.what()),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

bool TfrmStyle::SalvarEstilos() {
    TStyleSettings s;
    s.Native = m_nativeCheck->isChecked();
    s.Estilo = CurrentSkinName();
    s.EstiloJV = CurrentNavPaneStyleName();
    s.Scroll = m_scrollCombo->currentText();
    s.Office = m_officeCombo->currentText();
    return SaveStyleSettings(*m_registro, s);
}

void TfrmStyle::OnAplicar() {
    aplicarStilo(this);
    SalvarEstilos();
}

void TfrmStyle::closeEvent(QCloseEvent *event) {
    SalvarEstilos();
    TformBasic::closeEvent(event);
}

bool TfrmStyle::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        const bool window =
            widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
        if (window || qobject_cast<TformBasic *>(widget))
            aplicarStilo(widget);
    }
    return TformBasic::eventFilter(watched, event);
}
