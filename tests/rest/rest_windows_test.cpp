/*
 * These tests exercise the rest windows on two screens: the Matrix rain form, TScreenRest placing
 * one rest per configured monitor, the monitor identification windows, the settings page and the
 * slide show. Timers are stopped and stepped by hand through tick or tmrLoadPicTimer, so results
 * do not depend on wall-clock time. waitFor polls for asynchronous work such as decoding a picture
 * or deleting a window later. restFolder writes a settings document through TConfigFormMan, and
 * TScreenRest or the page then reads that folder.
 */
#include "rest/config_form.h"
#include "rest/ui/activation_window.h"
#include "rest/ui/descanso_tela.h"
#include "rest/ui/matrix_window.h"
#include "rest/ui/monitor_id.h"
#include "rest/ui/picture_rest.h"
#include "rest/ui/screen_rest.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

using norva::test::waitFor;

// Counts only shown windows, that is, what the user would see on screen.
template <class T> QList<T *> visibleTopLevels() {
    QList<T *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            found << t;
    return found;
}

// Also counts hidden top-level windows. This shows whether a closed window was actually deleted or
// only hidden.
template <class T> int liveTopLevels() {
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<T *>(w))
            ++n;
    return n;
}

// Later tests rely on this layout: index 0 is the 1920x1080 screen at the origin and index 1 is
// the 1280x1024 screen to its right.
TEST(RestScreens, TwoOffscreenScreens) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0]->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(screens[1]->geometry(), QRect(1920, 0, 1280, 1024));
}

// The rain's frame: not blank and every lit pixel green-dominant.
void expectGreenRain(const QImage &frame) {
    int lit = 0;
    for (int y = 0; y < frame.height(); ++y) {
        // Reads each scan line as QRgb values, so the frame must use 4 bytes per pixel.
        const QRgb *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = line[x];
            // Black pixels (alpha ignored) are background and are skipped.
            if ((p & 0xffffff) == 0)
                continue;
            ++lit;
            // An ASSERT here returns from this helper only, at the first non-green pixel. The
            // caller's test still continues.
            ASSERT_GE(qGreen(p), qRed(p)) << x << "," << y;
            ASSERT_GE(qGreen(p), qBlue(p)) << x << "," << y;
        }
    }
    // Requiring more than 100 lit pixels rules out a frame that is nearly blank.
    EXPECT_GT(lit, 100);
}

TEST(MatrixRain, ColumnsOfAMonitor) {
    TfrmMatrix form;
    // Columns are 10 px apart and the last starts 20 px before the edge. A width of 1920 gives 0,
    // 10, …, 1900, which is 191 columns. Screen 1's 1280 gives 0 to 1260, which is 127.
    form.setCLSWidth(1920);
    ASSERT_EQ(form.totalCls(), 191);
    EXPECT_EQ(form.cls().front(), 0);
    EXPECT_EQ(form.cls().back(), 1900);
    form.setCLS(1); // the second screen, 1280 wide
    EXPECT_EQ(form.totalCls(), 127);
    form.setMatrixCaixaAlta(false);
    // With capitals off, the character set is the lower-case letters followed by the digits.
    form.setC();
    EXPECT_EQ(form.c(), "abcdefghijklmnopqrstuvwxyz0123456789");
}

TEST(MatrixRain, FallsGreenPausesAndClears) {
    TfrmMatrix form;
    form.resize(640, 480);
    form.setCLSWidth(640);
    form.show();
    form.startRain();
    // startRain starts the column timer, so it is stopped here so that each tick is an explicit
    // step.
    form.timerCreateThread.stop(); // the test steps it
    for (int i = 0; i < 60; ++i)
        form.tick();
    expectGreenRain(form.frame());
    const QImage before = form.frame().copy();
    form.tick();
    EXPECT_NE(form.frame(), before);
    // However many ticks run, the number of falling columns stays within kMaxColumns.
    EXPECT_LE(form.quantThreads(), TfrmMatrix::kMaxColumns);

    // Paused: no column starts, the running ones finish.
    form.pauseToggle();
    // While paused, the action's text offers resuming.
    EXPECT_EQ(form.pausarAction->text(), "&Rodar");
    const int running = form.quantThreads();
    ASSERT_GT(running, 0);
    form.tick();
    EXPECT_LE(form.quantThreads(), running);
    // Up to 200 ticks are allowed for the running columns to reach the bottom. After that, a tick
    // must leave the frame unchanged.
    for (int i = 0; i < 200 && form.quantThreads() > 0; ++i)
        form.tick();
    EXPECT_EQ(form.quantThreads(), 0);
    const QImage paused = form.frame().copy();
    form.tick();
    EXPECT_EQ(form.frame(), paused);
    // Resumed: columns start again (a short one may end within its first step).
    form.pauseToggle();
    // Resuming restarts the column timer, so it is stopped again to keep stepping by hand.
    form.timerCreateThread.stop();
    for (int i = 0; i < 10; ++i)
        form.tick();
    EXPECT_NE(form.frame(), paused);

    // "Topo" clears the picture and starts again from the top.
    form.restartFromTop();
    // restartFromTop also starts the timer again, hence the stop before checking for zero columns
    // and an all-black frame.
    form.timerCreateThread.stop();
    EXPECT_EQ(form.quantThreads(), 0);
    QImage black(form.frame().size(), form.frame().format());
    black.fill(Qt::black);
    EXPECT_EQ(form.frame(), black);
    // "Limpar e Reiniciar do ponto onde parou" clears too; the columns go on.
    for (int i = 0; i < 5; ++i)
        form.tick();
    const int going = form.quantThreads();
    // Unlike restartFromTop, this clears the picture but keeps the same number of running columns.
    form.clearKeepGoing();
    EXPECT_EQ(form.frame(), black);
    EXPECT_EQ(form.quantThreads(), going);
}

TEST(MatrixRain, MessageStripWithAndWithoutPhrases) {
    TfrmMatrix form;
    EXPECT_EQ(form.lblMess->text(), "Inicializando...");
    // A phrases file that does not exist still leaves a two-line message, whose first line is the
    // 8-character time.
    form.loadPhrases(norva::test::testHome() + "/no-such/Frases.txt");
    form.showMessage();
    const QStringList lines = form.lblMess->text().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 8); // HH:mm:ss
    const QString file = norva::test::newTestDir("frases") + "/Frases.txt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Siga o coelho branco\nNão há colher\n");
    f.close();
    form.loadPhrases(file);
    ASSERT_EQ(form.phrases().size(), 2);
    form.showMessage();
    // The second line of the message must be one of the loaded phrases.
    EXPECT_TRUE(form.phrases().contains(form.lblMess->text().section('\n', 1)));
}

// A settings folder whose document holds the given configurations.
QString restFolder(const std::function<void(TConfigFormMan &)> &fill) {
    // Each call gets a new folder. iniWrite must succeed, or TScreenRest would read nothing.
    const QString dir = norva::test::newTestDir("rest-settings");
    TConfigFormMan man(dir);
    fill(man);
    EXPECT_TRUE(man.iniWrite());
    return dir;
}

TConfigInfo matrixInfo(const QString &activation = "00:00:03") {
    TConfigInfo info;
    info.tempoAtivacao = activation;
    // Clearing and message times of 00:00:00 keep those timers off, which the checks below expect.
    info.tempoLimpezaTela = "00:00:00";
    info.tempoVerificarMess = "00:00:00";
    info.fontName = "Matrix_vs_Miltown";
    return info;
}

TEST(RestWindows, OneRestPerConfiguredScreen) {
    const QString pics = norva::test::newTestDir("pics");
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(pics + "/a.png"));
    const QString dir = restFolder([&](TConfigFormMan &man) {
        man.setAtivo(true);
        // Monitor numbers here are one-based: 1 and 2 land on screens 0 and 1, as checked below.
        man.configAdd(1, "Matrix", matrixInfo(), true);
        TConfigInfo pic = matrixInfo();
        pic.folderPic = pics;
        pic.tempoMudaPic = "00:00:01";
        man.configAdd(2, "Slide show", pic, true);
    });
    TScreenRest rest(dir);
    TConfigFormMan &man = rest.man();
    ASSERT_EQ(man.count(), 2);
    auto *matrix = dynamic_cast<TMatrixForm *>(man.config(0)->rest());
    auto *slides = dynamic_cast<TDescansoPicObj *>(man.config(1)->rest());
    ASSERT_TRUE(matrix && slides);
    // Turns off the progress display so only the picture is drawn.
    slides->form()->showProgress = false;

    // The trigger: nothing before 3 s of idle time, both at 3 s, both closed on input.
    const QList<bool> none{false, false};
    // tick takes the idle seconds, which screens are covered by a full-screen window and whether a
    // video is playing. It returns the steps it took.
    EXPECT_TRUE(rest.tick(2, none, false).empty());
    EXPECT_EQ(rest.tick(3, none, false).size(), 2u);
    EXPECT_EQ(matrix->status(), kStatusShowing);
    EXPECT_EQ(slides->status(), kStatusShowing);
    const QList<QScreen *> screens = QGuiApplication::screens();
    EXPECT_EQ(matrix->form()->screen(), screens[0]);
    EXPECT_EQ(matrix->form()->geometry(), screens[0]->geometry());
    EXPECT_EQ(slides->form()->screen(), screens[1]);
    EXPECT_EQ(slides->form()->geometry(), screens[1]->geometry());
    EXPECT_EQ(matrix->form()->windowTitle(), "Matrix Theme");
    // Clearing and message times of 00:00:00 leave their timers off; the rain runs.
    EXPECT_FALSE(matrix->form()->tmrRestart.isActive());
    EXPECT_FALSE(matrix->form()->tmrMess.isActive());
    EXPECT_TRUE(matrix->form()->timerCreateThread.isActive());
    EXPECT_EQ(matrix->form()->timerCreateThread.interval(), 40);
    EXPECT_TRUE(slides->form()->tmrLoadPic.isActive());
    EXPECT_TRUE(matrix->form()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(waitFor([&] { return slides->form()->shownPath().endsWith("a.png"); }));
    EXPECT_EQ(visibleTopLevels<TfrmMatrix>().size(), 1);

    // At 4 s in the same idle period nothing starts again. A reading of 0 is input and closes both
    // rests.
    EXPECT_TRUE(rest.tick(4, none, false).empty()); // once per idle period
    EXPECT_EQ(rest.tick(0, none, false).size(), 2u);
    EXPECT_EQ(matrix->status(), kStatusClosed);
    EXPECT_FALSE(matrix->form()->isVisible());
    EXPECT_FALSE(slides->form()->isVisible());

    // A full-screen window of another program over screen 2 holds its rest back.
    rest.tick(1, none, false);
    EXPECT_EQ(rest.tick(5, {false, true}, false).size(), 1u);
    EXPECT_EQ(matrix->status(), kStatusShowing);
    EXPECT_EQ(slides->status(), kStatusClosed);
    // A key inside an automatic rest ends it at once.
    QTest::keyClick(matrix->form(), Qt::Key_A);
    EXPECT_EQ(matrix->status(), kStatusClosed);
}

TEST(RestWindows, ScreensAreAskedOnlyWhenARestWouldStart) {
    const QString dir = restFolder([](TConfigFormMan &man) {
        man.setAtivo(true);
        man.configAdd(1, "Matrix", matrixInfo(), true);
    });
    TScreenRest rest(dir);
    int asked = 0;
    // Counts how often the screens are asked about. It reports screen 0 as covered, so the one
    // rest there is always held back.
    const std::function<QList<bool>()> covered = [&] {
        ++asked;
        return QList<bool>{true, false};
    };
    EXPECT_TRUE(rest.tick(0, covered, false).empty());
    EXPECT_TRUE(rest.tick(2, covered, false).empty());
    EXPECT_EQ(asked, 0);
    // Due now, but the first screen is covered: asked, held back, asked again next tick.
    EXPECT_TRUE(rest.tick(3, covered, false).empty());
    EXPECT_TRUE(rest.tick(4, covered, false).empty());
    // At 2 s the rest is not yet due, so nothing is asked. At 3 s and 4 s it is due but held back,
    // so each of those readings asks once.
    EXPECT_EQ(asked, 2);
    // Our player's video holds it back without asking.
    EXPECT_TRUE(rest.tick(5, std::function<QList<bool>()>(), true).empty());
}

TEST(RestWindows, AbsentMonitorUsesAFreePrimary) {
    const QString dir = restFolder([](TConfigFormMan &man) {
        man.setAtivo(true);
        man.configAdd(3, "Matrix", matrixInfo(), true);
    });
    TScreenRest rest(dir);
    // Monitor 3 does not exist with two screens. Its zero-based index 2 goes to the primary screen
    // because no rest uses it.
    EXPECT_EQ(rest.screenFor(2), QGuiApplication::primaryScreen());
    const QString both = restFolder([](TConfigFormMan &man) {
        man.configAdd(1, "Matrix", matrixInfo(), true);
        man.configAdd(3, "Matrix", matrixInfo(), true);
    });
    TScreenRest rest2(both);
    rest2.man();
    // With monitors 1 and 3 configured, monitor 1 already holds the primary screen, so index 2
    // gets no screen.
    EXPECT_EQ(rest2.screenFor(2), nullptr);
}

TEST(MonitorIdentification, NumbersCentredAndGet) {
    TMonitorMan man;
    identifyMonitors(man);
    ASSERT_EQ(man.count(), 2);
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < 2; ++i) {
        TfrmMonitorID *form = man.monitor(i)->form();
        ASSERT_TRUE(form);
        // Each screen gets a window labelled with its one-based number, sized 268x196 and centred
        // within 4 px of its available area. Its primary box is checked only on the primary
        // screen.
        EXPECT_EQ(form->lblMonitorID->text(), QString::number(i + 1));
        EXPECT_EQ(form->size(), QSize(268, 196));
        EXPECT_EQ(form->lblMonitorID->font().pixelSize(), 64);
        const QPoint centre = form->frameGeometry().center();
        const QPoint screenCentre = screens[i]->availableGeometry().center();
        EXPECT_LE((centre - screenCentre).manhattanLength(), 4) << i;
        EXPECT_EQ(form->primarioCheck->isChecked(), screens[i] == QGuiApplication::primaryScreen());
    }
    TfrmMonitorID *first = man.monitor(0)->form();
    // Moving the first window to x 2200 puts it on the second screen. Get then relabels it 2 and
    // stores the zero-based id 1.
    first->move(2200, 300);
    first->btnGet->click();
    EXPECT_EQ(first->lblMonitorID->text(), "2");
    EXPECT_EQ(first->monitorId(), 1);

    // A second identification frees the first windows.
    identifyMonitors(man);
    // Identifying again deletes the earlier windows, leaving only the two new ones.
    EXPECT_EQ(liveTopLevels<TfrmMonitorID>(), 2);
    // Closing one frees it.
    man.monitor(0)->form()->close();
    // Closing a window deletes it later, hence the wait before the count drops.
    EXPECT_TRUE(waitFor([] { return liveTopLevels<TfrmMonitorID>() == 1; }));
    man.clear();
    EXPECT_TRUE(waitFor([] { return liveTopLevels<TfrmMonitorID>() == 0; }));
}

TEST(RestPage, SavingTwiceLeavesOneActivationWindow) {
    const QString dir = norva::test::newTestDir("rest-page");
    TScreenRest rest(dir);
    TfrmDescansoTela page(rest);
    page.inicializar(dir);
    EXPECT_EQ(page.panelText(0), "Nenhum");
    EXPECT_EQ(page.panelText(2), "Aguardando...");
    EXPECT_EQ(page.saveButton->text(), "Selecione um monitor");
    page.cbbMonitorP->setCurrentIndex(1);
    // Choosing index 1 selects monitor 2, and the save button and status panel follow it.
    EXPECT_EQ(page.saveButton->text(), "Salvar config para: 2");
    EXPECT_EQ(page.panelText(0), "Monitor 2");
    EXPECT_EQ(page.panelText(2), "Criar...");
    EXPECT_TRUE(page.ativarAuto->isChecked());
    EXPECT_EQ(page.cbbDescanco->currentText(), "Nenhum");
    page.pgcDescConfig->setCurrentIndex(0);
    // Switching to the second tab selects Matrix as the rest type.
    page.pgcDescConfig->setCurrentIndex(1);
    EXPECT_EQ(page.cbbDescanco->currentText(), "Matrix");
    page.ativarManual->setChecked(true);
    page.tempoAtivacao->setTime(QTime(0, 2, 0));
    page.save();
    // The status panel shows the rest type followed by the one-based monitor number.
    EXPECT_EQ(page.panelText(2), "Salvo - Matrix2");
    page.save();
    // Saving a second time must replace the activation window rather than add a second one.
    const QList<TfrmAtivarDescanso *> shown = visibleTopLevels<TfrmAtivarDescanso>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(liveTopLevels<TfrmAtivarDescanso>(), 1);
    TfrmAtivarDescanso *button = shown.front();
    EXPECT_EQ(button->windowTitle(), "Ativar descanso");
    EXPECT_EQ(button->btnAtivarDescanso->text(), "Matrix");
    EXPECT_EQ(button->size(), QSize(213, 41));
    EXPECT_EQ(button->screen(), QGuiApplication::screens()[1]);
    // Top centre of its monitor.
    const QRect avail = QGuiApplication::screens()[1]->availableGeometry();
    EXPECT_LE(std::abs(button->frameGeometry().center().x() - avail.center().x()), 2);
    // The window sits at the top centre of its monitor's available area, within 2 px horizontally.
    EXPECT_EQ(button->frameGeometry().top(), avail.top());
    // Its button shows the rest, "Ativo" or not.
    ASSERT_EQ(rest.man().count(), 1);
    // The button shows the rest even though automatic start is off for this configuration.
    button->btnAtivarDescanso->click();
    EXPECT_EQ(rest.man().config(0)->rest()->status(), kStatusShowing);
    EXPECT_EQ(rest.idleLimit(), 125);

    // Selecting the monitor again shows what was saved.
    page.cbbMonitorP->setCurrentIndex(0);
    page.cbbMonitorP->setCurrentIndex(1);
    EXPECT_EQ(page.panelText(2), "Visualizando...");
    EXPECT_TRUE(page.ativarManual->isChecked());
    EXPECT_EQ(page.tempoAtivacao->time(), QTime(0, 2, 0));

    page.closeRests();
    EXPECT_TRUE(visibleTopLevels<TfrmAtivarDescanso>().isEmpty());
    EXPECT_TRUE(visibleTopLevels<TfrmMatrix>().isEmpty());
}

TEST(RestPage, MissingFolderBlocksSaving) {
    const QString dir = norva::test::newTestDir("rest-page");
    TScreenRest rest(dir);
    TfrmDescansoTela page(rest);
    page.cbbMonitorP->setCurrentIndex(0);
    page.pgcDescConfig->setCurrentIndex(2);
    page.folderEdit->setText(dir + "/nao-existe");
    // A folder that does not exist marks the configuration invalid, and saving then adds nothing.
    EXPECT_EQ(page.panelText(2), "Configuração inválida");
    page.save();
    EXPECT_EQ(rest.man().count(), 0);
    // The hook of "Pasta de imagens" fills the folder; nothing chosen empties it.
    page.chooseFolderHook = [&](QWidget *) { return std::optional<QString>(dir); };
    page.folderLink->click();
    EXPECT_EQ(page.folderEdit->text(), dir);
    page.chooseFolderHook = [](QWidget *) { return std::optional<QString>(); };
    page.folderLink->click();
    EXPECT_TRUE(page.folderEdit->text().isEmpty());
}

// Pictures for the slide show: valid PNGs (one in a sub-folder) and files that are not pictures
// or cannot be read.
QString pictureFolder() {
    // Three readable PNGs, one of them in a sub-folder. broken.jpg has a listed extension but
    // cannot be decoded. The .webp and .jpe files are not listed at all, so the list has 4
    // entries.
    const QString dir = norva::test::newTestDir("slides");
    QDir(dir).mkdir("sub");
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const char *names[] = {"/1.png", "/2.png", "/sub/3.png"};
    for (int i = 0; i < 3; ++i) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colours[i]);
        EXPECT_TRUE(image.save(dir + names[i]));
    }
    for (const char *name : {"/broken.jpg", "/x.webp", "/x.jpe"}) {
        QFile file(dir + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    return dir;
}

TEST(SlideShow, ShowsEachPictureInOrderSkippingTheBroken) {
    const QString dir = pictureFolder();
    TfrmDescansoPic form;
    form.showProgress = false;
    form.resize(400, 300);
    form.show();
    QStringList shown;
    QObject::connect(&form, &TfrmDescansoPic::pictureShown,
                     [&](const QString &path) { shown << QFileInfo(path).fileName(); });
    form.inicializar(dir);
    ASSERT_EQ(form.list().size(), 4); // three PNGs and the broken JPEG
    // The first picture comes in when decoded, then each tick swaps in the one decoded ahead;
    // the broken one shows nothing new.
    ASSERT_TRUE(waitFor([&] { return form.nextReady(); }));
    QStringList sequence;
    if (!form.shownPath().isEmpty())
        sequence << form.shownPath();
    for (int tick = 0; tick < 8; ++tick) {
        ASSERT_TRUE(waitFor([&] { return form.nextReady(); }));
        form.tmrLoadPicTimer();
        if (!form.shownPath().isEmpty() &&
            (sequence.isEmpty() || form.shownPath() != sequence.back()))
            sequence << form.shownPath();
    }
    QStringList expected;
    for (int i = 0; i < 8; ++i) {
        // Walks the list twice over, dropping broken.jpg and back-to-back repeats. Only the first
        // 5 are compared, because a skipped broken picture can shift later ticks.
        const QString path = form.list().at(i % 4);
        if (!path.endsWith("broken.jpg") && (expected.isEmpty() || expected.back() != path))
            expected << path;
    }
    EXPECT_EQ(sequence.mid(0, 5), expected.mid(0, 5));
    EXPECT_TRUE(waitFor([&] {
        return !shown.isEmpty() && shown.back() == QFileInfo(form.shownPath()).fileName();
    }));
    EXPECT_FALSE(shown.contains("broken.jpg"));
    // A 40x30 picture in a 400x300 window keeps its own size.
    EXPECT_EQ(form.picture().size(), QSize(40, 30)); // never enlarged
}

TEST(SlideShow, RandomOrderAndShorterReload) {
    const QString dir = pictureFolder();
    TfrmDescansoPic form;
    form.showProgress = false;
    form.setRandom(true);
    form.inicializar(dir);
    ASSERT_EQ(form.list().size(), 4);
    for (int tick = 0; tick < 6; ++tick) {
        ASSERT_TRUE(waitFor([&] { return form.nextReady(); }));
        form.tmrLoadPicTimer();
    }
    EXPECT_TRUE(form.list().contains(form.shownPath()));
    // Random draws leave the folder position at 0.
    EXPECT_EQ(form.order().index(), 0); // random order leaves the folder position

    // Folder order, then a reload that finds fewer pictures.
    form.setRandom(false);
    // Moves to index 3, past the end of the one-picture list that the reload will find.
    form.order().next();
    form.order().next();
    form.order().next();
    QFile::remove(dir + "/1.png");
    QFile::remove(dir + "/2.png");
    QFile::remove(dir + "/broken.jpg");
    // Makes inicializar search the folder again instead of reusing the old list. The index then
    // wraps to the only picture left, 3.png.
    form.setLoadAlways(true);
    form.inicializar(dir);
    ASSERT_EQ(form.list().size(), 1);
    EXPECT_TRUE(waitFor([&] { return form.shownPath().endsWith("3.png"); }));
}

} // namespace
