// The main window's real pages: readable in every skin (measured on the rendered pixels, as
// palettes alone do not say what gets drawn) and never larger than a small screen.
#include "shell/main_window.h"

#include "appearance/ui/skin_style.h"
#include "appearance/ui/style_window.h"
#include "core/skin_names.h"
#include "support/test_env.h"
#include "support/wait.h"
#include "widgets/roll_image.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// WCAG AA for body text.
constexpr double kMinContrast = 4.5;

struct TTextSpot {
    QString what; // for the failure message
    QRect rect;   // in window coordinates
};

// The text area of each enabled, visible widget of page that shows text.
std::vector<TTextSpot> textSpots(QWidget *window, QWidget *page) {
    std::vector<TTextSpot> spots;
    auto add = [&](QWidget *widget, const QString &text, QRect rect) {
        // Only what is on screen: a scrolled-away part shows nothing to measure.
        rect = rect.intersected(widget->visibleRegion().boundingRect());
        if (text.trimmed().isEmpty() || rect.width() < 4 || rect.height() < 4)
            return;
        spots.push_back({QStringLiteral("%1 \"%2\"")
                             .arg(QString::fromLatin1(widget->metaObject()->className()), text),
                         QRect(widget->mapTo(window, rect.topLeft()), rect.size())});
    };
    const QList<QWidget *> widgets = page->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        QStyle *style = w->style();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->pixmap().isNull())
                add(w, label->text(), label->contentsRect());
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *button = static_cast<QAbstractButton *>(w);
            const bool check = qobject_cast<QCheckBox *>(w);
            const int indicator = style->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                           : QStyle::PM_ExclusiveIndicatorWidth,
                                                     nullptr, w) +
                                  style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                           : QStyle::PM_RadioButtonLabelSpacing,
                                                     nullptr, w);
            add(w, button->text(), w->rect().adjusted(indicator, 0, 0, 0));
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            add(w, button->text(), w->rect().adjusted(4, 4, -4, -4));
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(box);
            opt.text = box->title();
            opt.textAlignment = box->alignment();
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            opt.lineWidth = 1;
            add(w, box->title(),
                style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box));
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(w, tabs->tabText(i), tabs->tabRect(i).adjusted(4, 4, -4, -2));
        }
    }
    return spots;
}

// The contrast of the text in rect of image against its background: the background is the
// colour most pixels have; the text is the few pixels that differ most from it (glyph cores,
// not the blended edges).
double spotContrast(const QImage &image, const QRect &rectArg, QColor *text, QColor *backArg) {
    const QRect rect = rectArg.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    std::vector<std::pair<double, QRgb>> ratios;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ratios.insert(ratios.end(), it.value(),
                      {contrastRatio(QColor(it.key()), QColor(back)), it.key()});
    // A glyph leaves more than a handful of pixels at its own colour.
    constexpr size_t kCore = 6;
    if (ratios.size() < kCore)
        return 1.0;
    std::nth_element(ratios.begin(), ratios.begin() + (kCore - 1), ratios.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    *text = QColor(ratios[kCore - 1].second);
    *backArg = QColor(back);
    return ratios[kCore - 1].first;
}

class MainWindowPages : public ::testing::Test {
protected:
    void SetUp() override {
        const QString root = norva::test::newTestDir(QStringLiteral("contrast"));
        TfrmPrincNew::TOptions options;
        options.roots.documents = root + QStringLiteral("/Documents");
        options.roots.music = root + QStringLiteral("/Music");
        options.roots.userData = root + QStringLiteral("/.local/share");
        options.roots.executable = root + QStringLiteral("/bin/norva-tools");
        options.version = QStringLiteral("1.2.3.4");
        options.showSplash = false;
        options.terminate = [](int) {};
        window = std::make_unique<TfrmPrincNew>(options);
        ASSERT_TRUE(window->inicializar());
        window->resize(1000, 560);
        window->show();
        // Painted once in the start-up skin, as the user sees it before choosing another.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->grab();
    }

    void TearDown() override {
        window->m_style->m_skinCombo->setCurrentText(QStringLiteral("LiquidSky"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("TAlertNotification"))
                delete w;
    }

    std::unique_ptr<TfrmPrincNew> window;
};

TEST_F(MainWindowPages, TextOnEveryPageReadsInEverySkin) {
    const char *pages[] = {"Abertura", "Resumo", "Estilos", "Configurações"};
    int measured = 0;
    for (int i = 0; i < kSkinCount; ++i) {
        const QString skin = skinName(i);
        window->m_style->m_skinCombo->setCurrentText(skin);
        ASSERT_EQ(window->m_style->m_skinCombo->currentText(), skin);
        for (const char *page : pages) {
            auto *button =
                window->findChild<QPushButton *>(QStringLiteral("btn") + QString::fromUtf8(page));
            ASSERT_TRUE(button) << page;
            button->click();
            QApplication::processEvents();
            QWidget *shown = window->m_mainPages->currentWidget();
            const QImage image = window->grab().toImage();
            const std::vector<TTextSpot> spots = textSpots(window.get(), shown);
            EXPECT_GE(spots.size(), 3u) << page;
            for (const TTextSpot &spot : spots) {
                QColor text, back;
                const double ratio = spotContrast(image, spot.rect, &text, &back);
                ++measured;
                EXPECT_GE(ratio, kMinContrast)
                    << skin.toStdString() << " / " << page << ": " << spot.what.toStdString()
                    << " text " << text.name().toStdString() << " on " << back.name().toStdString();
            }
        }
    }
    EXPECT_GT(measured, kSkinCount * 20);
}

// A 1024x600 screen less a desktop panel, and the frame the window manager puts around the window.
constexpr QSize kSmallScreen(1024, 600);
constexpr int kPanel = 32;
constexpr QSize kFrame(10, 30);

TEST_F(MainWindowPages, NoPageMakesTheWindowLargerThanASmallScreen) {
    const QSize room = kSmallScreen - QSize(0, kPanel) - kFrame;
    // The summary with real values, and more digits than this machine gives.
    auto *hora = window->findChild<QLabel *>(QStringLiteral("lblHora"));
    ASSERT_TRUE(hora);
    ASSERT_TRUE(norva::test::waitFor([&] { return hora->text() != u"Aguarde..."; }));
    for (const char *name : {"lblWinResMemTotalStr", "lblWinResMarkMemTotal", "lblWinMemFisica",
                             "lbl1WinMemDisponivel", "lblTotMeuUsada"})
        window->findChild<QLabel *>(QString::fromLatin1(name))
            ->setText(QStringLiteral("1.023,99 GB (100,00%)"));

    QWidget *buttons = window->m_mainPane->widget(0);
    int pages = 0;
    auto check = [&](const QString &what) {
        QApplication::processEvents();
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(least.width(), room.width()) << what.toStdString();
        EXPECT_LE(least.height(), room.height()) << what.toStdString();
        ++pages;
    };
    for (QPushButton *button : buttons->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(window.get()) || !button->isEnabled())
            continue;
        button->click();
        check(button->text());
    }
    for (int i = 0; i < window->m_mainPane->count(); ++i) {
        window->m_mainPane->setCurrentIndex(i);
        check(window->m_mainPane->itemText(i));
    }
    EXPECT_GE(pages, 13);
}

// At the window's smallest size and in a bold-headed theme: the navigation pane's page headers are
// whole, and the drag killer's help starts below its roll-up strip.
TEST_F(MainWindowPages, NavigationTextsAreWholeAtTheSmallestSize) {
    window->m_style->setNavPaneStyle(QStringLiteral("XPSilver"));
    window->resize(window->minimumSizeHint());
    QApplication::processEvents();
    QFont bold = window->m_mainPane->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int headers = 0;
    for (QAbstractButton *tab : window->m_mainPane->findChildren<QAbstractButton *>(
             QStringLiteral("qt_toolbox_toolboxbutton"))) {
        // How wide the drawn text is: the columns, inside the header's frame, holding a pixel
        // that stands out from the header's colour.
        const QImage image = tab->grab().toImage();
        const QColor back(image.pixel(image.width() / 2, 2));
        int left = image.width(), right = -1;
        for (int x = 4; x < image.width() - 4; ++x)
            for (int y = 4; y < image.height() - 4; ++y)
                if (contrastRatio(QColor(image.pixel(x, y)), back) >= 3.0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GE(right - left + 1, metrics.horizontalAdvance(tab->text()) - 4)
            << tab->text().toStdString() << " in " << tab->width();
        ++headers;
    }
    EXPECT_EQ(headers, window->m_mainPane->count());

    window->m_mainPane->setCurrentIndex(4);
    QApplication::processEvents();
    QWidget *page = window->m_mainPane->widget(4);
    auto *hint = page->findChild<QLabel *>(QStringLiteral("lblKillerHint"));
    auto *strip = page->findChild<TRollImage *>();
    ASSERT_TRUE(hint && strip);
    ASSERT_TRUE(hint->isVisible() && strip->isVisible());
    const QRect hintRect(hint->mapTo(page, QPoint()), hint->size());
    const QRect stripRect(strip->mapTo(page, QPoint()), strip->size());
    EXPECT_FALSE(hintRect.intersects(stripRect));
}

} // namespace
