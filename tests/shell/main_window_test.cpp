/*
 * Tests of the main window, each built over a fresh set of folders under a new test directory.
 * start() fills TfrmPrincNew::TOptions, lets an optional configure hook change the window before
 * inicializar() runs, and records the exit code through the terminate callback, so no test ends
 * the process. Tests then click its buttons, emit its timers' timeout signals directly, and check
 * the journal of shutdown steps and the files left in the settings folder (Crash.ini,
 * AppPrinc.iniEx, Despejo.txt, Log.log). exitAndWait() requests the orderly exit and polls until
 * shutdownDone(). TearDown deletes any alert notifications still open, so their messages cannot
 * leak into the next test.
 */
#include "shell/main_window.h"

#include "appearance/ui/style_window.h"
#include "core/app_folders.h"
#include "core/ini_file.h"
#include "core/log.h"
#include "core/settings_document.h"
#include "launcher/ui/folder_browser.h"
#include "launcher/ui/link_window.h"
#include "media/player_core.h"
#include "media/ui/player_ui.h"
#include "notes/ui/notes_area.h"
#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/kill_man.h"
#include "process/mem_proc_man.h"
#include "process/mem_process.h"
#include "process/ui/cancel_pages.h"
#include "process/ui/group_manager_window.h"
#include "process/ui/mem_monitor.h"
#include "process/ui/pid_resume_window.h"
#include "process/ui/services_page.h"
#include "process/ui/work_group_window.h"
#include "process/ui/work_groups.h"
#include "renamer/tree_fixture.h"
#include "renamer/ui/file_rename_window.h"
#include "shell/alert_window.h"
#include "shell/control_panel.h"
#include "shell/crash_report_window.h"
#include "shell/heart_widget.h"
#include "shell/system_info_page.h"
#include "support/read_only_folder.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/wait.h"
#include "widgets/alert_notification.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

using norva::test::newTestDir;
using norva::test::readFile;
using norva::test::testDataDir;
using norva::test::writeFile;

namespace {

// Sets an environment variable for one test and puts the old value back.
struct TScopedEnv {
    // The old value and whether the variable existed are read before it is overwritten, so the
    // destructor can tell a variable that was unset from one that was set to an empty value.
    TScopedEnv(const char *nameArg, const QByteArray &value)
        : name(nameArg), had(qEnvironmentVariableIsSet(nameArg)), old(qgetenv(nameArg)) {
        qputenv(nameArg, value);
    }
    // Without the unset branch, a variable that did not exist before the test would stay behind as
    // an empty string and change the tests that run after it.
    ~TScopedEnv() {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
    // Only the caller's pointer is kept, not a copy, so the name passed in must outlive this
    // object; the string literals used here do.
    const char *name;
    bool had;
    QByteArray old;
};

// A main window over a fresh set of folders; its exit code is recorded instead of quitting.
class MainWindowTest : public ::testing::Test {
protected:
    // Loop tests call this again for each case, because a case may replace roots.documents and
    // later cases need a fresh root and a settings path derived from the new documents root.
    void SetUp() override {
        const QString root = newTestDir(QStringLiteral("main"));
        roots.documents = root + QStringLiteral("/Documents");
        roots.music = root + QStringLiteral("/Music");
        roots.userData = root + QStringLiteral("/.local/share");
        roots.executable = root + QStringLiteral("/bin/norva-tools");
        // Only the program's folder is made here; the first-run test checks that the window
        // creates all the others itself.
        QDir().mkpath(root + QStringLiteral("/bin"));
        // Ends in a slash, matching folders().SettingsFolder exactly (checked in the first-run
        // test), so file names are appended to it with no separator.
        settings = roots.documents + QStringLiteral("/Norva/Apps/Norva Tools/");
    }

    // configure runs after construction but before inicializar(), so any hooks and timer intervals
    // it sets are already in place for the start-up. The window is returned even when the start-up
    // fails, so refusal tests can still inspect it.
    std::unique_ptr<TfrmPrincNew> start(bool splash = false) {
        TfrmPrincNew::TOptions options;
        options.roots = roots;
        options.version = QStringLiteral("1.2.3.4");
        options.showSplash = splash;
        // The exit code lands in exitCode instead of ending the process; the optional stays empty
        // until the window asks to terminate, so "no exit" and "exit with 0" can be told apart.
        options.terminate = [this](int code) { exitCode = code; };
        options.database = database;
        auto window = std::make_unique<TfrmPrincNew>(options);
        if (configure)
            configure(*window);
        // Result kept in started, because a refused start still returns a window and tests check
        // both.
        started = window->inicializar();
        return window;
    }

    // The exit starts once the caller's handler has returned; true when the shutdown has run.
    std::unique_ptr<TfrmPrincNew> startHiddenInTheHeart();

    // Returns false when the shutdown does not finish within waitFor's default time, so callers
    // wrap it in ASSERT_TRUE.
    static bool exitAndWait(TfrmPrincNew &window) {
        window.requestOrderlyExit();
        return norva::test::waitFor([&] { return window.shutdownDone(); });
    }

    // The messages of the alert notifications on screen.
    QStringList shownAlerts() const {
        // Notifications are separate top-level windows, not children of the main window, so every
        // top-level widget is scanned; hidden ones are skipped.
        QStringList texts;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *n = qobject_cast<TAlertNotification *>(w); n && n->isVisible())
                texts << n->message();
        }
        return texts;
    }

    // Deleting, rather than hiding, keeps an alert left over from one case from matching the next
    // case's shownAlerts().
    void closeAlerts() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("TAlertNotification"))
                delete w;
    }

    // Runs after each test body, so alerts raised by one test never reach the next test.
    void TearDown() override { closeAlerts(); }

    TFolderRoots roots;
    QString settings;
    std::optional<int> exitCode;
    bool started = false;
    // Empty by default; start() calls it only when a test has set it.
    std::function<void(TfrmPrincNew &)> configure;
    // The local database the entry would hand over; none when null.
    TdmNVTools *database = nullptr;
};

// The splash is on, as at a real first start; the folders are all missing at this point.
TEST_F(MainWindowTest, FirstRunCreatesTheFoldersAndMarksTheRun) {
    auto w = start(true);
    ASSERT_TRUE(started);
    const TAppFolders &f = w->folders();
    // The failing folder's path is printed, so a missing one is named in the output.
    for (const QString &folder : {f.SettingsFolder, f.DataFolder, f.MusicFolder, f.PlaylistsFolder,
                                  f.DataManagerFolder, f.DataManagerAppFolder, f.AppDataFolder})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    EXPECT_EQ(f.SettingsFolder, settings);
    // The data-manager app folder ends with the fixed two-level suffix given here.
    EXPECT_TRUE(f.DataManagerAppFolder.endsWith(QStringLiteral("Rovu Radidid/norva-tools")));

    // On a first run both keys read "1": First marks the first run and Crashed stays "1" while the
    // program runs; only the orderly exit writes "0" (see the exit test).
    TIniFile crash(settings + QStringLiteral("Crash.ini"));
    EXPECT_EQ(crash.readString("Crash", "First", ""), QStringLiteral("1"));
    EXPECT_EQ(crash.readString("Crash", "Crashed", ""), QStringLiteral("1"));
    // Crashed is "1" yet no report shows, because First is also "1" at this point.
    EXPECT_FALSE(w->m_crashReport);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Norva Tools"));
    EXPECT_FALSE(w->m_sentinelInit);
    EXPECT_FALSE(exitCode.has_value());
}

// Settings that cannot be saved are said once, at start-up, instead of failing save after save.
TEST_F(MainWindowTest, AnUnwritableSettingsFolderIsSaidOnceAtStartUp) {
    // Shared ending of the single message the start-up shows when settings cannot be saved.
    const QString tail = QStringLiteral(". As configurações não serão salvas.");
    struct Case {
        const char *name;
        // Prepares the roots and lists the folders the message names (none: no message).
        std::function<bool(QStringList &)> make;
    };
    // cleanPath drops the trailing slash of settings, so the listed names match the folder text
    // inside the message.
    const auto clean = [](const QString &path) { return QDir::cleanPath(path); };
    // Four cases: a writable tree (no message); a file where Documents should be and a path under
    // /proc, where neither the settings folder nor the data folder can be made (both named,
    // settings first); and a read-only settings folder, where only that folder is named.
    const std::vector<Case> cases = {
        {"writable", [](QStringList &) { return true; }},
        {"Documents is a file",
         [&](QStringList &named) {
             named << clean(settings) << clean(roots.documents + "/Norva/Norva Tools");
             // A regular file at the documents path makes every folder beneath it impossible to
             // create.
             return writeFile(roots.documents, "not a folder");
         }},
        {"Documents where nothing can be made",
         [&](QStringList &named) {
             // procfs does not allow new folders, so nothing can be made beneath this path.
             roots.documents = QStringLiteral("/proc/self/Documents");
             // Recomputed because SetUp derived settings from the documents root this case just
             // replaced.
             settings = roots.documents + QStringLiteral("/Norva/Apps/Norva Tools/");
             named << clean(settings) << clean(roots.documents + "/Norva/Norva Tools");
             return true;
         }},
        {"read-only settings folder",
         [&](QStringList &named) {
             named << clean(settings);
             return QDir().mkpath(settings);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh roots per case, because the /proc case replaces roots.documents for good.
        SetUp();
        QStringList named;
        ASSERT_TRUE(c.make(named));
        std::unique_ptr<norva::test::ReadOnlyFolder> readOnly;
        // The case is found by its name, because Case carries no flag for it.
        if (QByteArray(c.name) == "read-only settings folder") {
            readOnly = std::make_unique<norva::test::ReadOnlyFolder>(settings);
            // The folder could not be made read-only here, so this case is skipped instead of
            // failing.
            if (!readOnly->made())
                continue; // neither a mount nor a mode can make it refuse writes here
        }
        auto w = start();
        ASSERT_TRUE(started);
        // One pass of the event loop lets the start-up's posted alerts appear before they are
        // collected.
        QCoreApplication::processEvents();
        // Only alerts with this prefix are counted, so other start-up alerts cannot change the
        // result.
        QStringList said;
        for (const QString &text : shownAlerts())
            if (text.startsWith(QStringLiteral("Não é possível gravar em ")))
                said << text;
        if (named.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        } else {
            // Exactly one message naming all folders, joined by ", ": with two folders this reads
            // as the prefix, then "A, B", then tail, never as two alerts.
            EXPECT_EQ(said, QStringList{QStringLiteral("Não é possível gravar em ") +
                                        named.join(QStringLiteral(", ")) + tail});
        }
        // The window is freed and its alerts closed before the next case's SetUp, so the next
        // start sees no leftovers.
        w.reset();
        closeAlerts();
    }
}

TEST_F(MainWindowTest, TheRenamerIsMadeOnceOnTopAndFreedAtExit) {
    auto w = start();
    // The renamer is not made at start-up; the first click of its button makes it.
    EXPECT_FALSE(w->m_renamer);
    ASSERT_TRUE(w->m_renomeadorButton->isEnabled());
    w->m_renomeadorButton->click();
    ASSERT_TRUE(w->m_renamer);
    TfrmFileRenameA *first = w->m_renamer;
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    // Closing only hides the renamer: the second click shows the same object again rather than
    // making a new one.
    first->close();
    w->m_renomeadorButton->click();
    EXPECT_EQ(w->m_renamer.data(), first);
    EXPECT_TRUE(first->isVisible());

    // The close button starts the same orderly exit as requestOrderlyExit().
    w->m_fecharButton->click();
    ASSERT_TRUE(norva::test::waitFor([&] { return w->shutdownDone(); }));
    // The guarded pointer reads null once the shutdown has freed the renamer.
    EXPECT_FALSE(w->m_renamer);
    const QStringList journal = w->journal();
    // indexOf gives -1 for a missing line, so the next check keeps the later comparisons from
    // passing on two missing lines.
    const qsizetype freed = journal.indexOf(QStringLiteral("Alert FileRenameA OK"));
    EXPECT_GE(freed, 0);
    // The screen rest's windows follow the renamer's.
    EXPECT_EQ(freed + 1, journal.indexOf(QStringLiteral("Alert DescansoTela OK")));
    EXPECT_LT(freed, journal.indexOf(QStringLiteral("FechaForms OK")));
    // The bar player is the last tool window freed.
    EXPECT_EQ(journal.indexOf(QStringLiteral("Alert frmBarPlayA OK")) + 1,
              journal.indexOf(QStringLiteral("FechaForms OK")));
}

TEST_F(MainWindowTest, TheShutdownStopsARunningRenameBatchAndWaitsForIt) {
    auto w = start();
    w->m_renomeadorButton->click();
    ASSERT_TRUE(w->m_renamer);
    const std::string root = norva::test::newTreeDir("renamer-exit");
    // Three files a, b and c in one folder; each wish renames one of them to the same name plus
    // ".novo" in that folder.
    norva::test::makeTree(root, {{"a", "A"}, {"b", "B"}, {"c", "C"}});
    std::vector<TRenameWish> wishes;
    for (const char *name : {"a", "b", "c"}) {
        TRenameWish wish;
        // Each wish's row is its index in the list: 0, 1, 2.
        wish.row = int(wishes.size());
        wish.fromFolder = wish.toFolder = QByteArray::fromStdString(root);
        wish.fromName = name;
        wish.toName = QByteArray(name) + ".novo";
        wishes.push_back(wish);
    }
    // The first step waits until the shutdown has begun, so the stop reaches a running batch.
    // The release comes from the main window's own message loop: it must keep running (waiting
    // in rounds) while the batch ends, not block in the window's destructor.
    std::atomic<bool> release{false};
    // Stays false when step 0 gave up after 5000 ms, which means the release never arrived while
    // the batch was running.
    std::atomic<bool> releasedInTime{false};
    // Called before each step; only step 0 blocks, so the stop requested by the shutdown is seen
    // before steps 1 and 2 start.
    w->m_renamer->run()->setBeforeStep([&](int step) {
        if (step == 0)
            releasedInTime = norva::test::waitFor([&] { return release.load(); }, 5000);
    });
    // Runs on the main thread every 5 ms; it can set release only while the main loop keeps
    // turning during the shutdown, which is what this test checks.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w->journal().contains(QStringLiteral("DoClose ok")))
            release = true;
    });
    poll.start(5);
    const QString journal = norva::test::newTestDir(QStringLiteral("renamer-exit-log")) + "/j";
    // The journal file is the one read back below to count the finished and skipped steps.
    ASSERT_TRUE(w->m_renamer->run()->start(TRenamePlan::build(wishes), journal));
    w->m_fecharButton->click();
    // 20 s, because the batch itself may hold step 0 for up to 5 s before it can stop.
    ASSERT_TRUE(norva::test::waitFor([&] { return w->shutdownDone(); }, 20000));
    EXPECT_FALSE(w->m_renamer);
    TRenameJournal read;
    ASSERT_TRUE(readRenameJournal(journal, read, nullptr));
    const TRenameReport report = reportOf(read);
    EXPECT_TRUE(releasedInTime);
    // Step 0 finishes once it is released; the stop keeps the other two from running, so 1 done
    // and 2 not attempted.
    EXPECT_EQ(report.done, 1);
    EXPECT_EQ(report.notAttempted, 2);
}

TEST_F(MainWindowTest, OrderlyExitJournalsTheStepsAndSavesTheSettings) {
    auto w = start();
    w->m_fecharButton->click();
    ASSERT_TRUE(norva::test::waitFor([&] { return w->shutdownDone(); }));

    // The exact journal of a start with no tool window opened: one line per step, in this order.
    const QStringList expected = {
        "DoClose ok",
        "FechaThread ok",
        "Alert iNetConnection OK",
        "Alert frmLink OK",
        "Alert FavoritesManA OK",
        "Alert FavoritesManExplorer OK",
        "Alert DescansoTela OK",
        "Alert DescansoNew OK",
        "Alert frmBarPlayA OK",
        "FechaForms OK",
        "IniWrite ok",
        "Control free ok",
        "Descanso free OK",
    };
    EXPECT_EQ(w->journal(), expected);
    // Despejo.txt holds the same lines, each ending in CRLF, the last one included.
    EXPECT_EQ(QString::fromUtf8(readFile(settings + QStringLiteral("Despejo.txt"))),
              expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The orderly exit writes Crashed=0, which the next start reads as "no crash".
    EXPECT_EQ(TIniFile(settings + QStringLiteral("Crash.ini")).readString("Crash", "Crashed", ""),
              QStringLiteral("0"));
    // The defaults are saved as the main settings example, byte for byte.
    EXPECT_EQ(readFile(settings + QStringLiteral("AppPrinc.iniEx")),
              readFile(testDataDir() + QStringLiteral("/AppPrinc.iniEx")));
    // The log begins with its section header, and the start-up line comes before the line logged
    // on opening the app.
    const QString log = QString::fromUtf8(readFile(settings + QStringLiteral("Log.log")));
    EXPECT_TRUE(log.startsWith(QStringLiteral("[LogNorva]")));
    EXPECT_TRUE(log.contains(QStringLiteral("-OK=Log do sistema")));
    EXPECT_LT(log.indexOf(QStringLiteral("Inicialização do procedimento")),
              log.indexOf(QStringLiteral("Abrindo app para o usuário...")));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(w->shutdownDone());
}

TEST_F(MainWindowTest, PreviousCrashShowsTheReportAndEmptiesTheLog) {
    // First=0 and Crashed=1 is the state of a run that did not reach the orderly exit.
    ASSERT_TRUE(
        writeFile(settings + QStringLiteral("Crash.ini"), "[Crash]\r\nFirst=0\r\nCrashed=1\r\n"));
    ASSERT_TRUE(writeFile(settings + QStringLiteral("Log.log"), "[LogNorva]\r\nantigo\r\n"));
    ASSERT_TRUE(writeFile(settings + QStringLiteral("Despejo.txt"), "DoClose ok\r\n"));
    auto w = start(true);
    // The report is made and shown during the start itself; no event loop is run before this
    // check.
    ASSERT_TRUE(w->m_crashReport);
    EXPECT_TRUE(w->m_crashReport->isVisible());
    // The previous run's log is emptied, not appended to.
    EXPECT_TRUE(readFile(settings + QStringLiteral("Log.log")).isEmpty());
    TIniFile crash(settings + QStringLiteral("Crash.ini"));
    EXPECT_EQ(crash.readString("Crash", "First", ""), QStringLiteral("0"));
    // Crashed is set back to "1" for the run now in progress.
    EXPECT_EQ(crash.readString("Crash", "Crashed", ""), QStringLiteral("1"));
    // With the report shown, the main window is expected at (20, 20).
    EXPECT_EQ(w->pos(), QPoint(20, 20));
}

TEST_F(MainWindowTest, AfterAnOrderlyExitTheNextStartReportsNoCrash) {
    // The temporary window lives to the end of this full expression, so it is freed only after the
    // exit has been waited for.
    ASSERT_TRUE(exitAndWait(*start()));
    auto second = start();
    // The first run's orderly exit left Crashed=0, so no report; the new start sets Crashed back
    // to "1".
    EXPECT_FALSE(second->m_crashReport);
    EXPECT_EQ(TIniFile(settings + QStringLiteral("Crash.ini")).readString("Crash", "Crashed", ""),
              QStringLiteral("1"));
}

TEST_F(MainWindowTest, StoredIntervalOtherThanTheSpinStartAsksToReactivate) {
    const QString message = QStringLiteral("Por favor reative os serviços manualmente. Obrigado!");
    struct Case {
        int intervalo;
        bool alert;
    };
    // 15 is the spin's starting value, so no alert; 25 and 7 differ from it and each asks for one.
    for (const Case c : {Case{15, false}, Case{25, true}, Case{7, true}}) {
        // A fresh settings folder per case, so each start reads only its own document.
        SetUp();
        const QString text =
            QStringLiteral("<Manager Norva Tools Desc=\"Settings principal\">\r\n"
                           "<Section Nome=\"ProgSet\">\r\n  <Header Nome=\"Settings\">\r\n"
                           "    <Key Nome=\"Intervalo\" Tipo=\"Integer\">\r\n      %1\r\n"
                           "    </key>\r\n  </Header>\r\n</Section>\r\n</Manager>\r\n")
                .arg(c.intervalo);
        // The document is written with a leading CRLF, as the program saves it.
        ASSERT_TRUE(writeFile(settings + QStringLiteral("AppPrinc.iniEx"), "\r\n" + text.toUtf8()));
        auto w = start();
        EXPECT_EQ(w->m_intervaloSpin->value(), c.intervalo);
        // Alerts of the start-up wait for the event loop, so they come after the window.
        EXPECT_TRUE(shownAlerts().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(shownAlerts().contains(message), c.alert) << c.intervalo;
        // "Ativo" is applied after the interval, so the monitor keeps its stored state.
        EXPECT_TRUE(w->m_ativoCheck->isChecked());
        EXPECT_EQ(w->m_matadorTimer.isActive(), true);
        // The kill timer runs every Intervalo × 3000 ms: 15 gives 45000 ms, 25 gives 75000 ms.
        EXPECT_EQ(w->m_matadorTimer.interval(), c.intervalo * 3000);
        // Closed per case, or an alert from case 25 would be counted again in case 7.
        closeAlerts();
    }
}

// Shown, the window paints before the start-up's alerts come up: their windows must not hold back
// its first paint.
TEST_F(MainWindowTest, StartUpAlertsOfAShownWindowComeAfterItsFirstPaint) {
    const QString text =
        QStringLiteral("<Manager Norva Tools Desc=\"Settings principal\">\r\n"
                       "<Section Nome=\"ProgSet\">\r\n  <Header Nome=\"Settings\">\r\n"
                       "    <Key Nome=\"Intervalo\" Tipo=\"Integer\">\r\n      25\r\n"
                       "    </key>\r\n  </Header>\r\n</Section>\r\n</Manager>\r\n");
    ASSERT_TRUE(writeFile(settings + QStringLiteral("AppPrinc.iniEx"), "\r\n" + text.toUtf8()));
    QStringList order;
    auto w = start();
    // Filter on the whole application, so it sees the main window's paints and every
    // notification's Show. It records only the first paint and returns false, so every event is
    // still delivered.
    struct TOrder : QObject {
        TfrmPrincNew *window;
        QStringList *order;
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (event->type() == QEvent::Paint && watched == window && !order->contains("paint"))
                order->append(QStringLiteral("paint"));
            if (event->type() == QEvent::Show && watched->inherits("TAlertNotification"))
                order->append(QStringLiteral("alert"));
            return false;
        }
    } filter;
    filter.window = w.get();
    filter.order = &order;
    qApp->installEventFilter(&filter);
    w->show();
    // Waits until at least one alert has shown; order.value(0) then reads an empty string if
    // nothing was recorded at all.
    EXPECT_TRUE(norva::test::waitFor([&] { return order.contains(QStringLiteral("alert")); }));
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(order.value(0), QStringLiteral("paint"));
    closeAlerts();
}

TEST_F(MainWindowTest, UserIntervalChangeClearsAutomaticAndStopsTheMonitor) {
    auto w = start();
    // Automatic picks its own interval, which the test expects to lie in 1..59.
    w->m_automaticoCheck->setChecked(true);
    EXPECT_TRUE(w->m_automaticoCheck->isChecked());
    EXPECT_EQ(w->m_intervaloSpin->value(), w->autoInterval());
    EXPECT_GE(w->autoInterval(), 1);
    EXPECT_LE(w->autoInterval(), 59);
    w->m_ativoCheck->setChecked(true);
    // A hand-set value clears Automatic and Ativo, stops the window timer, and sets the services
    // timer to 40 × 4000 ms = 160000 ms.
    w->m_intervaloSpin->setValue(40);
    EXPECT_FALSE(w->m_automaticoCheck->isChecked());
    EXPECT_FALSE(w->m_ativoCheck->isChecked());
    EXPECT_FALSE(w->m_windowTimer.isActive());
    EXPECT_EQ(w->m_servicesTimer.interval(), 160000);
    // The notification menu names what its next click does.
    EXPECT_EQ(w->m_ativarAction->text(), QStringLiteral("Ativar"));
    // The action's text flips with each click, naming what the next click does.
    w->m_ativarAction->trigger();
    EXPECT_TRUE(w->m_ativoCheck->isChecked());
    EXPECT_EQ(w->m_ativarAction->text(), QStringLiteral("Desativar"));
}

TEST_F(MainWindowTest, NotificationIconClickAlwaysEndsWithTheWindowShown) {
    auto w = start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Whether the window was shown or hidden, each click of the icon ends with it visible and not
    // minimised.
    w->toggleFromTray(); // shown: hidden and shown again, in front
    EXPECT_TRUE(w->isVisible());
    w->hide();
    w->toggleFromTray();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isMinimized());
}

TEST_F(MainWindowTest, StoredAutomaticIntervalStaysAutomatic) {
    auto w = start();
    w->m_automaticoCheck->setChecked(true);
    // The exit saves Automatic; the next start must not take the stored number as a user's choice.
    ASSERT_TRUE(exitAndWait(*w));
    auto again = start();
    EXPECT_TRUE(again->m_automaticoCheck->isChecked());
    // The next start takes the automatic interval again rather than the stored number.
    EXPECT_EQ(again->m_intervaloSpin->value(), again->autoInterval());
}

TEST_F(MainWindowTest, KillRunsStopAfterFourUntilTheServicesTickOpensTheGate) {
    auto w = start();
    ASSERT_NE(w->killMan(), nullptr);
    for (int i = 0; i < 6; ++i)
        QMetaObject::invokeMethod(&w->m_matadorTimer, "timeout", Qt::DirectConnection);
    // Six ticks, but the gate closes at 4: the fifth and sixth start no run.
    EXPECT_EQ(w->m_restart, 4);
    EXPECT_EQ(w->killMan()->threadCount(), 4);
    // A services tick opens the gate again, putting the count back to 0; the next kill tick makes
    // it 1.
    QMetaObject::invokeMethod(&w->m_servicesTimer, "timeout", Qt::DirectConnection);
    EXPECT_EQ(w->m_restart, 0);
    QMetaObject::invokeMethod(&w->m_matadorTimer, "timeout", Qt::DirectConnection);
    EXPECT_EQ(w->m_restart, 1);
    // The queued halves of the runs end them.
    EXPECT_TRUE(norva::test::waitFor([&] { return w->killMan()->threadCount() == 0; }));
    // The services tick runs with "Ativo" for every user, elevated or not.
    w->m_ativoCheck->setChecked(true);
    // The services timer is running once Ativo is checked.
    EXPECT_TRUE(w->m_servicesTimer.isActive());
}

TEST_F(MainWindowTest, MonitorsStartWithAtivoAndShareTheWorkRunGate) {
    auto w = start();
    TMemMonitor *monitor = w->memMonitor();
    ASSERT_NE(monitor, nullptr);
    // "Ativo" as stored starts the mark; the main list was filled and frozen at start-up.
    ASSERT_TRUE(w->m_ativoCheck->isChecked());
    EXPECT_TRUE(monitor->m_winMarkAtivoCheck->isChecked());
    EXPECT_NE(monitor->markList(), nullptr);
    ASSERT_NE(monitor->mainList(), nullptr);
    EXPECT_TRUE(monitor->mainList()->isBlocked());
    EXPECT_TRUE(w->m_winMarkThreadTimer.isActive());

    // Emits the timer's timeout at once instead of waiting for its interval.
    const auto tick = [](QTimer &timer) {
        QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
    };
    tick(w->m_windowThreadTimer); // main pass: gate 0 -> 1
    EXPECT_EQ(monitor->mainThreads(), 1);
    tick(w->m_windowThreadTimer); // still running: not counted again
    EXPECT_EQ(w->m_restart, 1);
    ASSERT_TRUE(norva::test::waitFor([&] { return monitor->mainThreads() == 0; }));
    tick(w->m_windowThreadTimer);  // 1 -> 2
    tick(w->m_winMarkThreadTimer); // 2 -> 3
    EXPECT_EQ(w->m_restart, 3);
    // Both passes must be finished first, so that a refused tick below can only come from the
    // closed gate and not from a pass still running.
    ASSERT_TRUE(norva::test::waitFor(
        [&] { return monitor->mainThreads() == 0 && monitor->markThreads() == 0; }));
    tick(w->m_windowThreadTimer);  // closed for the main pass (at most 1)
    tick(w->m_winMarkThreadTimer); // and for the mark (at most 2)
    // With the gate at 3, neither pass may start, so both counts stay 0.
    EXPECT_EQ(monitor->mainThreads() + monitor->markThreads(), 0);
    tick(w->m_servicesTimer);
    // A services tick puts the shared gate back to 0.
    EXPECT_EQ(w->m_restart, 0);

    // An interval change switches the mark off with the main monitor.
    w->m_intervaloSpin->setValue(w->m_intervaloSpin->value() + 1);
    EXPECT_FALSE(monitor->m_winMarkAtivoCheck->isChecked());
    EXPECT_FALSE(w->m_winMarkThreadTimer.isActive());

    // A pass still queued at shutdown ends before its list is freed.
    w->m_ativoCheck->setChecked(true);
    tick(w->m_windowThreadTimer);
    // Queued just before the exit, so the shutdown finds a pass in flight.
    EXPECT_EQ(monitor->mainThreads(), 1);
    ASSERT_TRUE(exitAndWait(*w));
    EXPECT_TRUE(w->journal().contains(QStringLiteral("FechaThread ok")));
    // The main list is freed only after the queued pass has ended.
    EXPECT_EQ(monitor->mainList(), nullptr);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(MainWindowTest, ChoosingASkinRestylesTheMainWindow) {
    auto w = start();
    ASSERT_TRUE(w->m_style);
    w->resize(900, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // "Estilos" docks the style window into its page.
    QPushButton *estilos = nullptr;
    // Buttons are found by their text; if several match, the last one found is used.
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Estilos"))
            estilos = b;
    ASSERT_NE(estilos, nullptr);
    estilos->click();
    // Docked: the style window's parent becomes the Estilos page.
    EXPECT_EQ(w->m_style->parentWidget(), w->m_pages[pgEstilos]);
    EXPECT_TRUE(w->m_style->isVisible());
    std::vector<QImage> shots;
    // Events are processed after each change, so the grab shows the new skin; the three shots must
    // all differ in pairs.
    for (const char *skin : {"LiquidSky", "Black", "Pumpkin"}) {
        w->m_style->m_skinCombo->setCurrentText(QString::fromUtf8(skin));
        QCoreApplication::processEvents();
        shots.push_back(w->grab().toImage());
    }
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_NE(shots[0], shots[2]);
    EXPECT_NE(shots[1], shots[2]);
    // A dark skin gives a dark window.
    w->m_style->m_skinCombo->setCurrentText(QStringLiteral("Black"));
    // Lightness below 100 counts as dark here, above 150 as light.
    EXPECT_LT(w->palette().color(QPalette::Window).lightness(), 100);
    w->m_style->m_skinCombo->setCurrentText(QStringLiteral("LiquidSky"));
    EXPECT_GT(w->palette().color(QPalette::Window).lightness(), 150);
    ASSERT_TRUE(exitAndWait(*w));
    // The style choice is saved at exit in the data-manager folder.
    EXPECT_TRUE(QFile::exists(QDir(w->folders().DataManagerFolder).filePath("Estilos.iniEx")));
}

TEST_F(MainWindowTest, KillListAndProtectionListAreReadWithTheSettings) {
    // The same folder as DataFolder, where the window reads ProcessToKill.iniEx.
    const QString data = roots.documents + QStringLiteral("/Norva/Norva Tools");
    QDir().mkpath(data);
    {
        TIniManager kill(data, QStringLiteral("ProcessToKill"), QStringLiteral(".iniEx"));
        kill.writeKey("Matar processos", "KillBy", "Processo", ktString, "Janela \"chata\"");
        kill.writeKey("Matar processos", "KillAll", true, ktBool, "Janela \"chata\"");
        ASSERT_TRUE(kill.save(QStringLiteral("To Kill")));
        QDir().mkpath(settings);
        TIniManager protect(settings, QStringLiteral("ProtectList"), QStringLiteral(".iniEx"));
        protect.writeKey("Protection", "Processo", "Terminal", ktString, "Terminal");
        protect.writeKey("Protection", "Ativo", false, ktBool, "Terminal");
        ASSERT_TRUE(protect.save(QStringLiteral("Processos protegidos")));
    }
    auto w = start();
    // One kill entry; its KillAll=True shows as checked, and the protection entry's Ativo=False
    // shows as unchecked.
    ASSERT_EQ(w->killMan()->count(), 1);
    EXPECT_EQ(w->killMan()->procs()[0]->process(), QStringLiteral("Janela \"chata\""));
    ASSERT_EQ(w->m_killerCancel->killList()->count(), 1);
    EXPECT_EQ(w->m_killerCancel->killList()->item(0)->checkState(), Qt::Checked);
    ASSERT_EQ(w->m_killerCancel->protectionList()->count(), 1);
    EXPECT_EQ(w->m_killerCancel->protectionList()->item(0)->checkState(), Qt::Unchecked);
    // The test expects the title "Terminal - bash" to be protected even though its entry is
    // unchecked.
    EXPECT_TRUE(w->m_killerCancel->isProtected(QStringLiteral("Terminal - bash")));
}

TEST_F(MainWindowTest, TitleBarCloseOnlyMinimises) {
    auto w = start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // close() returns false because the close is refused; the window minimises instead.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(norva::test::waitFor([&] { return w->isMinimized(); }));
    // An empty journal and no exit code: no shutdown step ran.
    EXPECT_TRUE(w->journal().isEmpty());
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_EQ(w->m_canClose, QStringLiteral("No"));
}

TEST_F(MainWindowTest, MinimiseHidesIntoTheWidgetOnTheSecondTickAndRestoreBringsItBack) {
    int hidden = 0, closed = 0;
    configure = [&](TfrmPrincNew &w) {
        // Counts each call and always reports success, so the window believes it hid into the
        // widget.
        w.hideIntoWidgetHook = [&] { return ++hidden > 0; };
        w.closeWidgetHook = [&] { ++closed; };
        // A 20 ms tick keeps the wait short.
        w.m_hideFormTimer.setInterval(20);
    };
    auto w = start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->showMinimized();
    // The flag is set at once by the minimise; the hide itself comes later, from the timer.
    EXPECT_TRUE(w->m_hideForm);
    ASSERT_TRUE(norva::test::waitFor([&] { return !w->isVisible(); }));
    EXPECT_EQ(hidden, 1);
    // The timer stops after hiding and does not keep firing.
    EXPECT_FALSE(w->m_hideFormTimer.isActive());
    EXPECT_EQ(w->m_hideFormCount, 1);

    w->showNormal();
    EXPECT_FALSE(w->m_hideForm);
    // Restoring clears the flag and closes the widget once through the hook.
    ASSERT_TRUE(norva::test::waitFor([&] { return closed == 1; }));
    EXPECT_TRUE(w->isVisible());
}

// A shown main window, minimised: it hides into the heart.
std::unique_ptr<TfrmPrincNew> MainWindowTest::startHiddenInTheHeart() {
    // A 10 ms hide tick; the hide hook is left as the window made it, so a real heart is shown.
    configure = [](TfrmPrincNew &w) { w.m_hideFormTimer.setInterval(10); };
    auto w = start();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->showMinimized();
    EXPECT_TRUE(norva::test::waitFor([&] { return !w->isVisible(); }));
    return w;
}

TEST_F(MainWindowTest, MinimiseHidesIntoTheHeartAndItsClickBringsTheWindowBack) {
    auto w = startHiddenInTheHeart();
    ASSERT_TRUE(w->m_corason);
    EXPECT_TRUE(w->m_corason->isVisible());
    // Called directly, as the heart's click would call it.
    w->m_corason->restoreMainHook();
    ASSERT_TRUE(norva::test::waitFor([&] { return w->isVisible() && !w->isMinimized(); }));
    // The heart hides once the window is back.
    EXPECT_TRUE(norva::test::waitFor([&] { return !w->m_corason->isVisible(); }));
    ASSERT_TRUE(exitAndWait(*w));
    // The shutdown frees the heart too.
    EXPECT_FALSE(w->m_corason);
}

// The user's path: minimise, right-click the heart, click "Finalizar Aplicativo" in its menu. The
// menu is still handling the click when the exit starts, so nothing it belongs to may be freed
// under it (a plain build aborts on the corrupted heap; the write into the freed menu is Qt's own
// code, which only valgrind sees, not the sanitizer build).
TEST_F(MainWindowTest, FinalizarAplicativoInTheHeartMenuEndsTheProgramCleanly) {
    auto w = startHiddenInTheHeart();
    ASSERT_TRUE(w->m_corason && w->m_corason->isVisible());

    // A guarded pointer, so the check at the end can see whether the menu was freed without
    // touching freed memory.
    QPointer<QMenu> menu = w->m_corason->m_utilsMenu;
    menu->popup(w->m_corason->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction *end = w->m_corason->m_endProgramAction;
    ASSERT_EQ(end->text(), QStringLiteral("Finalizar Aplicativo"));
    ASSERT_TRUE(end->isEnabled());
    const QPoint at = menu->actionGeometry(end).center();
    // The move first makes the action under the pointer the menu's active one, so the click lands
    // on it.
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);

    ASSERT_TRUE(norva::test::waitFor([&] { return w->shutdownDone(); }));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(w->m_corason);
    // The menu was freed along with the heart by the shutdown.
    EXPECT_TRUE(menu.isNull());
    // The shutdown ran from its first step to its last.
    EXPECT_EQ(w->journal().value(0), QStringLiteral("DoClose ok"));
    EXPECT_EQ(w->journal().value(w->journal().size() - 1), QStringLiteral("Descanso free OK"));
    EXPECT_EQ(TIniFile(settings + QStringLiteral("Crash.ini")).readString("Crash", "Crashed", ""),
              QStringLiteral("0"));
}

// With no service manager on the bus, the services page says so as soon as the window is up,
// not after the first services tick (Intervalo x 4 s).
TEST_F(MainWindowTest, ServicesPageAnswersAtStartUpOnADeadBus) {
    // The system bus address points at a socket that does not exist, so no service manager can
    // answer; the guard restores the variable at the end of the test.
    const TScopedEnv deadBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/norva-test-bus");
    auto w = start();
    // The services timer waits at least 4000 ms, so the 3000 ms wait below can pass only if the
    // page asks at start-up rather than on the first tick.
    ASSERT_GE(w->m_servicesTimer.interval(), 4000);
    QLabel *label = w->servicesPage()->m_adminInfoLabel;
    // Hidden before the window is shown: the question is asked only once the window is up.
    EXPECT_TRUE(label->isHidden());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(norva::test::waitFor([&] { return !label->isHidden(); }, 3000));
    EXPECT_TRUE(
        label->text().startsWith(QStringLiteral("Nenhum gerenciador de serviços respondeu")));
}

TEST_F(MainWindowTest, InformacoesFillsTheSystemInformationPage) {
    auto w = start();
    // Clicked twice, so a second fill would double the list if it were not cleared.
    for (int round = 0; round < 2; ++round) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Informações"))
                b->click();
        EXPECT_EQ(w->m_mainPages->currentIndex(), int(pgInfo));
        // 30 system folders each round.
        EXPECT_EQ(w->m_systemInfoPage->m_sysFoldersList->count(), 30); // never doubled by a refill
    }
}

// Pages are made when first shown: none at start-up, each on its first show (the services page
// then asks its manager at once), and the shutdown journals the same whether they were or not.
TEST_F(MainWindowTest, PagesAreMadeOnFirstShowAndTheShutdownIsTheSameWithoutThem) {
    const TScopedEnv deadBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/norva-test-bus");
    // Indexed by the bool: [0] without opening pages, [1] with every page opened.
    QStringList journals[2];
    for (const bool open : {false, true}) {
        auto w = start();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Collected before any page is built; the count of built pages is then taken over this
        // fixed list.
        const QList<TLazyPage *> pages = w->findChildren<TLazyPage *>();
        auto built = [&] {
            return std::count_if(pages.begin(), pages.end(),
                                 [](TLazyPage *page) { return page->isBuilt(); });
        };
        EXPECT_GE(pages.size(), 10);
        EXPECT_EQ(built(), 0);
        if (open) {
            // The page buttons; the renamer's opens a tool window, journalled when it exists.
            for (QPushButton *b : w->m_mainPane->widget(0)->findChildren<QPushButton *>())
                if (b->isVisibleTo(w.get()) && b->isEnabled() && b != w->m_renomeadorButton)
                    b->click();
            // Every pane index is visited once, so the pages shown by the panes are built.
            for (int i = 0; i < w->m_mainPane->count(); ++i)
                w->m_mainPane->setCurrentIndex(i);
            // Pages no button reaches are shown by name.
            w->showPage(pgPlayerDock, QStringLiteral("Media player"));
            w->showPage(pgFavorites, QStringLiteral("Norva Launcher"));
            w->showPage(pgHistory, QStringLiteral("Serviços"));
            auto *history = qobject_cast<QTabWidget *>(w->m_pages[pgHistory]);
            ASSERT_TRUE(history);
            // The second tab of the history page holds a lazy page of its own.
            history->setCurrentIndex(1);
            // Now every lazy page found above has been built.
            EXPECT_EQ(built(), pages.size());
            QLabel *admin = w->servicesPage()->m_adminInfoLabel;
            EXPECT_TRUE(norva::test::waitFor([&] { return !admin->isHidden(); }, 3000));
        }
        ASSERT_TRUE(exitAndWait(*w));
        journals[open] = w->journal();
    }
    // Same journal whether or not the pages were built.
    EXPECT_EQ(journals[0], journals[1]);
    EXPECT_EQ(journals[0].value(2), QStringLiteral("Alert iNetConnection OK"));
}

TEST_F(MainWindowTest, WithoutWidgetOrNotificationIconMinimiseKeepsTheWindowReachable) {
    configure = [](TfrmPrincNew &w) {
        w.m_hideFormTimer.setInterval(10);
        // With no heart and no notification icon, nothing could bring the window back after a
        // hide.
        w.hideIntoWidgetHook = nullptr; // no desktop heart
    };
    auto w = start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->showMinimized();
    // Waits for the hide tick to pass before checking the window.
    ASSERT_TRUE(norva::test::waitFor([&] { return !w->m_hideFormTimer.isActive(); }));
    // Hidden with nothing to bring it back, it would be lost until the next start.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWindowTest, KeysInAModalDialogDoNotRaiseTheMainWindowOverIt) {
    auto w = start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QDialog dialog(w.get());
    // The dialog is modal and a child of the main window; the keys typed into it must stay there.
    dialog.setModal(true);
    auto *edit = new QLineEdit(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QCoreApplication::processEvents();
    // The dialog is still the active window after the keys, and its edit got all three.
    EXPECT_EQ(QApplication::activeWindow(), &dialog);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

// Keys typed in another of our windows stay there, except the player keys the main window acts
// on: those bring it to the front.
TEST_F(MainWindowTest, KeysInThePidSummaryStayThereAndOnlyPlayerKeysBringTheMainWindow) {
    auto w = start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    TMemProcess program;
    program.m_processName = QStringLiteral("Editor");
    // Two windows of the same program, with PIDs 1000 and 2000.
    program.m_listPid = {pidListItem(1000, QStringLiteral("Editor")),
                         pidListItem(2000, QStringLiteral("Editor - outro"))};
    TfrmPidResumeI summary(*w->killMan(), norva::platform::sessionDesktop(),
                           norva::platform::systemProcesses());
    QListWidget *list = summary.m_pidList;
    // Shows the summary, activates it and focuses row 0; it returns false if the window never
    // becomes active, so the test stops there.
    const auto bringUp = [&] {
        summary.showFor(program, true);
        summary.activateWindow();
        if (!QTest::qWaitForWindowActive(&summary))
            return false;
        list->setFocus();
        list->setCurrentRow(0);
        return true;
    };
    ASSERT_TRUE(bringUp());

    // Down, A and Up stay in the summary; events are processed twice so any queued raise of the
    // main window would have run before the check.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_A, Qt::Key_Up}) {
        QTest::keyClick(list, key);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &summary) << "key " << key;
    }
    EXPECT_EQ(list->currentRow(), 0); // Down, then Up: the list got both

    // Escape hides the summary.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(norva::test::waitFor([&] { return !summary.isVisible(); }));

    ASSERT_TRUE(bringUp());
    // G is one of the player keys (see the player keys test), so it brings the main window to the
    // front.
    QTest::keyClick(list, Qt::Key_G);
    EXPECT_TRUE(norva::test::waitFor([&] { return QApplication::activeWindow() == w.get(); }));
    summary.close();
}

TEST_F(MainWindowTest, ProcessOptionsGoThroughTheControlPanelAndAreSaved) {
    // Ask to kill off, 9 s for the groups' countdown, and always on top.
    ASSERT_TRUE(writeFile(
        settings + QStringLiteral("AppPrinc.iniEx"),
        "\r\n<Manager Norva Tools Desc=\"Settings principal\">\r\n<Section Nome=\"ProgSet\">\r\n"
        "  <Header Nome=\"Settings\">\r\n"
        "    <Key Nome=\"AskToKill\" Tipo=\"Boolean\">\r\n      False\r\n    </key>\r\n"
        "    <Key Nome=\"TimeToKillG\" Tipo=\"Integer\">\r\n      9\r\n    </key>\r\n"
        "    <Key Nome=\"SempreVisivel\" Tipo=\"Boolean\">\r\n      True\r\n    </key>\r\n"
        "  </Header>\r\n</Section>\r\n</Manager>\r\n"));
    auto w = start();
    EXPECT_FALSE(w->m_controlPanel->m_askToKillCheck->isChecked());
    // Not in the document, so it keeps its default of checked.
    EXPECT_TRUE(w->m_controlPanel->m_askToKillGCheck->isChecked());
    EXPECT_EQ(w->m_controlPanel->m_timeToKillGSpin->value(), 9);
    // The stored always-on-top option is applied at the start as the stays-on-top flag.
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Changed through the control panel; saved at exit and read back by the next start.
    w->m_controlPanel->m_askToKillGCheck->setChecked(false);
    ASSERT_TRUE(exitAndWait(*w));

    auto again = start();
    EXPECT_FALSE(again->m_askToKill);
    EXPECT_FALSE(again->m_askToKillG);
    EXPECT_EQ(again->m_timeToKillG, 9);
    EXPECT_TRUE(again->m_sempreVisivelCheck->isChecked());
}

// The work groups from navigation page 4: "Mini" and "Grupos de trabalho" open their windows,
// and the shutdown frees them with their journal lines; a stored countdown is kept in 1..30 s.
TEST_F(MainWindowTest, WorkGroupWindowsOpenFromTheKillerPageAndAreFreedAtExit) {
    // 600 s is stored, above the 1..30 s range.
    ASSERT_TRUE(writeFile(
        settings + QStringLiteral("AppPrinc.iniEx"),
        "\r\n<Manager Norva Tools Desc=\"Settings principal\">\r\n<Section Nome=\"ProgSet\">\r\n"
        "  <Header Nome=\"Settings\">\r\n"
        "    <Key Nome=\"TimeToKillG\" Tipo=\"Integer\">\r\n      600\r\n    </key>\r\n"
        "  </Header>\r\n</Section>\r\n</Manager>\r\n"));
    auto w = start();
    // 600 is brought down to 30 in both the field and the panel's spin box.
    EXPECT_EQ(w->m_timeToKillG, 30);
    EXPECT_EQ(w->m_controlPanel->m_timeToKillGSpin->value(), 30);
    w->show();
    // Pane 4 holds the kill page with the work-group buttons.
    w->m_mainPane->setCurrentIndex(4);
    // Found by object name, so the captions can change without breaking the test.
    auto *mini = w->findChild<QPushButton *>(QStringLiteral("btnMiniGrupos"));
    auto *groups = w->findChild<QPushButton *>(QStringLiteral("btnGruposDeTrabalho"));
    ASSERT_TRUE(mini && groups);
    // True when a visible top-level window of that class exists.
    auto shown = [](const char *className) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits(className) && top->isVisible())
                return true;
        return false;
    };
    mini->click();
    EXPECT_TRUE(shown("TfrmGroupOpen"));
    groups->click();
    EXPECT_TRUE(shown("TfrmGroupManager"));

    ASSERT_TRUE(exitAndWait(*w));
    // Neither window is left visible after the exit.
    EXPECT_FALSE(shown("TfrmGroupOpen") || shown("TfrmGroupManager"));
    const QStringList journal = w->journal();
    const qsizetype manager = journal.indexOf(QStringLiteral("Alert GroupManager OK"));
    ASSERT_GE(manager, 0);
    // The three lines follow each other in this order, all before the forms' line.
    EXPECT_EQ(journal.mid(manager, 3),
              (QStringList{"Alert GroupManager OK", "Alert WorkGroup OK", "Alert Group Open OK"}));
    EXPECT_LT(manager, journal.indexOf(QStringLiteral("FechaForms OK")));
}

// Tab on "Abertura" follows the rows as shown, and every stop of the window is a control that
// shows the focus (no bare container in the chain).
TEST_F(MainWindowTest, TabOnAberturaFollowsTheRowsAndStopsOnlyOnControls) {
    auto w = start();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->m_ativoCheck->setFocus();
    QList<QWidget *> stops;
    // At most 60 presses; the loop stops when focus comes back to the first control, so stops
    // holds exactly one round of the chain.
    for (int i = 0; i < 60; ++i) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        // i > 0, because the first stop is the control focused before any Tab.
        if (i > 0 && focus == w->m_ativoCheck)
            break;
        stops << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    const QList<QWidget *> rows = {
        w->m_ativoCheck,    w->m_sempreVisivelCheck,     w->m_automaticoCheck,
        w->m_intervaloSpin, w->m_desabilitarTeclasCheck, w->m_fecharButton};
    // The first six stops follow the rows in the order shown.
    EXPECT_EQ(stops.mid(0, rows.size()), rows);
    // Every stop must be a button or a spin box; a bare container would take a stop with no
    // visible focus.
    for (QWidget *stop : stops)
        EXPECT_TRUE(qobject_cast<QAbstractButton *>(stop) || qobject_cast<QAbstractSpinBox *>(stop))
            << stop->metaObject()->className() << " " << stop->objectName().toStdString();
}

TEST_F(MainWindowTest, NavigationSetsPageHeaderAndCaption) {
    auto w = start();
    struct Case {
        int nav;
        int page;
        const char *header;
    };
    // Tab 1 is the player, 4 the kill page, 3 the about page, 0 the opening page; the header and
    // the title follow each.
    for (const Case c : {Case{1, pgPlayerDock, "Rudev Iduvir Eror"},
                         Case{4, pgCancel, "Arrastar e soltar matador... USE COM CUIDADO!!!"},
                         Case{3, pgResume, "Sobre"}, Case{0, pgPrinc, "Abertura"}}) {
        // Forced visible before each case, so the hide is checked on every navigation.
        w->m_lassoImage->setVisible(true);
        w->selectNavPage(c.nav);
        EXPECT_EQ(w->m_mainPages->currentIndex(), c.page);
        EXPECT_EQ(w->headerText(), QString::fromUtf8(c.header));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Norva Tools - ") + QString::fromUtf8(c.header));
        EXPECT_TRUE(w->m_lassoImage->isHidden());
        // The scroll timer runs only on tabs 1 and 3.
        EXPECT_EQ(w->m_scrollTimer.isActive(), c.nav == 1 || c.nav == 3);
    }
}

TEST_F(MainWindowTest, SettingsPagesForceShortcutsOffAndOtherPagesRestoreThem) {
    auto w = start();
    auto button = [&](const char *caption) {
        return w->findChild<QPushButton *>(QStringLiteral("btn") + QString::fromUtf8(caption));
    };
    // 3 pages before the settings are shown; the settings page adds its 3 lazy pages, making 6.
    EXPECT_EQ(w->m_controlPanel->m_panelPages->count(), 3); // the other pages come when shown
    button("Configurações")->click();
    EXPECT_TRUE(w->shortcutsDisabled());
    EXPECT_EQ(w->m_mainPages->currentIndex(), pgConfig);
    EXPECT_EQ(w->m_controlPanel->m_panelPages->count(), 6);
    // Forcing again must not take the forced state for the user's own.
    button("Configurações")->click();
    // Another page brings back the user's own state: shortcuts on here.
    button("Gerenciador principal")->click();
    EXPECT_FALSE(w->shortcutsDisabled());
    // The lasso image shows again outside the settings pages.
    EXPECT_FALSE(w->m_lassoImage->isHidden());

    // The user's own "disabled" choice survives leaving the settings page.
    w->m_desabilitarTeclasCheck->setChecked(true);
    button("Configurações")->click();
    button("Abertura")->click();
    EXPECT_TRUE(w->shortcutsDisabled());

    // Text entry of the alert window forces them off while it has the focus.
    w->m_desabilitarTeclasCheck->setChecked(false);
    // Emitted directly, as the alert window's text entry would on focus.
    emit w->m_alert->focusEntered();
    EXPECT_TRUE(w->shortcutsDisabled());
    emit w->m_alert->focusLeft();
    EXPECT_FALSE(w->shortcutsDisabled());
}

TEST_F(MainWindowTest, WorkGroupWindowsKeepShortcutsOffWhileTheManagerShowsOrTheNameIsTyped) {
    auto w = start();
    TfrmGroupManager &manager = w->workGroups()->manager();
    QLineEdit *name = manager.editor().m_nameEdit;
    // Sends a focus event straight to the name box, so no real window activation is needed.
    auto focus = [&](QEvent::Type type) {
        QFocusEvent event(type, Qt::OtherFocusReason);
        QApplication::sendEvent(name, &event);
    };
    // Showing the manager alone turns the shortcuts off.
    manager.show();
    EXPECT_TRUE(w->shortcutsDisabled());
    // The manager hides while its editor runs, and the name box still holds them off.
    focus(QEvent::FocusIn);
    manager.hide();
    EXPECT_TRUE(w->shortcutsDisabled());
    focus(QEvent::FocusOut);
    EXPECT_FALSE(w->shortcutsDisabled());

    // With the user's choice set, hiding the manager must put "disabled" back, not "enabled".
    w->m_desabilitarTeclasCheck->setChecked(true);
    manager.show();
    manager.hide();
    EXPECT_TRUE(w->shortcutsDisabled()); // the user's own choice comes back
}

TEST_F(MainWindowTest, PlayerKeysFireOnlyWhenShortcutsAreOn) {
    auto w = start();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QSignalSpy play(w->m_playAction, &QAction::triggered);
    QSignalSpy pause(w->m_pauseAction, &QAction::triggered);
    QSignalSpy stop(w->m_stopAction, &QAction::triggered);
    QSignalSpy next(w->m_proximaAction, &QAction::triggered);
    QWidget *target = w->m_sempreVisivelCheck;
    target->setFocus();
    // G, Ctrl+J and P each fire one player action; Alt+P fires none.
    QTest::keyClick(target, Qt::Key_G);
    QTest::keyClick(target, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_P);
    QTest::keyClick(target, Qt::Key_P, Qt::AltModifier); // not a shortcut
    EXPECT_EQ(play.count(), 1);
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(next.count(), 1);
    // With the player busy, G fires pause instead of play.
    w->playerBusyHook = [] { return true; };
    QTest::keyClick(target, Qt::Key_G);
    EXPECT_EQ(pause.count(), 1);

    // Disabled: the keys reach the focused control as ordinary keys.
    w->m_desabilitarTeclasCheck->setChecked(true);
    // A line edit on the opening page, to receive the keys as ordinary text.
    auto *edit = new QLineEdit(w->m_pages[pgPrinc]);
    edit->show();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("gjp"));
    EXPECT_EQ(edit->text(), QStringLiteral("gjp"));
    // Still 4: the typed keys fired no action.
    EXPECT_EQ(play.count() + pause.count() + stop.count() + next.count(), 4);
}

TEST_F(MainWindowTest, ProtectionListTemplateIsCopiedOnlyWhenTheUserHasNone) {
    // The template sits beside the executable, in the program's folder.
    const QString programFolder = QFileInfo(roots.executable).absolutePath() + QStringLiteral("/");
    // Two documents told apart by their description.
    const QByteArray modelo = "\r\n<Manager Norva Tools Desc=\"modelo\">\r\n</Manager>\r\n";
    const QByteArray usuario = "\r\n<Manager Norva Tools Desc=\"do usuario\">\r\n</Manager>\r\n";
    ASSERT_TRUE(writeFile(programFolder + QStringLiteral("ProtectList.iniEx"), modelo));
    // The user has no list yet, so the start copies the template byte for byte.
    ASSERT_TRUE(exitAndWait(*start()));
    EXPECT_EQ(readFile(settings + QStringLiteral("ProtectList.iniEx")), modelo);

    ASSERT_TRUE(writeFile(settings + QStringLiteral("ProtectList.iniEx"), usuario));
    // A list the user already has is kept as it is.
    ASSERT_TRUE(exitAndWait(*start()));
    EXPECT_EQ(readFile(settings + QStringLiteral("ProtectList.iniEx")), usuario);
}

// The documents the start-up reads, with the folder each lives in.
QStringList storedDocuments(const TFolderRoots &roots) {
    // Built with the same function the window uses, so these paths are the ones it reads. The
    // order matters: callers treat index 0 as the kill list and index 1 as the main settings.
    const TAppFolders f = buildAppFolders(roots, QStringLiteral("Norva Tools"));
    const QString data = f.DataFolder + u'/';
    const QString settings = f.SettingsFolder;
    return {data + QStringLiteral("ProcessToKill.iniEx"),
            settings + QStringLiteral("AppPrinc.iniEx"),
            settings + QStringLiteral("ProtectList.iniEx"),
            settings + QStringLiteral("RollImage.iniEx"),
            QDir(f.DataManagerFolder).filePath(QStringLiteral("Estilos.iniEx"))};
}

// Inode, size, change time and first 64 bytes: a file moved aside and replaced gets a new inode,
// and a rewrite changes the time, so equal identities mean the file was left alone.
struct FileIdentity {
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    QByteArray head;
    bool operator==(const FileIdentity &o) const {
        return inode == o.inode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec && head == o.head;
    }
};

// A path that cannot be stated gives all-zero fields, so two missing files compare equal.
FileIdentity identityOf(const QString &file) {
    FileIdentity id;
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return id;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.changed = st.st_mtim;
    QFile f(file);
    // Folders skip the read, leaving head empty.
    if (QFileInfo(file).isFile() && f.open(QIODevice::ReadOnly))
        id.head = f.read(64);
    return id;
}

TEST_F(MainWindowTest, DocumentsThatCannotBeReadSurviveAStartAndAShutdown) {
    // As root no permission stops a read: a folder in the file's place, or a file over the size
    // limit, are read failures a test can make.
    const struct Variant {
        const char *name;
        std::function<bool(const QString &)> make;
    } variants[] = {
        {"over the size limit",
         [](const QString &f) {
             // The parent folder is made first; the file itself starts with a short document head.
             QDir().mkpath(QFileInfo(f).absolutePath());
             QFile file(f);
             // Resizing to (512 << 20) + 1 = 536870913 bytes, one past 512 MiB, gives a file over
             // the limit that takes no real disk space.
             return file.open(QIODevice::WriteOnly) &&
                    file.write("\r\n<Manager Norva Tools Desc=\"guardado\">\r\n") > 0 &&
                    file.resize((qint64(512) << 20) + 1); // sparse
         }},
        {"a folder", [](const QString &f) { return QDir().mkpath(f); }},
    };
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.name);
        SetUp(); // fresh folders: an unreadable file is said once per run of the program
        std::vector<FileIdentity> before;
        for (const QString &file : storedDocuments(roots)) {
            // Every stored document is made unreadable the same way before the start.
            ASSERT_TRUE(v.make(file)) << file.toStdString();
            before.push_back(identityOf(file));
        }
        {
            auto w = start();
            ASSERT_TRUE(started);
            // With no readable kill list, the list is empty.
            EXPECT_EQ(w->killMan()->count(), 0) << "the program runs on defaults";
            const QString killList = QStringLiteral("Não foi possível ler o arquivo "
                                                    "ProcessToKill.iniEx (");
            // Exactly one kill-list alert: the same unreadable file is said once, not on each
            // read.
            EXPECT_TRUE(norva::test::waitFor([&] {
                return shownAlerts().filter(killList).size() == 1;
            })) << shownAlerts().join(u'\n').toStdString();
            ASSERT_TRUE(exitAndWait(*w));
            EXPECT_EQ(exitCode, 0);
        }
        const QStringList files = storedDocuments(roots);
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_TRUE(identityOf(files[i]) == before[size_t(i)])
                << files[i].toStdString() << " was changed";
            // Any name.* entry beside the file would be a copy set aside; an unreadable file must
            // not be treated as damaged and moved.
            const QStringList aside = QFileInfo(files[i]).dir().entryList(
                {QFileInfo(files[i]).fileName() + QStringLiteral(".*")}, QDir::AllEntries);
            EXPECT_TRUE(aside.isEmpty()) << "not moved: " << aside.join(u' ').toStdString();
        }
        closeAlerts();
    }
}

TEST_F(MainWindowTest, DamagedDocumentsAreKeptAsideWithAnAlertAndWrittenAfresh) {
    QByteArray random(2048, Qt::Uninitialized);
    // A fixed seed makes the same 2048 bytes on every run.
    QRandomGenerator rng(8);
    for (char &b : random)
        b = char(rng.bounded(256));
    const QStringList files = storedDocuments(roots);
    // One damage per file, in the order of storedDocuments: random bytes, an empty file, 100 zero
    // bytes, a line of text, and the first 10 random bytes.
    const QByteArray damage[] = {random, QByteArray(), QByteArray(100, '\0'), "lixo\r\n",
                                 random.left(10)};
    for (int i = 0; i < files.size(); ++i)
        ASSERT_TRUE(writeFile(files[i], damage[i]));

    auto w = start();
    ASSERT_TRUE(started);
    // At least one alert per file before the alerts are checked.
    EXPECT_TRUE(norva::test::waitFor([&] { return shownAlerts().size() >= files.size(); }));
    const QStringList alerts = shownAlerts();
    for (int i = 0; i < files.size(); ++i) {
        const QFileInfo info(files[i]);
        const QStringList aside =
            info.dir().entryList({info.fileName() + QStringLiteral(".danificado-*")});
        ASSERT_EQ(aside.size(), 1) << info.fileName().toStdString();
        // The set-aside copy holds the damaged bytes unchanged.
        EXPECT_EQ(readFile(info.dir().filePath(aside[0])), damage[i]) << "kept byte for byte";
        // One alert per file, naming the file and its set-aside copy.
        EXPECT_EQ(alerts.count(QStringLiteral("O arquivo %1 estava danificado e foi guardado como "
                                              "%2. Valores padrão foram usados.")
                                   .arg(info.fileName(), aside[0])),
                  1)
            << alerts.join(u'\n').toStdString();
    }
    // The kill list is saved at every start: a fresh document is in its place already.
    TIniManager killList(QFileInfo(files[0]).absolutePath(), QStringLiteral("ProcessToKill"),
                         QStringLiteral(".iniEx"));
    // lsRead: the fresh kill list written at the start reads back without error.
    EXPECT_EQ(killList.loadState(), lsRead);
    ASSERT_TRUE(exitAndWait(*w));
    // The main settings are saved at the shutdown, as a first run saves them.
    EXPECT_EQ(readFile(files[1]), readFile(testDataDir() + QStringLiteral("/AppPrinc.iniEx")));
}

TEST_F(MainWindowTest, AccessPromptRunsAtEveryStartAndARefusalEndsAtOnce) {
    int asked = 0;
    configure = [&](TfrmPrincNew &w) {
        // Counts each prompt and refuses every time.
        w.accessPromptHook = [&] {
            ++asked;
            return false;
        };
    };
    // The prompt comes before Crash.ini is first written, so a refusal leaves no file behind.
    auto w = start(); // no "Crash.ini" yet: the prompt still comes
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(started);
    EXPECT_FALSE(QFile::exists(settings + QStringLiteral("Crash.ini")));
    // After a refusal the window allows closing.
    EXPECT_EQ(w->m_canClose, QStringLiteral("Can"));
}

TEST_F(MainWindowTest, AnErrorEscapingTheShutdownEndsWithAFailureCode) {
    auto w = start();
    // Throws inside the shutdown; the shutdown still completes, with the failure recorded.
    w->closeWidgetHook = [] { throw std::runtime_error("falha ao fechar o widget"); };
    ASSERT_TRUE(exitAndWait(*w));
    EXPECT_EQ(exitCode, 1);
    ASSERT_FALSE(w->journal().isEmpty());
    // The failure is the journal's last line, also written to Despejo.txt.
    EXPECT_TRUE(w->journal().last().startsWith(QStringLiteral("Shutdown failure: ")));
    EXPECT_TRUE(readFile(settings + QStringLiteral("Despejo.txt")).contains("Shutdown failure"));
}

// A manager with background work for the shutdown to wait for.
class FakeWorker : public IShutdownWorker {
public:
    // threads is what the shutdown sees as running; stopsAfterRounds of -1 means the work never
    // stops.
    explicit FakeWorker(int threads, int stopsAfterRounds = -1)
        : m_threads(threads), m_stopsAfter(stopsAfterRounds) {}
    int threadCount() const override { return m_threads; }
    // Only records the cancel; the thread count drops through round(), as real work ends later.
    void cancelWork() override { cancelled = true; }
    // Counts rounds down and stops the work on the round after the count reaches 0: from 3 it goes
    // 2, 1, 0, then stops on the fourth call.
    void round() {
        if (m_stopsAfter >= 0 && --m_stopsAfter < 0)
            m_threads = 0;
    }
    bool cancelled = false;

private:
    int m_threads;
    int m_stopsAfter;
};

TEST(ShutdownWorkers, FreesOnlyWorkThatHasStopped) {
    struct Case {
        int stopsAfter; // rounds until the work ends; -1 never
        bool force;
        bool freed;
        bool allStopped;
    };
    // Stops after 4 rounds (freed); never stops and is not forced (runs out the 50 rounds, not
    // freed); never stops but is forced from the second round (not freed).
    for (const Case c : {Case{3, false, true, true}, Case{-1, false, false, false},
                         Case{-1, true, false, false}}) {
        FakeWorker busy(2, c.stopsAfter);
        FakeWorker idle(0);
        bool busyFreed = false, idleFreed = false;
        // The free callback of each worker records whether the shutdown freed it.
        std::vector<TShutdownWorker> workers = {{&busy, [&] { busyFreed = true; }},
                                                {&idle, [&] { idleFreed = true; }}};
        int rounds = 0;
        const TWaitOutcome outcome = stopWorkers(
            workers, 50,
            [&](const std::vector<int> &counts) {
                // Each round reports one count per worker.
                EXPECT_EQ(counts.size(), 2u);
                ++rounds;
                busy.round();
            },
            [&] { return c.force && rounds >= 2; });
        // Cancel is asked of busy work in every case, before any waiting.
        EXPECT_TRUE(busy.cancelled);
        EXPECT_EQ(busyFreed, c.freed);
        // Idle work, with no threads, is freed in every case.
        EXPECT_TRUE(idleFreed);
        EXPECT_EQ(outcome.allStopped, c.allStopped);
        EXPECT_EQ(outcome.forced, c.force);
        EXPECT_LE(outcome.rounds, 50);
    }
}

TEST_F(MainWindowTest, ShutdownWaitsForRegisteredWorkBeforeFreeingIt) {
    auto w = start();
    // From 0 the first round stops the work: 0 drops to -1 and threads becomes 0.
    FakeWorker worker(1, 0); // stops once cancelled and one round has passed
    bool freed = false;
    // Records whether the work had stopped at the moment it was freed.
    w->registerWorker(&worker, [&] { freed = worker.threadCount() == 0; });
    QTimer rounds;
    // Rounds come from the main loop every 5 ms, so the shutdown must keep it turning while it
    // waits.
    QObject::connect(&rounds, &QTimer::timeout, [&] { worker.round(); });
    rounds.start(5);
    ASSERT_TRUE(exitAndWait(*w));
    EXPECT_TRUE(worker.cancelled);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(w->journal().contains(QStringLiteral("FechaThread ok")));
}

} // namespace

// ---- the local database at the start --------------------------------------------------------

namespace {
// Returns the database opened unless open is false.
std::unique_ptr<TdmNVTools> openDatabase(const QString &folder, bool open = true) {
    TdmNVTools::TOptions options;
    options.folder = folder;
    options.limits = TSecretStore::cheapLimits();
    auto dm = std::make_unique<TdmNVTools>(options);
    if (open)
        dm->open();
    return dm;
}
} // namespace

TEST_F(MainWindowTest, StartSaysWhatTheLoginStoreHolds) {
    const QString folder = norva::test::newTestDir(QStringLiteral("start-db"));
    struct TCase {
        const char *name;
        bool withDatabase, withLogin, damaged;
        QString expected;
    } cases[] = {
        {"none", false, false, false, QStringLiteral("Banco não conectado")},
        {"empty", true, false, false, QStringLiteral("Reg não encontrado")},
        {"login", true, true, false, QStringLiteral("Reg encontrado")},
        {"damaged", true, false, true,
         QStringLiteral("O banco de dados estava danificado e foi guardado como ")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        closeAlerts();
        const QString dir = folder + QLatin1Char('/') + QString::fromLatin1(c.name);
        QDir().mkpath(dir);
        if (c.damaged) {
            // 5000 'x' bytes in place of the database file count as damaged.
            ASSERT_TRUE(writeFile(dir + QStringLiteral("/ZUVData.sdb"), QByteArray(5000, 'x')));
        }
        // Left closed unless the test writes to it first: the start opens it after the paint.
        std::unique_ptr<TdmNVTools> dm = c.withDatabase ? openDatabase(dir, c.withLogin) : nullptr;
        if (dm && !c.withLogin) {
            EXPECT_EQ(dm->state(), TdmNVTools::osClosed);
        }
        if (c.withLogin) {
            // A login is stored before the start, so the start finds it.
            TLogin login(dm.get());
            login.setLogUserName(QStringLiteral("ana"));
            login.setPessEmail(QStringLiteral("ana@x.br"));
            login.setLogSenha(QStringLiteral("pw"));
            ASSERT_EQ(login.logBDAdd(), qbdExist);
        }
        // Handed to the next start; set back to null after the window is freed, since the database
        // is freed at the end of the loop body.
        database = dm.get();
        auto w = start();
        ASSERT_TRUE(started);
        w->show();
        EXPECT_TRUE(norva::test::waitFor([&] {
            return !shownAlerts().filter(c.expected).isEmpty();
        })) << shownAlerts().join(u'\n').toStdString();
        // Reminders exist only when a database is handed over, damaged or not.
        EXPECT_EQ(w->reminders() != nullptr, c.withDatabase);
        w.reset();
        database = nullptr;
    }
}

TEST_F(MainWindowTest, RemindersStartOnlyAfterTheAccessPrompt) {
    auto dm = openDatabase(norva::test::newTestDir(QStringLiteral("start-reminders")));
    TNoteStore store(dm.get());
    TNote note;
    note.titulo = QStringLiteral("Dentista");
    note.hasRule = true;
    // Due one second from now; the wait below lets it become due before the start.
    note.rule.start = QDateTime::currentDateTime().addSecs(1);
    ASSERT_TRUE(store.save(note, QDateTime::currentDateTime()));
    ASSERT_TRUE(norva::test::waitFor(
        [&] { return !store.due(QDateTime::currentSecsSinceEpoch()).isEmpty(); }));
    database = dm.get();
    // The first start is refused at the prompt.
    configure = [](TfrmPrincNew &w) { w.accessPromptHook = [] { return false; }; };
    {
        auto refused = start();
        EXPECT_FALSE(started);
        EXPECT_EQ(refused->reminders(), nullptr);
        // A refused start leaves the reminder pending.
        EXPECT_TRUE(store.read(note.codNota)->proximo.has_value());
    }
    // Cleared, so the second start takes no prompt hook.
    configure = {};
    auto w = start();
    ASSERT_TRUE(started);
    w->show();
    EXPECT_TRUE(norva::test::waitFor(
        [&] { return !shownAlerts().filter(QStringLiteral("Dentista")).isEmpty(); }));
    // The reminder is shown and its next time is cleared.
    EXPECT_FALSE(store.read(note.codNota)->proximo.has_value());
    database = nullptr;
}

TEST_F(MainWindowTest, NotesWindowIsMadeOnFirstUseAndFreedByTheShutdown) {
    auto dm = openDatabase(norva::test::newTestDir(QStringLiteral("start-notes")));
    database = dm.get();
    auto w = start();
    ASSERT_TRUE(started);
    EXPECT_EQ(w->notesWindow(), nullptr);
    TfrmNotes *notes = w->showNotes();
    ASSERT_NE(notes, nullptr);
    // The second call returns the same window.
    EXPECT_EQ(w->showNotes(), notes);
    // Opens the recurrence window, which the shutdown must free as well.
    notes->recurseDay();
    ASSERT_TRUE(exitAndWait(*w));
    EXPECT_TRUE(w->journal().contains(QStringLiteral("Alert frmNotes OK")));
    EXPECT_TRUE(w->journal().contains(QStringLiteral("Alert frmRecurseDay OK")));
    EXPECT_EQ(w->notesWindow(), nullptr);
    database = nullptr;
}

// The mini explorer's callers in the main window: the mini player's new playlist fills the bar
// player from the chosen folder, the screen rest takes a picture's folder, the work groups'
// CreateLinks shows it beside the manager.
TEST_F(MainWindowTest, TheMiniExplorerServesThePlayerTheScreenRestAndTheWorkGroups) {
    auto w = start();
    // The stop action makes both players without playing anything.
    w->m_stopAction->trigger(); // makes the mini player and the bar player
    TMiniPlayer *mini = w->m_miniPlayer.ifBuilt();
    TfrmBarPlay *player = w->m_barPlay.ifBuilt();
    ASSERT_TRUE(mini && player);
    ASSERT_TRUE(mini->m_playListNew->isEnabled());
    const QString pictures = norva::test::newTestDir(QStringLiteral("links-pictures"));
    for (const char *name : {"um.png", "dois.png"}) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(pictures + QLatin1Char('/') + QLatin1String(name)));
    }
    QString caller;
    // Runs inside the modal loop the click opens, where the explorer is the active modal widget;
    // it picks the folder and accepts. It returns at once if no explorer is open.
    QTimer::singleShot(0, [&] {
        auto *link = qobject_cast<TfrmLink *>(QApplication::activeModalWidget());
        if (!link)
            return;
        caller = link->caller();
        link->browser()->setFolder(pictures);
        link->setFileTypeX(sftxPicture);
        link->ok();
    });
    mini->m_playListNew->click();
    EXPECT_EQ(caller, QStringLiteral("Player"));
    // The two pictures reach the bar player's picture list.
    EXPECT_TRUE(norva::test::waitFor(
        [&] { return player->core()->model(TMediaKind::Picture)->rowCount() == 2; }));

    // "App Config": the folder of the picture chosen; none after Cancelar.
    QTimer::singleShot(0, [&] {
        if (auto *link = qobject_cast<TfrmLink *>(QApplication::activeModalWidget())) {
            caller = link->caller();
            link->browser()->setFolder(pictures);
            link->itemSelected(pictures + QStringLiteral("/um.png"), false);
            link->ok();
        }
    });
    EXPECT_EQ(w->chooseRestPictureFolder(), std::optional<QString>(pictures));
    EXPECT_EQ(caller, QStringLiteral("App Config"));
    // Cancels the explorer, so no folder comes back.
    QTimer::singleShot(0, [&] {
        if (auto *link = qobject_cast<TfrmLink *>(QApplication::activeModalWidget()))
            link->reject();
    });
    EXPECT_EQ(w->chooseRestPictureFolder(), std::nullopt);

    // CreateLinks shows it, not modal; a link drop's folder is remembered with auto-save on.
    TfrmGroupManager &manager = w->workGroups()->manager();
    ASSERT_TRUE(manager.createLinksHook && manager.linkFolderHook);
    // Shown without a modal loop, beside the manager.
    manager.createLinksHook();
    TfrmLink *link = w->frmLink();
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->caller(), QStringLiteral("GroupManager"));
    // With auto-save on, the dropped folder is remembered.
    link->autoSaveBox()->setChecked(true);
    manager.linkFolderHook(pictures);
    EXPECT_TRUE(link->folders().contains(pictures));
    link->close();
}

// The player in the main window: made on first use, docked in its page; the actions, the heart
// and the "ShortCuts" keys press its buttons; the shutdown journals its windows in order.
TEST_F(MainWindowTest, PlayerIsMadeOnFirstUseAndItsButtonsArePressed) {
    auto w = start();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // No bar player before the first use.
    EXPECT_FALSE(w->m_barPlay.ifBuilt());
    EXPECT_EQ(w->m_playAction->objectName(), QStringLiteral("actPlayerPlay"));
    EXPECT_EQ(w->m_proximaAction->objectName(), QStringLiteral("actPlayerNext"));
    // The action builds the mini player and, through it, the bar player.
    w->m_stopAction->trigger();
    TfrmBarPlay *player = w->m_barPlay.ifBuilt();
    ASSERT_TRUE(player);
    ASSERT_TRUE(w->m_miniPlayer.ifBuilt());
    EXPECT_TRUE(w->m_pages[pgPlayerDock]->isAncestorOf(player));
    // Its return site is the place where it is docked.
    EXPECT_EQ(player->returnSite(), player->parentWidget());
    EXPECT_FALSE(player->engineMade()) << "no libVLC before a play";
    QSignalSpy play(player->m_playButton, &QPushButton::clicked);
    QSignalSpy pause(player->m_pauseButton, &QPushButton::clicked);
    QSignalSpy stop(player->m_stopButton, &QPushButton::clicked);
    QSignalSpy next(player->m_nextButton, &QPushButton::clicked);
    // Each action presses its own button once.
    w->m_playAction->trigger();
    w->m_pauseAction->trigger();
    w->m_stopAction->trigger();
    w->m_proximaAction->trigger();
    EXPECT_EQ(play.count() + pause.count() + stop.count() + next.count(), 4);

    // A key set in the "ShortCuts" tab acts like "P"; none while the keys are disabled.
    player->m_hotKeys[3]->setKeySequence(QKeySequence(QStringLiteral("Ctrl+F9")));
    emit player->shortcutsChanged();
    QTest::keyClick(w.get(), Qt::Key_F9, Qt::ControlModifier);
    // Ctrl+F9 presses next, the same as "P".
    EXPECT_EQ(next.count(), 2);
    w->m_desabilitarTeclasCheck->setChecked(true);
    QTest::keyClick(w.get(), Qt::Key_F9, Qt::ControlModifier);
    // Disabled, the key presses nothing.
    EXPECT_EQ(next.count(), 2);
    w->m_desabilitarTeclasCheck->setChecked(false);

    // Floating makes the floating window; the shutdown frees it first and the bar player last.
    player->toggleFloat();
    ASSERT_TRUE(player->dockWindow());
    ASSERT_TRUE(exitAndWait(*w));
    const QStringList journal = w->journal();
    const qsizetype dock = journal.indexOf(QStringLiteral("Alert DockPlayer OK"));
    const qsizetype bar = journal.indexOf(QStringLiteral("Alert frmBarPlayA OK"));
    ASSERT_GE(dock, 0);
    // The floating window is freed before the bar player, which is freed just before the forms'
    // line.
    EXPECT_LT(dock, bar);
    EXPECT_EQ(bar + 1, journal.indexOf(QStringLiteral("FechaForms OK")));
}
