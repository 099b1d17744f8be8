/*
 * Builds the style window, where the user picks the skin, the navigation-pane theme, the
 * scroll-bar mode, the look kind and the native flag, and carries each choice to the whole
 * application at once. The constructor reads the stored settings and applies them in a fixed
 * order, and only then connects the signals. A skin change repaints the palette and may reset the
 * pane theme, while the pane combo acts only on choices made from its popup. An application-wide
 * event filter styles each window as it is shown, and the settings are saved on Aplicar and on
 * close.
 */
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
// Object name that marks a navigation pane; every widget with this name, whether a window or
// nested at any depth, gets the pane's sheet.
const QString kNavPaneName = QStringLiteral("nvpnlMain");

// Builds a named combo box with a tooltip and the given items; the first item becomes current.
QComboBox *listCombo(QWidget *parent, const QString &name, const QString &hint,
                     const QStringList &items) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setToolTip(hint);
    combo->addItems(items);
    return combo;
}

// Widget kinds that aplicarStilo marks with kEditStyleProperty, so TSkinStyle may draw their
// frames in the chosen kind.
bool takesEditStyle(const QWidget *widget) {
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QListView *>(widget) ||
           qobject_cast<const QGroupBox *>(widget);
}
} // namespace

// The two popup signals bracket a choice made from the list, which lets onNavPaneTextChanged tell
// it apart from setCurrentText calls made in code.
void TNavPaneCombo::showPopup() {
    emit popupOpened();
    QComboBox::showPopup();
}

// popupClosed comes only after the list has hidden, so the pick made in that same event is still
// seen as the user's.
void TNavPaneCombo::hidePopup() {
    QComboBox::hidePopup();
    emit popupClosed();
}

// The window owns the settings document, which is Estilos.iniEx in folder.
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

    // The skin combo lists skinName in index order; setCurrentText below selects a stored skin
    // only if its name appears here.
    QStringList skins;
    for (int i = 0; i < kSkinCount; ++i)
        skins << skinName(i);
    m_skinCombo =
        listCombo(panel, QStringLiteral("cbbSkin"), QStringLiteral("Estilos disponíveis"), skins);
    m_skinCombo->setMaxVisibleItems(20);
    form->addRow(QStringLiteral("Estilo:"), m_skinCombo);

    // Shows the item of the theme in use, whether a skin or the user chose it; only the
    // drop-down chooses a theme.
    m_navPaneCombo = new TNavPaneCombo(panel);
    m_navPaneCombo->setObjectName(QStringLiteral("cbbNavPane"));
    m_navPaneCombo->setToolTip(QStringLiteral("Nav Pane Style"));
    m_navPaneCombo->addItems(navPaneStyleNames());
    form->addRow(QStringLiteral("Painel de navegação:"), m_navPaneCombo);

    m_scrollCombo = listCombo(panel, QStringLiteral("cbbScroll"), QStringLiteral("ScrollBar"),
                              scrollModeNames());
    form->addRow(QStringLiteral("Barras de rolagem:"), m_scrollCombo);

    m_officeCombo = listCombo(panel, QStringLiteral("cbbOffice"), QStringLiteral("Office style"),
                              lookKindNames());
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
    const TStyleSettings stored = readStyleSettings(*m_registro);
    m_nativeCheck->setChecked(stored.Native);
    // A stored skin that the look table does not know falls back to the default skin, LiquidSky.
    const QString skin = isKnownSkin(stored.Estilo) ? stored.Estilo : TStyleSettings().Estilo;
    {
        const QSignalBlocker block(m_skinCombo);
        m_skinCombo->setCurrentText(skin);
    }
    // Run directly, once, with the chosen name: it applies the skin's palette and, when the name
    // holds a theme word, that theme's list item.
    onSkinChanged(skin);
    // The theme of last time comes back, also from files that stored a skin's "Silver", "Blue"
    // or "Olive"; any other text leaves the skin's theme.
    if (const auto theme = navPaneThemeOfStored(stored.EstiloJV)) {
        const QString item = navPaneThemeName(*theme);
        m_navPaneCombo->setCurrentText(item);
        setCurrentNavPaneStyleName(item);
        setNavPaneStyle(item);
    }
    // Unknown scroll text leaves the first item, Classic, current.
    if (const qsizetype i = scrollModeNames().indexOf(stored.Scroll); i >= 0)
        m_scrollCombo->setCurrentIndex(int(i));
    const qsizetype kind = lookKindNames().indexOf(stored.Office);
    // An unknown look kind selects Standard (index 2), not the first item, Flat.
    m_officeCombo->setCurrentIndex(int(kind >= 0 ? kind : lookKindNames().indexOf(u"Standard")));
    // Installs the restored scroll mode, kind and native flag once; later changes go through the
    // connections below.
    applyModes();

    connect(m_skinCombo, &QComboBox::currentTextChanged, this, &TfrmStyle::onSkinChanged);
    // Set when the list opens, so a text change that follows is taken as the user's.
    connect(m_navPaneCombo, &TNavPaneCombo::popupOpened, this,
            [this] { m_sentinelChangePopUp = true; });
    // The choice is made after the list hides, within the same event; clear the mark after it.
    connect(
        m_navPaneCombo, &TNavPaneCombo::popupClosed, this,
        [this] { m_sentinelChangePopUp = false; }, Qt::QueuedConnection);
    // This signal also fires for changes made in code, for example by a skin; onNavPaneTextChanged
    // filters those out through m_sentinelChangePopUp.
    connect(m_navPaneCombo, &QComboBox::currentTextChanged, this, &TfrmStyle::onNavPaneTextChanged);
    connect(m_scrollCombo, &QComboBox::currentIndexChanged, this, &TfrmStyle::applyModes);
    connect(m_officeCombo, &QComboBox::currentIndexChanged, this, &TfrmStyle::applyModes);
    connect(m_nativeCheck, &QCheckBox::toggled, this, &TfrmStyle::applyModes);
    connect(m_aplicarButton, &QPushButton::clicked, this, &TfrmStyle::onAplicar);

    // Every window takes the current style when it is shown.
    qApp->installEventFilter(this);
}

TfrmStyle::~TfrmStyle() {
    qApp->removeEventFilter(this);
}

// Records the skin, then lets its name pick the pane theme. The combo shows that theme, but its
// text-change handler returns early when no popup is open, so the theme and the pane name are set
// here directly. A name with no theme word keeps the current theme.
void TfrmStyle::onSkinChanged(const QString &name) {
    setCurrentSkinName(name);
    if (const auto nav = navPaneOfSkin(name)) {
        m_navTheme = nav->theme;
        m_navPaneCombo->setCurrentText(nav->listText);
        setCurrentNavPaneStyleName(nav->listText);
    }
    setStyle();
}

// Only a choice made through the popup gets past this check; text set from a skin or from the
// stored settings returns here.
void TfrmStyle::onNavPaneTextChanged(const QString &text) {
    if (!m_sentinelChangePopUp)
        return;
    setCurrentNavPaneStyleName(text);
    setNavPaneStyle(text);
}

void TfrmStyle::setStyle() {
    applySkinToApplication(currentSkinName());
    // The pane's sheets refer to the palette; they are read again for the new one.
    applyNavPaneToAllWindows();
}

// Text that is not one of the five list names is ignored, and the current theme and sheets stay.
void TfrmStyle::setNavPaneStyle(const QString &navStyle) {
    const auto theme = navPaneThemeOfName(navStyle);
    if (!theme)
        return;
    m_navTheme = *theme;
    applyNavPaneToAllWindows();
}

void TfrmStyle::applyNavPane(QWidget *pane) const {
    pane->setStyleSheet(navPaneStyleSheet(m_navTheme));
}

// Reaches panes that are windows themselves and panes nested at any depth inside any top-level
// widget.
void TfrmStyle::applyNavPaneToAllWindows() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == kNavPaneName)
            applyNavPane(window);
        const QList<QWidget *> panes = window->findChildren<QWidget *>(kNavPaneName);
        for (QWidget *pane : panes)
            applyNavPane(pane);
    }
}

// Names outside the lists fall back to Classic and Standard; setApplicationStyleModes replaces the
// style only when a mode actually changed.
void TfrmStyle::applyModes() {
    const auto scroll =
        scrollModeOfName(m_scrollCombo->currentText()).value_or(TScrollMode::Classic);
    const auto kind = lookKindOfName(m_officeCombo->currentText()).value_or(TLookKind::Standard);
    setApplicationStyleModes(scroll, kind, m_nativeCheck->isChecked());
}

// Styles one widget and all its descendants: the modes first, then each pane's sheet and the
// edit-style mark. The mark is set once per widget, and update() repaints the widget so its frame
// follows the kind. An exception thrown here is shown in a box and does not leave this method,
// which also runs from the event filter on every Show.
void TfrmStyle::aplicarStilo(QWidget *comp) {
    if (!comp)
        return;
    try {
        applyModes();
        const QString sheet = navPaneStyleSheet(m_navTheme);
        auto apply = [&](QWidget *widget) {
            // A sheet set again re-polishes the whole pane; only a different one is set.
            if (widget->objectName() == kNavPaneName && widget->styleSheet() != sheet)
                widget->setStyleSheet(sheet);
            if (takesEditStyle(widget) && !widget->property(kEditStyleProperty).toBool()) {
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
        // Plain text, so the exception message is shown as it is.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

// Stores what is in effect: the skin and pane names come from the current-style state, not from
// the combo boxes.
bool TfrmStyle::salvarEstilos() {
    TStyleSettings s;
    s.Native = m_nativeCheck->isChecked();
    s.Estilo = currentSkinName();
    s.EstiloJV = currentNavPaneStyleName();
    s.Scroll = m_scrollCombo->currentText();
    s.Office = m_officeCombo->currentText();
    return saveStyleSettings(*m_registro, s);
}

void TfrmStyle::onAplicar() {
    aplicarStilo(this);
    salvarEstilos();
}

// Closing saves the choices even when Aplicar was never pressed.
void TfrmStyle::closeEvent(QCloseEvent *event) {
    salvarEstilos();
    TformBasic::closeEvent(event);
}

// Acts on each Show of a top-level plain window, dialog or tool window, and of any TformBasic even
// when it is embedded; popups, tooltips and other widgets are not styled here.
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
