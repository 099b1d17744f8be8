#pragma once

#include "appearance/nav_pane_theme.h"
#include "widgets/form_basic.h"

#include <QComboBox>

#include <memory>

class QCheckBox;
class QPushButton;
class TIniManager;

// The navigation-pane style list; it tells when its drop-down opens and closes.
class TNavPaneCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;

signals:
    void popupOpened();
    void popupClosed();
};

// "Definição de Estilos": the skin, the navigation-pane theme, the scroll-bar mode and the
// look-and-feel kind of every window. Created hidden at start-up and kept for the whole run; its
// choices restyle all open windows at once and are kept in "Estilos.iniEx".
class TfrmStyle : public TformBasic {
    Q_OBJECT
public:
    // folder holds "Estilos.iniEx" (DataManagerFolder in the program). Reading it applies the
    // stored skin to the whole application.
    explicit TfrmStyle(const QString &folder, QWidget *parent = nullptr);
    ~TfrmStyle() override;

    // Applies the current style to the window comp: the scroll-bar mode again, the edit style
    // for its combo boxes, lists and group boxes, and the navigation-pane theme for a pane named
    // "m_mainPane". Nothing for no window. Every window gets it when it is shown.
    void aplicarStilo(QWidget *comp);
    // Restyles the application with the current skin name.
    void setStyle();
    using QWidget::setStyle;
    // Sets the navigation-pane theme by name ("Standard", "XPBlue", "XPSilver", "XPOlive",
    // "Custom"); other names change nothing.
    void setNavPaneStyle(const QString &navStyle);
    // Writes the five keys and saves the document; false when the file could not be written.
    bool salvarEstilos();

    TNavPaneTheme navPaneTheme() const { return m_navTheme; }
    TIniManager &registro() const { return *m_registro; }

    QCheckBox *m_nativeCheck = nullptr;
    QComboBox *m_skinCombo = nullptr;
    TNavPaneCombo *m_navPaneCombo = nullptr;
    QComboBox *m_scrollCombo = nullptr;
    QComboBox *m_officeCombo = nullptr;
    QPushButton *m_aplicarButton = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSkinChanged(const QString &name);
    void onNavPaneTextChanged(const QString &text);
    void onAplicar();
    // The scroll-bar list, the kind list and the native box into the application style.
    void applyModes();
    // The theme's sheet on every pane named "m_mainPane" of the top-level windows.
    void applyNavPaneToAllWindows();
    void applyNavPane(QWidget *pane) const;

    std::unique_ptr<TIniManager> m_registro;
    bool m_sentinelChangePopUp = false;
    TNavPaneTheme m_navTheme = TNavPaneTheme::Standard;
};
