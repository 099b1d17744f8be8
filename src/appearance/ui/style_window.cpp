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

QComboBox *ListCombo(QWidget *aParent, const QString &aName, const QString &aHint,
                     const QStringList &aItems) {
    auto *combo = new QComboBox(aParent);
    combo->setObjectName(aName);
    combo->setToolTip(aHint);
    combo->addItems(aItems);
    return combo;
}

bool TakesEditStyle(const QWidget *aWidget) {
    return qobject_cast<const QComboBox *>(aWidget) || qobject_cast<const QListView *>(aWidget) ||
           qobject_cast<const QGroupBox *>(aWidget);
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

TfrmStyle::TfrmStyle(const QString &aFolder, QWidget *aParent)
    : TformBasic(QStringLiteral("Definição de Estilos"), aParent),
      FRegistro(std::make_unique<TIniManager>(aFolder, kStyleFileName, kStyleFileExt)) {
    setObjectName(QStringLiteral("frmStyle"));

    auto *outer = new QVBoxLayout(clientArea());
    auto *panel = new QWidget(clientArea());
    panel->setMaximumWidth(460);
    auto *form = new QFormLayout(panel);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    chkNative = new QCheckBox(QStringLiteral("Look and fil Native"), panel);
    chkNative->setObjectName(QStringLiteral("chkNative"));
    form->addRow(chkNative);

    QStringList skins;
    for (int i = 0; i < kSkinCount; ++i)
        skins << SkinName(i);
    cbbSkin = ListCombo(panel, QStringLiteral("cbbSkin"), QStringLiteral("Estilos disponíveis"),
                        skins);
    cbbSkin->setMaxVisibleItems(20);
    form->addRow(QStringLiteral("Estilo:"), cbbSkin);

    // Shows the item of the theme in use, whether a skin or the user chose it; only the
    // drop-down chooses a theme.
    cbbNavPane = new TNavPaneCombo(panel);
    cbbNavPane->setObjectName(QStringLiteral("cbbNavPane"));
    cbbNavPane->setToolTip(QStringLiteral("Nav Pane Style"));
    cbbNavPane->addItems(NavPaneStyleNames());
    form->addRow(QStringLiteral("Painel de navegação:"), cbbNavPane);

    cbbScroll = ListCombo(panel, QStringLiteral("cbbScroll"), QStringLiteral("ScrollBar"),
                          ScrollModeNames());
    form->addRow(QStringLiteral("Barras de rolagem:"), cbbScroll);

    cbbOffice = ListCombo(panel, QStringLiteral("cbbOffice"), QStringLiteral("Office style"),
                          LookKindNames());
    form->addRow(QStringLiteral("Tipo de aparência:"), cbbOffice);

    btnAplicar = new QPushButton(QStringLiteral("Aplicar"), panel);
    btnAplicar->setObjectName(QStringLiteral("btnAplicar"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAplicar);
    form->addRow(buttons);

    outer->addWidget(panel);
    outer->addStretch(1);

    // The stored choices, in the order the rule needs: the skin first (it may set the pane's
    // text), then the pane's own text.
    const TStyleSettings stored = ReadStyleSettings(*FRegistro);
    chkNative->setChecked(stored.Native);
    const QString skin = IsKnownSkin(stored.Estilo) ? stored.Estilo : TStyleSettings().Estilo;
    {
        const QSignalBlocker block(cbbSkin);
        cbbSkin->setCurrentText(skin);
    }
    OnSkinChanged(skin);
    // The theme of last time comes back, also from files that stored a skin's "Silver", "Blue"
    // or "Olive"; any other text leaves the skin's theme.
    if (const auto theme = NavPaneThemeOfStored(stored.EstiloJV)) {
        const QString item = NavPaneThemeName(*theme);
        cbbNavPane->setCurrentText(item);
        SetCurrentNavPaneStyleName(item);
        setNavPaneStyle(item);
    }
    if (const qsizetype i = ScrollModeNames().indexOf(stored.Scroll); i >= 0)
        cbbScroll->setCurrentIndex(int(i));
    const qsizetype kind = LookKindNames().indexOf(stored.Office);
    cbbOffice->setCurrentIndex(int(kind >= 0 ? kind : LookKindNames().indexOf(u"Standard")));
    ApplyModes();

    connect(cbbSkin, &QComboBox::currentTextChanged, this, &TfrmStyle::OnSkinChanged);
    connect(cbbNavPane, &TNavPaneCombo::popupOpened, this, [this] { FSentinelChangePopUp = true; });
    // The choice is made after the list hides, within the same event; clear the mark after it.
    connect(cbbNavPane, &TNavPaneCombo::popupClosed, this,
            [this] { FSentinelChangePopUp = false; }, Qt::QueuedConnection);
    connect(cbbNavPane, &QComboBox::currentTextChanged, this, &TfrmStyle::OnNavPaneTextChanged);
    connect(cbbScroll, &QComboBox::currentIndexChanged, this, &TfrmStyle::ApplyModes);
    connect(cbbOffice, &QComboBox::currentIndexChanged, this, &TfrmStyle::ApplyModes);
    connect(chkNative, &QCheckBox::toggled, this, &TfrmStyle::ApplyModes);
    connect(btnAplicar, &QPushButton::clicked, this, &TfrmStyle::OnAplicar);

    // Every window takes the current style when it is shown.
    qApp->installEventFilter(this);
}

TfrmStyle::~TfrmStyle() { qApp->removeEventFilter(this); }

void TfrmStyle::OnSkinChanged(const QString &aName) {
    SetCurrentSkinName(aName);
    if (const auto nav = NavPaneOfSkin(aName)) {
        FNavTheme = nav->theme;
        cbbNavPane->setCurrentText(nav->listText);
        SetCurrentNavPaneStyleName(nav->listText);
    }
    setStyle();
}

void TfrmStyle::OnNavPaneTextChanged(const QString &aText) {
    if (!FSentinelChangePopUp)
        return;
    SetCurrentNavPaneStyleName(aText);
    setNavPaneStyle(aText);
}

void TfrmStyle::setStyle() {
    ApplySkinToApplication(CurrentSkinName());
    // The pane's sheets refer to the palette; they are read again for the new one.
    ApplyNavPaneToAllWindows();
}

void TfrmStyle::setNavPaneStyle(const QString &aNavStyle) {
    const auto theme = NavPaneThemeOfName(aNavStyle);
    if (!theme)
        return;
    FNavTheme = *theme;
    ApplyNavPaneToAllWindows();
}

void TfrmStyle::ApplyNavPane(QWidget *aPane) const {
    aPane->setStyleSheet(NavPaneStyleSheet(FNavTheme));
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
    const auto scroll = ScrollModeOfName(cbbScroll->currentText()).value_or(TScrollMode::Classic);
    const auto kind = LookKindOfName(cbbOffice->currentText()).value_or(TLookKind::Standard);
    SetApplicationStyleModes(scroll, kind, chkNative->isChecked());
}

void TfrmStyle::aplicarStilo(QWidget *aComp) {
    if (!aComp)
        return;
    try {
        ApplyModes();
        const QString sheet = NavPaneStyleSheet(FNavTheme);
        auto apply = [&](QWidget *aWidget) {
            // A sheet set again re-polishes the whole pane; only a different one is set.
            if (aWidget->objectName() == kNavPaneName && aWidget->styleSheet() != sheet)
                aWidget->setStyleSheet(sheet);
            if (TakesEditStyle(aWidget) && !aWidget->property(kEditStyleProperty).toBool()) {
                aWidget->setProperty(kEditStyleProperty, true);
                aWidget->update();
            }
        };
        apply(aComp);
        const QList<QWidget *> children = aComp->findChildren<QWidget *>();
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
    s.Native = chkNative->isChecked();
    s.Estilo = CurrentSkinName();
    s.EstiloJV = CurrentNavPaneStyleName();
    s.Scroll = cbbScroll->currentText();
    s.Office = cbbOffice->currentText();
    return SaveStyleSettings(*FRegistro, s);
}

void TfrmStyle::OnAplicar() {
    aplicarStilo(this);
    SalvarEstilos();
}

void TfrmStyle::closeEvent(QCloseEvent *aEvent) {
    SalvarEstilos();
    TformBasic::closeEvent(aEvent);
}

bool TfrmStyle::eventFilter(QObject *aWatched, QEvent *aEvent) {
    if (aEvent->type() == QEvent::Show && aWatched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(aWatched);
        const Qt::WindowType type = widget->windowType();
        const bool window =
            widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
        if (window || qobject_cast<TformBasic *>(widget))
            aplicarStilo(widget);
    }
    return TformBasic::eventFilter(aWatched, aEvent);
}
