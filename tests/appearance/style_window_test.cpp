/*
 * Drives TfrmStyle against a fresh settings folder per test and checks its effect on the whole
 * application: the application palette and the TSkinStyle from applicationSkinStyle, the style
 * sheet of any QToolBox named nvpnlMain, the edit-style property on list-like widgets, and what
 * Estilos.iniEx holds after Aplicar, closing or salvarEstilos. The tests build sampleWindow or
 * small windows, change a combo and compare colours, metrics or grabbed images. The current skin
 * and pane names outlive each window, so some tests reset them before a new window must read them
 * back from the file.
 */
#include "appearance/current_style.h"
#include "appearance/style_settings.h"
#include "appearance/ui/skin_style.h"
#include "appearance/ui/style_window.h"
#include "core/settings_document.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString styleFile(const QString &dir) {
    return dir + QStringLiteral("/Estilos.iniEx");
}

QColor windowColour(const QWidget &widget) {
    return widget.palette().color(QPalette::Window);
}

QColor skinWindow(const char *skin) {
    return skinPalette(QString::fromLatin1(skin)).color(QPalette::Window);
}

// A window like the program's: a navigation pane named "m_mainPane", lists, fields and buttons.
std::unique_ptr<QWidget> sampleWindow() {
    // The tests find the pane by the object name nvpnlMain and expect its style sheet to follow
    // the chosen theme.
    auto window = std::make_unique<QWidget>();
    window->resize(560, 360);
    auto *layout = new QHBoxLayout(window.get());
    auto *pane = new QToolBox(window.get());
    pane->setObjectName(QStringLiteral("nvpnlMain"));
    auto *nav = new QWidget(pane);
    auto *navLayout = new QVBoxLayout(nav);
    navLayout->addWidget(new QPushButton(QStringLiteral("Abertura"), nav));
    navLayout->addWidget(new QPushButton(QStringLiteral("Estilos"), nav));
    navLayout->addStretch(1);
    pane->addItem(nav, QStringLiteral("Navegação"));
    pane->addItem(new QLabel(QStringLiteral("Sobre"), pane), QStringLiteral("Sobre"));
    layout->addWidget(pane);
    auto *right = new QWidget(window.get());
    auto *rightLayout = new QVBoxLayout(right);
    auto *list = new QListWidget(right);
    // Thirty rows and a current row give grabs a highlighted item drawn in the skin's highlight
    // colour.
    for (int i = 0; i < 30; ++i)
        list->addItem(QStringLiteral("Processo %1").arg(i));
    list->setCurrentRow(2);
    rightLayout->addWidget(list);
    auto *group = new QGroupBox(QStringLiteral("Opções"), right);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QCheckBox(QStringLiteral("Ativo"), group));
    groupLayout->addWidget(new QLineEdit(QStringLiteral("texto"), group));
    rightLayout->addWidget(group);
    auto *bar = new QProgressBar(right);
    bar->setValue(60);
    rightLayout->addWidget(bar);
    rightLayout->addWidget(new QPushButton(QStringLiteral("Fechar"), right));
    layout->addWidget(right, 1);
    return window;
}

QImage shotOf(QWidget &widget) {
    return widget.grab().toImage();
}

// Samples every fourth pixel both ways, so a 560 by 360 grab gives 140 * 90 = 12600 samples; an
// empty image gives 0 instead of dividing by zero.
double meanLightness(const QImage &image) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4, ++count)
            sum += QColor(image.pixel(x, y)).lightnessF();
    return count ? sum / count : 0;
}

class StyleWindow : public ::testing::Test {
protected:
    // Each test gets its own folder, so a style file one test writes never seeds another.
    void SetUp() override { m_dir = norva::test::newTestDir(QStringLiteral("style-window")); }
    // The window takes the folder and reads the style file from it when it is built, as the tests
    // below show.
    std::unique_ptr<TfrmStyle> newStyleWindow() { return std::make_unique<TfrmStyle>(m_dir); }
    QString m_dir;
};

TEST_F(StyleWindow, FirstStartWithoutTheFileUsesTheDefaultsAndDoesNotWriteIt) {
    auto frm = newStyleWindow();
    EXPECT_EQ(frm->m_topBasicFrame->frameTopTitle(), "Definição de Estilos");
    EXPECT_TRUE(frm->m_nativeCheck->isChecked());
    EXPECT_EQ(frm->m_nativeCheck->text(), "Look and fil Native");
    EXPECT_EQ(frm->m_skinCombo->currentText(), "LiquidSky");
    EXPECT_EQ(frm->m_skinCombo->count(), 40);
    EXPECT_EQ(frm->m_skinCombo->toolTip(), "Estilos disponíveis");
    EXPECT_EQ(frm->m_navPaneCombo->currentText(), "Standard");
    EXPECT_EQ(frm->m_navPaneCombo->toolTip(), "Nav Pane Style");
    EXPECT_EQ(frm->m_scrollCombo->currentText(), "Classic");
    EXPECT_EQ(frm->m_scrollCombo->toolTip(), "ScrollBar");
    EXPECT_EQ(frm->m_officeCombo->currentText(), "Standard");
    EXPECT_EQ(frm->m_officeCombo->toolTip(), "Office style");
    EXPECT_EQ(frm->m_aplicarButton->text(), "Aplicar");
    EXPECT_EQ(currentSkinName(), "LiquidSky");
    EXPECT_EQ(currentNavPaneStyleName(), "Standard");
    EXPECT_EQ(frm->navPaneTheme(), TNavPaneTheme::Standard);
    // The application palette is already LiquidSky's after construction, so the window applies
    // what it read, not only shows it.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), skinWindow("LiquidSky"));
    TSkinStyle *style = applicationSkinStyle();
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_EQ(style->scrollMode(), TScrollMode::Classic);
    EXPECT_EQ(style->lookKind(), TLookKind::Standard);
    EXPECT_TRUE(style->nativeEdits());
    EXPECT_FALSE(QFile::exists(styleFile(m_dir)));
}

TEST_F(StyleWindow, AplicarAndClosingSaveTheFiveKeysThatTheNextStartReads) {
    {
        auto frm = newStyleWindow();
        frm->m_skinCombo->setCurrentText(QStringLiteral("Office2007Blue"));
        frm->m_nativeCheck->setChecked(false);
        frm->m_scrollCombo->setCurrentText(QStringLiteral("Touch"));
        frm->m_officeCombo->setCurrentText(QStringLiteral("UltraFlat"));
        // Aplicar writes the file at once; EstiloJV comes out XPBlue though the pane combo was
        // never touched, because choosing Office2007Blue set the theme from the skin name.
        frm->m_aplicarButton->click();
        ASSERT_TRUE(QFile::exists(styleFile(m_dir)));
        TIniManager doc(m_dir, kStyleFileName, kStyleFileExt);
        EXPECT_EQ(readStyleSettings(doc),
                  (TStyleSettings{false, QStringLiteral("Office2007Blue"), QStringLiteral("XPBlue"),
                                  QStringLiteral("Touch"), QStringLiteral("UltraFlat")}));
        // Closing saves as well.
        frm->m_skinCombo->setCurrentText(QStringLiteral("Pumpkin"));
        // Closing saves again, so the file now holds Pumpkin with the XPSilver theme that skin
        // brings.
        frm->close();
    }
    // The current skin outlives the closed window, so it is set back to LiquidSky first; otherwise
    // reading Pumpkin below would prove nothing about the file.
    setCurrentSkinName(QStringLiteral("LiquidSky"));
    auto frm = newStyleWindow();
    EXPECT_FALSE(frm->m_nativeCheck->isChecked());
    EXPECT_EQ(frm->m_skinCombo->currentText(), "Pumpkin");
    EXPECT_EQ(currentSkinName(), "Pumpkin");
    EXPECT_EQ(frm->m_navPaneCombo->currentText(), "XPSilver");
    EXPECT_EQ(frm->navPaneTheme(), TNavPaneTheme::XPSilver);
    EXPECT_EQ(frm->m_scrollCombo->currentText(), "Touch");
    EXPECT_EQ(frm->m_officeCombo->currentText(), "UltraFlat");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), skinWindow("Pumpkin"));
    EXPECT_EQ(applicationSkinStyle()->scrollMode(), TScrollMode::Touch);
    EXPECT_EQ(applicationSkinStyle()->lookKind(), TLookKind::UltraFlat);
    EXPECT_FALSE(applicationSkinStyle()->nativeEdits());
}

TEST_F(StyleWindow, AThemePickedFromTheDropDownComesBackAtTheNextStart) {
    {
        TIniManager doc(m_dir, kStyleFileName, kStyleFileExt);
        // Only EstiloJV is set; every other field keeps its default.
        TStyleSettings s;
        s.EstiloJV = QStringLiteral("XPOlive");
        ASSERT_TRUE(saveStyleSettings(doc, s));
    }
    auto frm = newStyleWindow();
    EXPECT_EQ(frm->m_navPaneCombo->currentText(), "XPOlive");
    EXPECT_EQ(frm->navPaneTheme(), TNavPaneTheme::XPOlive);
}

// The theme a skin chose is kept even when the next skin has no word for one.
TEST_F(StyleWindow, TheThemeRoundTripsAndOldFilesReadAsTheItemTheyMeant) {
    auto window = sampleWindow();
    auto *pane = window->findChild<QToolBox *>(QStringLiteral("nvpnlMain"));
    {
        auto frm = newStyleWindow();
        // The first choice sets XPBlue; Black has no theme word, so the theme stays XPBlue and
        // salvarEstilos stores it.
        frm->m_skinCombo->setCurrentText(QStringLiteral("Office2007Blue"));
        frm->m_skinCombo->setCurrentText(QStringLiteral("Black"));
        ASSERT_EQ(frm->navPaneTheme(), TNavPaneTheme::XPBlue);
        ASSERT_TRUE(frm->salvarEstilos());
    }
    struct TCase {
        const char *stored; // nullptr: what the window above saved
        const char *item;
        TNavPaneTheme theme;
    };
    const TCase cases[] = {
        {nullptr, "XPBlue", TNavPaneTheme::XPBlue},
        {"Blue", "XPBlue", TNavPaneTheme::XPBlue},
        {"Silver", "XPSilver", TNavPaneTheme::XPSilver},
        {"Olive", "XPOlive", TNavPaneTheme::XPOlive},
        {"Custom", "Custom", TNavPaneTheme::Custom},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "saved");
        if (c.stored) {
            TIniManager doc(m_dir, kStyleFileName, kStyleFileExt);
            TStyleSettings s;
            s.Estilo = QStringLiteral("Black");
            s.EstiloJV = QString::fromLatin1(c.stored);
            ASSERT_TRUE(saveStyleSettings(doc, s));
        }
        // Reset before each case, so the item shown must come from the file and not from the
        // previous window.
        setCurrentNavPaneStyleName(QStringLiteral("Standard"));
        auto frm = newStyleWindow();
        EXPECT_EQ(frm->m_skinCombo->currentText(), "Black");
        EXPECT_EQ(frm->m_navPaneCombo->currentText(), QLatin1String(c.item));
        // findText gives the index of the matching item, or -1 if none, so equality shows the
        // combo holds an item of its list rather than free text.
        EXPECT_EQ(frm->m_navPaneCombo->findText(frm->m_navPaneCombo->currentText()),
                  frm->m_navPaneCombo->currentIndex()); // an item of the list
        EXPECT_EQ(frm->navPaneTheme(), c.theme);
        EXPECT_EQ(currentNavPaneStyleName(), QLatin1String(c.item));
        // The sheet is checked while the sample window is shown.
        window->show();
        EXPECT_EQ(pane->styleSheet(), navPaneStyleSheet(c.theme));
        window->hide();
        // Saved again, it stays the item.
        ASSERT_TRUE(frm->salvarEstilos());
        // Read back from disk: an old short text such as "Blue" is now stored as the full item
        // "XPBlue".
        TIniManager doc(m_dir, kStyleFileName, kStyleFileExt);
        EXPECT_EQ(readStyleSettings(doc).EstiloJV, QLatin1String(c.item));
    }
}

TEST_F(StyleWindow, StoredNamesOutsideTheListsFallBack) {
    {
        TIniManager doc(m_dir, kStyleFileName, kStyleFileExt);
        ASSERT_TRUE(saveStyleSettings(
            doc, TStyleSettings{true, QStringLiteral("NoSuchSkin"), QStringLiteral("Standard"),
                                QStringLiteral("Wide"), QStringLiteral("Office2003")}));
    }
    auto frm = newStyleWindow();
    // An unknown skin, scroll mode and look kind fall back to LiquidSky, Classic and Standard.
    EXPECT_EQ(frm->m_skinCombo->currentText(), "LiquidSky");
    EXPECT_EQ(currentSkinName(), "LiquidSky");
    EXPECT_EQ(frm->m_scrollCombo->currentText(), "Classic");
    EXPECT_EQ(frm->m_officeCombo->currentText(), "Standard");
}

TEST_F(StyleWindow, ChoosingASkinRestylesEveryOpenWindowAtOnce) {
    auto frm = newStyleWindow();
    QWidget first;
    auto *button = new QPushButton(QStringLiteral("Fechar"), &first);
    QWidget second;
    auto *list = new QListWidget(&second);
    first.show();
    second.show();
    // Before any choice the open windows carry LiquidSky's window colour.
    ASSERT_EQ(windowColour(first), skinWindow("LiquidSky"));

    frm->m_skinCombo->setCurrentText(QStringLiteral("Black"));
    EXPECT_EQ(currentSkinName(), "Black");
    const QPalette black = skinPalette(QStringLiteral("Black"));
    EXPECT_EQ(windowColour(first), black.color(QPalette::Window));
    EXPECT_EQ(windowColour(second), black.color(QPalette::Window));
    // Child widgets get the new palette as well as the top-level windows.
    EXPECT_EQ(button->palette().color(QPalette::Button), black.color(QPalette::Button));
    EXPECT_EQ(list->palette().color(QPalette::Base), black.color(QPalette::Base));
    EXPECT_LT(windowColour(second).lightnessF(), 0.3);
}

// The colour most pixels of a rendered label have besides its background.
QRgb textColour(QLabel &label) {
    // The top-left pixel is taken as the background; every other colour is counted and the most
    // frequent one is returned, or the background if no other colour appears.
    const QImage image = shotOf(label);
    const QRgb back = image.pixel(0, 0);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back)
                ++counts[image.pixel(x, y)];
    QRgb best = back;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

TEST_F(StyleWindow, LinksMadeUnderTheOldSkinTakeTheNewLinkColour) {
    auto frm = newStyleWindow();
    // The label is made and shown under LiquidSky, and its text never changes, so only the restyle
    // can change the link colour.
    QLabel label(QStringLiteral("<a href=\"ajuda\">Ajuda do programa</a>"));
    label.resize(220, 40);
    label.show();
    EXPECT_EQ(textColour(label),
              skinPalette(QStringLiteral("LiquidSky")).color(QPalette::Link).rgb());
    frm->m_skinCombo->setCurrentText(QStringLiteral("Black"));
    EXPECT_EQ(textColour(label), skinPalette(QStringLiteral("Black")).color(QPalette::Link).rgb());
    EXPECT_EQ(label.text(), "<a href=\"ajuda\">Ajuda do programa</a>");
}

TEST_F(StyleWindow, TheSkinNameSetsThePaneThemeAndANameWithoutWordsKeepsIt) {
    auto frm = newStyleWindow();
    auto window = sampleWindow();
    window->show();
    auto *pane = window->findChild<QToolBox *>(QStringLiteral("nvpnlMain"));
    // LiquidSky brings no theme word, so the pane starts with the Standard sheet.
    EXPECT_EQ(pane->styleSheet(), navPaneStyleSheet(QStringLiteral("Standard")));

    struct TStep {
        const char *skin;
        TNavPaneTheme theme;
        const char *listText;
    };
    const TStep steps[] = {
        {"Office2007Blue", TNavPaneTheme::XPBlue, "XPBlue"},
        {"Black", TNavPaneTheme::XPBlue, "XPBlue"}, // no word: as it was
        {"Springtime", TNavPaneTheme::XPOlive, "XPOlive"},
        {"Coffee", TNavPaneTheme::XPSilver, "XPSilver"},
        {"Whiteprint", TNavPaneTheme::Standard, "Standard"},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.skin);
        frm->m_skinCombo->setCurrentText(QString::fromLatin1(step.skin));
        EXPECT_EQ(frm->navPaneTheme(), step.theme);
        EXPECT_EQ(frm->m_navPaneCombo->currentText(), QLatin1String(step.listText));
        EXPECT_EQ(currentNavPaneStyleName(), QLatin1String(step.listText));
        EXPECT_EQ(pane->styleSheet(), navPaneStyleSheet(step.theme));
    }
}

TEST_F(StyleWindow, SetNavPaneStyleTakesOnlyTheFiveNames) {
    auto frm = newStyleWindow();
    auto window = sampleWindow();
    auto *pane = window->findChild<QToolBox *>(QStringLiteral("nvpnlMain"));
    // The pane's sheet changes although the sample window is never shown.
    frm->setNavPaneStyle(QStringLiteral("XPSilver"));
    EXPECT_EQ(frm->navPaneTheme(), TNavPaneTheme::XPSilver);
    EXPECT_EQ(pane->styleSheet(), navPaneStyleSheet(QStringLiteral("XPSilver")));
    // Short stored texts, wrong case and the empty name are refused and leave both theme and sheet
    // at XPSilver.
    for (const char *other : {"Silver", "xpolive", ""}) {
        frm->setNavPaneStyle(QString::fromLatin1(other));
        EXPECT_EQ(frm->navPaneTheme(), TNavPaneTheme::XPSilver) << other;
        EXPECT_EQ(pane->styleSheet(), navPaneStyleSheet(QStringLiteral("XPSilver"))) << other;
    }
}

TEST_F(StyleWindow, OnlyAChoiceInTheOpenDropDownChangesThePaneTheme) {
    auto frm = newStyleWindow();
    frm->show();
    auto window = sampleWindow();
    window->show();
    auto *pane = window->findChild<QToolBox *>(QStringLiteral("nvpnlMain"));

    // A change by program leaves the theme and the current name.
    frm->m_navPaneCombo->setCurrentText(QStringLiteral("XPOlive"));
    EXPECT_EQ(frm->navPaneTheme(), TNavPaneTheme::Standard);
    EXPECT_EQ(currentNavPaneStyleName(), "Standard");
    EXPECT_EQ(pane->styleSheet(), navPaneStyleSheet(QStringLiteral("Standard")));

    // A click on an item of the open list.
    frm->m_navPaneCombo->showPopup();
    // The popup may not be visible yet when showPopup returns, so the test waits for its view.
    QAbstractItemView *view = frm->m_navPaneCombo->view();
    ASSERT_TRUE(norva::test::waitFor([&] { return view->isVisible(); }));
    // Row 4 is Custom, the fifth name; the click goes to the popup's viewport, the path a user's
    // click takes.
    const QModelIndex custom = view->model()->index(4, 0);
    const QPoint at = view->visualRect(custom).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(norva::test::waitFor([&] { return !view->isVisible(); }));
    EXPECT_EQ(frm->m_navPaneCombo->currentText(), "Custom");
    EXPECT_EQ(frm->navPaneTheme(), TNavPaneTheme::Custom);
    EXPECT_EQ(currentNavPaneStyleName(), "Custom");
    EXPECT_EQ(pane->styleSheet(), navPaneStyleSheet(QStringLiteral("Custom")));

    // Closed again: program changes are ignored once more.
    QCoreApplication::processEvents();
    frm->m_navPaneCombo->setCurrentText(QStringLiteral("XPBlue"));
    EXPECT_EQ(frm->navPaneTheme(), TNavPaneTheme::Custom);
    EXPECT_EQ(currentNavPaneStyleName(), "Custom");
}

TEST_F(StyleWindow, AplicarStiloGivesTheEditStyleAndThePaneThemeToOneWindow) {
    auto frm = newStyleWindow();
    frm->setNavPaneStyle(QStringLiteral("XPOlive"));
    // A null window is accepted; this call sets no property on the sample window made after it.
    frm->aplicarStilo(nullptr);

    auto window = sampleWindow(); // never shown: only the explicit call reaches it
    auto *pane = window->findChild<QToolBox *>(QStringLiteral("nvpnlMain"));
    // The sheet is cleared so the check below shows aplicarStilo set it.
    pane->setStyleSheet(QString());
    auto *list = window->findChild<QListWidget *>();
    auto *group = window->findChild<QGroupBox *>();
    auto *edit = window->findChild<QLineEdit *>();
    EXPECT_FALSE(list->property(kEditStyleProperty).toBool());

    frm->aplicarStilo(window.get());
    EXPECT_EQ(pane->styleSheet(), navPaneStyleSheet(QStringLiteral("XPOlive")));
    EXPECT_TRUE(list->property(kEditStyleProperty).toBool());
    EXPECT_TRUE(group->property(kEditStyleProperty).toBool());
    // The list and the group box get the edit-style property from aplicarStilo; the line edit does
    // not.
    EXPECT_FALSE(edit->property(kEditStyleProperty).toBool());

    // A window being shown gets it by itself.
    QWidget shown;
    auto *combo = new QComboBox(&shown);
    shown.show();
    // Showing a window marks its combo with no explicit call.
    EXPECT_TRUE(combo->property(kEditStyleProperty).toBool());
}

TEST_F(StyleWindow, TheScrollBarListSetsTheModeOfEveryScrollBarAndKeepsTheSkin) {
    auto frm = newStyleWindow();
    frm->m_skinCombo->setCurrentText(QStringLiteral("Caramel"));
    QScrollArea area;
    auto *content = new QWidget;
    content->setMinimumSize(800, 2000);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();
    // The Fusion extent comes from a new Fusion style that unique_ptr deletes after the call;
    // Hybrid and Default expect that extent, Touch 26 and Classic 17.
    const int fusion = std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")))
                           ->pixelMetric(QStyle::PM_ScrollBarExtent);

    struct TMode {
        const char *name;
        int extent;
        bool transient;
    };
    const TMode modes[] = {
        {"Touch", 26, false},
        {"Hybrid", fusion, true},
        {"Default", fusion, false},
        {"Classic", 17, false},
    };
    for (const TMode &mode : modes) {
        SCOPED_TRACE(mode.name);
        frm->m_scrollCombo->setCurrentText(QString::fromLatin1(mode.name));
        QStyle *style = QApplication::style();
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent), mode.extent);
        EXPECT_EQ(style->styleHint(QStyle::SH_ScrollBar_Transient) != 0, mode.transient);
        // The size hint of the area's existing scroll bar must follow the new metric at once.
        EXPECT_EQ(area.verticalScrollBar()->sizeHint().width(), mode.extent);
        // Changing the scroll mode must keep Caramel's palette both application-wide and on the
        // open area.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), skinWindow("Caramel"));
        EXPECT_EQ(windowColour(area), skinWindow("Caramel"));
    }
}

TEST_F(StyleWindow, EachKindDrawsButtonsItsOwnWayAndNativeKeepsEditFrames) {
    auto frm = newStyleWindow();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Aplicar"), &window);
    auto *list = new QListWidget(&window);
    layout->addWidget(button);
    layout->addWidget(list);
    window.resize(200, 160);
    window.show(); // marks the list with the edit style

    QList<QImage> buttons;
    // Each look kind must draw the button differently from every earlier kind.
    for (const QString &kind : lookKindNames()) {
        frm->m_officeCombo->setCurrentText(kind);
        const QImage shot = shotOf(*button);
        EXPECT_FALSE(buttons.contains(shot)) << kind.toStdString();
        buttons << shot;
    }

    frm->m_officeCombo->setCurrentText(QStringLiteral("Flat"));
    frm->m_nativeCheck->setChecked(true);
    // With Flat chosen, the list's grab must differ between Native on and off.
    const QImage native = shotOf(*list);
    frm->m_nativeCheck->setChecked(false);
    const QImage flat = shotOf(*list);
    EXPECT_NE(native, flat);
    // Nothing outside the edit controls depends on the box.
    frm->m_nativeCheck->setChecked(true);
    const QImage buttonNative = shotOf(*button);
    frm->m_nativeCheck->setChecked(false);
    // The button's grab stays the same whichever way the box is set.
    EXPECT_EQ(shotOf(*button), buttonNative);
}

TEST_F(StyleWindow, ARepresentativeWindowRendersDifferentlyInThreeSkins) {
    auto frm = newStyleWindow();
    auto window = sampleWindow();
    window->show();
    QMap<QString, QImage> shots;
    for (const char *skin : {"LiquidSky", "Black", "Office2007Blue"}) {
        frm->m_skinCombo->setCurrentText(QString::fromLatin1(skin));
        shots.insert(QString::fromLatin1(skin), shotOf(*window));
    }
    EXPECT_NE(shots["LiquidSky"], shots["Black"]);
    EXPECT_NE(shots["LiquidSky"], shots["Office2007Blue"]);
    EXPECT_NE(shots["Black"], shots["Office2007Blue"]);
    // Black's mean lightness must be more than 0.3 below LiquidSky's, and Office2007Blue's above
    // 0.6.
    EXPECT_LT(meanLightness(shots["Black"]) + 0.3, meanLightness(shots["LiquidSky"]));
    EXPECT_GT(meanLightness(shots["Office2007Blue"]), 0.6);
}

} // namespace
