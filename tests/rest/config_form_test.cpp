/*
 * Tests the rest-time text helpers, the mapping from type names to kinds, and TConfigFormMan. The
 * manager keeps one configuration per monitor and writes and reads them as sections Monitor0,
 * Monitor1 and so on of MonitoresDesc.iniEx in a given folder. Some tests write that document
 * through TIniManager to see the read defaults and clamping. The last test hands the manager a
 * factory of counting fakes to see that rests and activation windows are freed when replaced.
 */
#include "rest/config_form.h"

#include "core/settings_document.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void writeDoc(const QString &dir, const QString &text) {
    QFile file(dir + "/MonitoresDesc.iniEx");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A document written by the manager itself, then read back by a fresh one.
QString roundTrip(const std::function<void(TConfigFormMan &)> &fill) {
    const QString dir = norva::test::newTestDir("rest-doc");
    {
        // The writing manager is destroyed before the file is opened; the open only checks that a
        // file exists for the caller's fresh manager to read.
        TConfigFormMan man(dir);
        fill(man);
        EXPECT_TRUE(man.iniWrite());
    }
    QFile file(dir + "/MonitoresDesc.iniEx");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return dir;
}

// Most values differ from the new-configuration defaults (transp 255, font "Matrix code font"), so
// a round trip shows they were stored and not just defaulted.
TConfigInfo matrixInfo() {
    TConfigInfo info;
    info.tempoAtivacao = "00:10:00";
    info.tempoLimpezaTela = "00:00:20";
    info.tempoVerificarMess = "00:01:00";
    info.transp = 200;
    info.fontName = "Matrix_vs_Miltown";
    info.caixaAlta = true;
    return info;
}

TEST(RestTime, ParseTable) {
    struct Case {
        const char *text;
        int seconds;
    } cases[] = {
        {"00:01:00", 60},
        {"0:01:00", 60},
        {"01:00:05", 3605},
        {"1:02:03", 3723},
        {"100:00:00", 360000},
        {" 00:00:15 ", 15},
        {"00:00:00", 0},
        // not times: the fallback (7)
        {"", 7},
        {"1:2:3", 7},
        {"00:60:00", 7},
        {"00:00:61", 7},
        {"10:00 PM", 7},
        {"00.01.00", 7},
        {"abc", 7},
        {"-1:00:00", 7},
    };
    // Valid text is hours of any length, then two-digit minutes and seconds below 60, with
    // surrounding spaces trimmed. "1:02:03" gives 3600 + 120 + 3 = 3723, while "1:2:3", "00:60:00"
    // and "-1:00:00" give the fallback 7.
    for (const Case &c : cases)
        EXPECT_EQ(restTimeToSeconds(c.text, 7), c.seconds) << c.text;
    // Formatting pads to two digits but lets hours grow, 150 giving "00:02:30". normalRestTime
    // returns the padded form of valid text, or its second argument otherwise.
    EXPECT_EQ(restTimeText(150), "00:02:30");
    EXPECT_EQ(restTimeText(360000), "100:00:00");
    EXPECT_EQ(normalRestTime("0:01:00", "00:00:30"), "00:01:00");
    EXPECT_EQ(normalRestTime("nada", "00:00:30"), "00:00:30");
}

TEST(RestTime, ZeroIntervalKeepsTimersOff) {
    // Zero and text that is not a time both give 0; valid text gives seconds times 1000.
    EXPECT_EQ(restIntervalMs("00:00:00"), 0);
    EXPECT_EQ(restIntervalMs("lixo"), 0);
    EXPECT_EQ(restIntervalMs("00:00:15"), 15000);
}

TEST(RestKinds, TypesCompareUpperCased) {
    // Comparison ignores case, and both "Slide show" and "SLIDESHOW" count as the slide show. An
    // unknown type such as "Video" is Other rather than None.
    EXPECT_EQ(restKindOf("Nenhum"), TRestKind::None);
    EXPECT_EQ(restKindOf("matrix"), TRestKind::Matrix);
    EXPECT_EQ(restKindOf("Slide show"), TRestKind::SlideShow);
    EXPECT_EQ(restKindOf("SLIDESHOW"), TRestKind::SlideShow);
    EXPECT_EQ(restKindOf("Video"), TRestKind::Other);
}

TEST(ConfigFormMan, NewConfigurationValues) {
    TConfigForm c;
    EXPECT_EQ(c.descanso(), "Nenhum");
    EXPECT_EQ(c.tempoAtivacao(), "00:00:00");
    EXPECT_EQ(c.matrixFont(), "Matrix code font");
    EXPECT_TRUE(c.matrixCaixaAlta());
    EXPECT_EQ(c.monitorId(), -1);
    EXPECT_EQ(c.transp(), 255);
    EXPECT_FALSE(c.autoOpen());
    c.setMonitorId(2);
    EXPECT_EQ(c.monitorIdReal(), 1);
}

TEST(ConfigFormMan, MatrixRoundTrip) {
    const QString dir = roundTrip([](TConfigFormMan &man) {
        man.setAtivo(true);
        // Monitor id 1 with automatic open on; setAtivo stores the manager-wide switch that
        // ativo() reads back.
        man.configAdd(1, "Matrix", matrixInfo(), true);
    });
    TConfigFormMan man(dir);
    man.iniRead();
    ASSERT_EQ(man.count(), 1);
    EXPECT_TRUE(man.ativo());
    const TConfigForm &c = *man.config(0);
    EXPECT_EQ(c.descanso(), "Matrix");
    EXPECT_EQ(c.monitorId(), 1);
    EXPECT_EQ(c.tempoAtivacao(), "00:10:00");
    EXPECT_EQ(c.tempoLimpezaTela(), "00:00:20");
    EXPECT_EQ(c.tempoVerificarMess(), "00:01:00");
    EXPECT_EQ(c.transp(), 200);
    EXPECT_TRUE(c.autoOpen());
    EXPECT_EQ(c.matrixFont(), "Matrix_vs_Miltown");
    EXPECT_TRUE(c.matrixCaixaAlta());
    // Stored as section-level keys of "Monitor0".
    const QString text = man.document().text();
    EXPECT_TRUE(text.contains("Descanso config")) << text.toStdString();
    // Section names count configurations from 0 while the monitor id is 1. The default "x" would
    // show through if TempoMess were missing.
    EXPECT_EQ(man.document()
                  .readKey(QStringLiteral("Monitor0"), QStringLiteral("TempoMess"), kNoneName, "x",
                           ktString)
                  .asString(),
              "00:01:00");
}

TEST(ConfigFormMan, SlideShowSpellingsAndVideo) {
    const QString dir = norva::test::newTestDir("rest-doc");
    writeDoc(dir, QString());
    {
        TConfigFormMan man(dir);
        TConfigInfo pic;
        pic.tempoAtivacao = "00:02:00";
        pic.tempoMudaPic = "00:00:05";
        pic.folderPic = "/tmp/fotos";
        pic.loadAlways = true;
        pic.random = true;
        man.configAdd(1, "Slide show", pic, false);
        man.configAdd(2, "Video", TConfigInfo{}, true);
        // Saving again for the same monitor replaces its values.
        pic.loadAlways = false;
        // A second add for monitor 1 replaces the first in place: the count stays 2, index 0 is
        // still monitor 1, and the new spelling and loadAlways are what get read back.
        man.configAdd(1, "SLIDESHOW", pic, false);
        EXPECT_EQ(man.count(), 2);
        ASSERT_TRUE(man.iniWrite());
    }
    TConfigFormMan man(dir);
    man.iniRead();
    ASSERT_EQ(man.count(), 2);
    const TConfigForm &pic = *man.config(0);
    EXPECT_EQ(pic.kind(), TRestKind::SlideShow);
    EXPECT_EQ(pic.descanso(), "SLIDESHOW");
    EXPECT_EQ(pic.tempoMudaPic(), "00:00:05");
    EXPECT_EQ(pic.folderPic(), "/tmp/fotos");
    EXPECT_FALSE(pic.loadAlways());
    EXPECT_TRUE(pic.random());
    EXPECT_FALSE(pic.autoOpen());
    const TConfigForm &video = *man.config(1);
    EXPECT_EQ(video.descanso(), "Video");
    EXPECT_EQ(video.kind(), TRestKind::Other);
    // "Video" is stored with "Type" only.
    TIniManager &doc = man.document();
    // getSection selects Monitor1, and section() then returns it for the key count.
    ASSERT_TRUE(doc.getSection(QStringLiteral("Monitor1")));
    EXPECT_EQ(doc.section()->keyCount(), 1);
}

TEST(ConfigFormMan, ReadsEveryMonitorSectionWithoutStatus) {
    const QString dir = norva::test::newTestDir("rest-doc");
    {
        // Written straight through TIniManager with no status key, so ativo reads false; Monitor0
        // has only Type and MonitorID.
        TIniManager doc(dir, "MonitoresDesc", ".iniEx");
        doc.writeKey("Monitor0", "Type", QStringLiteral("Matrix"), ktString, kNoneName);
        doc.writeKey("Monitor0", "MonitorID", 1, ktInt, kNoneName);
        doc.writeKey("Monitor1", "Type", QStringLiteral("Slide show"), ktString, kNoneName);
        doc.writeKey("Monitor1", "MonitorID", 2, ktInt, kNoneName);
        doc.writeKey("Monitor1", "Transp", 10, ktInt, kNoneName);
        doc.writeKey("Monitor1", "TempoAtivacao", QStringLiteral("10:00 PM"), ktString, kNoneName);
        ASSERT_TRUE(doc.save("Descanso config"));
    }
    TConfigFormMan man(dir);
    man.iniRead();
    ASSERT_EQ(man.count(), 2);
    EXPECT_FALSE(man.ativo());
    const TConfigForm &matrix = *man.config(0);
    // Read defaults of the table.
    EXPECT_EQ(matrix.tempoAtivacao(), "00:01:00");
    EXPECT_EQ(matrix.tempoLimpezaTela(), "00:00:15");
    EXPECT_EQ(matrix.tempoVerificarMess(), "00:05:00");
    EXPECT_EQ(matrix.matrixFont(), "Matrix_vs_Miltown");
    EXPECT_FALSE(matrix.matrixCaixaAlta());
    EXPECT_EQ(matrix.transp(), 255);
    EXPECT_TRUE(matrix.autoOpen());
    const TConfigForm &pic = *man.config(1);
    EXPECT_EQ(pic.monitorId(), 2);
    EXPECT_EQ(pic.transp(), kMinRestOpacity);   // raised: never an invisible window
    EXPECT_EQ(pic.tempoAtivacao(), "00:01:00"); // not a time: the default
    EXPECT_EQ(pic.folderPic(), "None");
    EXPECT_EQ(pic.tempoMudaPic(), "00:00:30");
}

TEST(ConfigFormMan, EmptyDocumentGivesNoConfigurations) {
    // A new folder with no document gives no configurations, index -1 and no match for monitor 1.
    TConfigFormMan man(norva::test::newTestDir("rest-doc"));
    man.iniRead();
    EXPECT_EQ(man.count(), 0);
    EXPECT_EQ(man.index(), -1);
    EXPECT_EQ(man.configFind(1), -1);
}

TEST(ConfigFormMan, FewerConfigurationsLeaveNoStaleSection) {
    const QString dir = norva::test::newTestDir("rest-doc");
    {
        TIniManager doc(dir, "MonitoresDesc", ".iniEx");
        for (int i = 0; i < 3; ++i) {
            doc.writeKey(QStringLiteral("Monitor%1").arg(i), "Type", QStringLiteral("Nenhum"),
                         ktString, kNoneName);
            doc.writeKey(QStringLiteral("Monitor%1").arg(i), "MonitorID", i + 1, ktInt, kNoneName);
        }
        ASSERT_TRUE(doc.save("Descanso config"));
    }
    {
        TConfigFormMan man(dir);
        TConfigInfo none;
        // Writing one configuration over a document of three must drop Monitor1 and Monitor2, or
        // the fresh read would count 3.
        man.configAdd(1, "Nenhum", none, true);
        ASSERT_TRUE(man.iniWrite());
    }
    TConfigFormMan man(dir);
    man.iniRead();
    EXPECT_EQ(man.count(), 1);
}

TEST(ConfigFormMan, IdleLimit) {
    TConfigFormMan man(norva::test::newTestDir("rest-doc"));
    EXPECT_EQ(man.idleLimit(), 0);
    TConfigInfo a = matrixInfo();
    a.tempoAtivacao = "00:01:00";
    man.configAdd(1, "Matrix", a, true);
    TConfigInfo b = matrixInfo();
    b.tempoAtivacao = "00:01:03";
    man.configAdd(2, "Matrix", b, true);
    // The expectations fit a limit that starts at the first activation time plus 5 and is raised
    // to a later time plus 5 only when that time is above it: 60 gives 65, 63 leaves 65, and 120
    // (written "0:02:00") gives 125.
    EXPECT_EQ(man.idleLimit(), 65); // 63 is not above 65
    b.tempoAtivacao = "0:02:00";
    man.configAdd(2, "Matrix", b, true);
    EXPECT_EQ(man.idleLimit(), 125);
    EXPECT_EQ(kDefaultIdleLimit, 180);
}

// Rest objects and activation windows made by a counting factory.
struct TCounts {
    // Each fake raises the alive counts in its constructor and lowers them in its destructor, so a
    // count left above expected after replacement means an object was kept; windowsMade only
    // rises.
    int restsAlive = 0;
    int windowsAlive = 0;
    int windowsMade = 0;
};

class TFakeRest : public IRestObject {
public:
    explicit TFakeRest(TCounts &counts) : m_counts(counts) { ++m_counts.restsAlive; }
    ~TFakeRest() override { --m_counts.restsAlive; }
    void show() override { m_status = kStatusShowing; }
    void close() override { m_status = kStatusClosed; }
    QString status() const override { return m_status; }

private:
    TCounts &m_counts;
    QString m_status = kStatusClosed;
};

class TFakeActivation : public IActivationWindow {
public:
    explicit TFakeActivation(TCounts &counts) : m_counts(counts) {
        ++m_counts.windowsAlive;
        ++m_counts.windowsMade;
    }
    ~TFakeActivation() override { --m_counts.windowsAlive; }
    void showWindow() override { m_shown = true; }
    void hideWindow() override { m_shown = false; }
    void closeWindow() override { m_shown = false; }
    bool isShown() const override { return m_shown; }

private:
    TCounts &m_counts;
    bool m_shown = false;
};

// The lambdas hold counts by reference, so counts must outlive every use of the factory. Slide
// shows reuse the matrix maker.
TRestFactory countingFactory(TCounts &counts) {
    TRestFactory f;
    f.matrix = [&counts](const TConfigForm &) { return std::make_unique<TFakeRest>(counts); };
    f.slideShow = f.matrix;
    f.activation = [&counts](TAtivarObj &) { return std::make_unique<TFakeActivation>(counts); };
    return f;
}

TEST(ConfigFormMan, SavingAgainFreesEarlierRestsAndActivationWindows) {
    TCounts counts;
    const QString dir = norva::test::newTestDir("rest-doc");
    TConfigFormMan man(dir, countingFactory(counts));
    // Two rounds of add, write, read and show with automatic open off, which needs an activation
    // window. If the second read kept the first round's objects, the alive counts below would be
    // 2.
    for (int round = 0; round < 2; ++round) {
        man.configAdd(1, "Matrix", matrixInfo(), false);
        ASSERT_TRUE(man.iniWrite());
        man.iniRead();
        man.showActivationWindows();
    }
    EXPECT_EQ(counts.restsAlive, 1);
    EXPECT_EQ(counts.windowsAlive, 1);
    ASSERT_EQ(man.ativarMan()->count(), 1);
    TAtivarObj *entry = man.ativarMan()->at(0);
    EXPECT_TRUE(entry->window()->isShown());
    // The entry points at the live rest: its button shows it.
    EXPECT_EQ(entry->rest(), man.config(0)->rest());
    entry->activate();
    EXPECT_EQ(man.config(0)->rest()->status(), kStatusShowing);

    // Turned automatic: no activation entry is left behind.
    man.configAdd(1, "Matrix", matrixInfo(), true);
    EXPECT_EQ(counts.windowsAlive, 0);
    EXPECT_EQ(man.config(0)->manualObj(), nullptr);
    man.closeAll();
    EXPECT_EQ(counts.windowsAlive, 0);
}

} // namespace
