// The player's rules over an engine that plays nothing: track choice, end of track, stale
// events, failures, loads, the slideshow, segments and the stored options.

#include "core/settings_document.h"
#include "core/stop_flag.h"
#include "fake_player_backend.h"
#include "media/player_core.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kStop = -2; // the choice pressed Stop
constexpr int kNone = -3; // nothing chosen, nothing pressed

// Only builds paths "folder/faixaN.mp3" starting at N = 0; no files are written, and the fake
// engine opens nothing.
QStringList audioFiles(int count, const QString &folder = QStringLiteral("/musica")) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("%1/faixa%2.mp3").arg(folder).arg(i));
    return out;
}

// Pairs a core with a fake engine it owns. The engine is declared first, so it exists before the
// core's factory can hand out its address and is destroyed after the core.
struct Player {
    TFakePlayerBackend engine;
    TPlayerCore core{[this] { return &engine; }};
    explicit Player(int rows = 0, TPlayerOptions options = plain()) {
        core.setOptions(options);
        // With the timer off, the slideshow advances only on explicit slideshowTick calls.
        core.setSlideshowTimerEnabled(false);
        // With rows 0 every list stays empty and no kind is made active.
        if (rows > 0) {
            core.fillList(TMediaKind::Audio, audioFiles(rows));
            core.setActiveKind(TMediaKind::Audio);
        }
    }
    // Default options with shuffle off, so track choices are deterministic.
    static TPlayerOptions plain() {
        TPlayerOptions o;
        o.random = false;
        return o;
    }
    TPlayListModel *audio() { return core.model(TMediaKind::Audio); }
};

// r is the row passed to chooseTrack, where -1 lets the core pick by its rules. The unmarked rows
// are cleared before any choice.
struct ChoiceCase {
    const char *name;
    int rows;
    int index; // selected row before the choice (-1: none)
    int r;
    bool playAll;
    bool random;
    bool onlyMarked;
    QList<int> unmarked;
    int expected; // row, or kStop
};

class TrackChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TrackChoice, ChoosesTheRowTheRulesGive) {
    const ChoiceCase &c = GetParam();
    TPlayerOptions o = Player::plain();
    o.playAll = c.playAll;
    o.random = c.random;
    o.onlyMarked = c.onlyMarked;
    Player p(c.rows, o);
    for (int row : c.unmarked)
        p.audio()->setMarked(row, false);
    // The preselection sets the current row, and it must succeed itself.
    if (c.index >= 0) {
        ASSERT_TRUE(p.core.chooseTrack(TMediaKind::Audio, c.index));
    }
    // The spy starts after the preselection, so it counts only the case's own choice.
    QSignalSpy ended(&p.core, &TPlayerCore::playbackEnded);
    const bool chosen = p.core.chooseTrack(TMediaKind::Audio, c.r);
    // kNone means a refusal without stopping: no playbackEnded and the row unchanged.
    if (c.expected == kNone) {
        EXPECT_FALSE(chosen);
        EXPECT_EQ(ended.count(), 0);
        EXPECT_EQ(p.core.index(TMediaKind::Audio), c.index);
    } else if (c.expected == kStop) {
        EXPECT_FALSE(chosen);
        // playbackEnded is expected only when there was a list to end.
        EXPECT_EQ(ended.count(), c.rows > 0 ? 1 : 0);
        EXPECT_EQ(p.core.playStatus(), plStoped);
        // The selection stays where it was.
        EXPECT_EQ(p.core.index(TMediaKind::Audio), c.index);
    } else {
        ASSERT_TRUE(chosen);
        EXPECT_EQ(p.core.index(TMediaKind::Audio), c.expected);
        EXPECT_EQ(p.core.currentFile(TMediaKind::Audio), p.audio()->path(c.expected));
    }
}

// Worked marked cases: from row 0 with rows 1 and 2 unmarked, the next row is 3. From row 3 with 4
// and 0 unmarked, it wraps to 1. In MarkedOnlyShuffle only row 4 stays marked, so shuffle must
// pick 4.
INSTANTIATE_TEST_SUITE_P(
    Player, TrackChoice,
    ::testing::Values(
        ChoiceCase{"RowGiven", 5, -1, 3, true, false, false, {}, 3},
        ChoiceCase{"RowPastTheEnd", 5, 1, 9, true, false, false, {}, kNone},
        ChoiceCase{"NextRow", 5, 1, -1, true, false, false, {}, 2},
        ChoiceCase{"LastWrapsWithRepeat", 5, 4, -1, true, false, false, {}, 0},
        ChoiceCase{"LastStopsWithoutRepeat", 5, 4, -1, false, false, false, {}, kStop},
        // Without "Repetir tudo" and no row yet, the list starts at its first row.
        ChoiceCase{"NoneStartsAtRowZero", 5, -1, -1, false, false, false, {}, 0},
        ChoiceCase{"NoneStartsAtRowZeroRepeat", 5, -1, -1, true, false, false, {}, 0},
        ChoiceCase{"EmptyList", 0, -1, -1, true, false, false, {}, kNone},
        ChoiceCase{"OneRowShuffleReplays", 1, 0, -1, true, true, false, {}, 0},
        ChoiceCase{"MarkedOnlySkips", 5, 0, -1, true, false, true, {1, 2}, 3},
        ChoiceCase{"MarkedOnlyWraps", 5, 3, -1, true, false, true, {4, 0}, 1},
        ChoiceCase{"MarkedOnlyEndsWithoutRepeat", 5, 2, -1, false, false, true, {3, 4}, kStop},
        ChoiceCase{"MarkedOnlyNoneMarked", 3, 0, -1, true, false, true, {0, 1, 2}, kStop},
        ChoiceCase{"MarkedOnlyShuffle", 6, -1, -1, true, true, true, {0, 1, 2, 3, 5}, 4}),
    [](const auto &info) { return std::string(info.param.name); });

// Fifty random choices must stay within rows 0 to 6 and reach more than three different rows.
TEST(PlayerCore, ShuffleDrawsOnlyRowsOfTheList) {
    TPlayerOptions o;
    o.random = true;
    o.playAll = true;
    Player p(7, o);
    QSet<int> seen;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(p.core.chooseTrack(TMediaKind::Audio, -1));
        const int row = p.core.index(TMediaKind::Audio);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 7);
        seen.insert(row);
    }
    EXPECT_GT(seen.size(), 3);
}

// Starting at row 0, two ends move to row 2 with three files opened. The third end either wraps to
// row 0 and keeps playing (playAll) or stops with one playbackEnded.
TEST(PlayerCore, EndOfTrackFollowsTheList) {
    for (const bool repeat : {false, true}) {
        TPlayerOptions o = Player::plain();
        o.playAll = repeat;
        Player p(3, o);
        QSignalSpy ended(&p.core, &TPlayerCore::playbackEnded);
        p.core.playRow(TMediaKind::Audio, 0);
        ASSERT_EQ(p.engine.opened.size(), 1);
        // report sends the serial of the latest open, so the core takes these as events of the
        // current media.
        p.engine.report(TPlayerEventKind::EndReached);
        p.engine.report(TPlayerEventKind::EndReached);
        EXPECT_EQ(p.core.index(TMediaKind::Audio), 2);
        EXPECT_EQ(p.engine.opened.size(), 3);
        p.engine.report(TPlayerEventKind::EndReached);
        if (repeat) {
            EXPECT_EQ(p.core.index(TMediaKind::Audio), 0) << "wraps to the first track";
            EXPECT_EQ(p.engine.opened.last(), p.audio()->path(0));
            EXPECT_EQ(p.core.playStatus(), plPlaying);
            EXPECT_EQ(ended.count(), 0);
        } else {
            EXPECT_EQ(p.engine.opened.size(), 3) << "nothing after the last track";
            EXPECT_EQ(p.core.index(TMediaKind::Audio), 2);
            EXPECT_EQ(p.core.playStatus(), plStoped);
            EXPECT_EQ(ended.count(), 1);
        }
    }
}

// Either autoPlay off or the next button hidden must make the end of a track stop without opening
// another file.
TEST(PlayerCore, EndWithAutoPlayOffOrNextHiddenStops) {
    for (const bool autoPlay : {false, true}) {
        TPlayerOptions o = Player::plain();
        o.autoPlay = autoPlay;
        o.nextVisible = !autoPlay;
        Player p(3, o);
        p.core.playRow(TMediaKind::Audio, 0);
        p.engine.report(TPlayerEventKind::EndReached);
        EXPECT_EQ(p.engine.opened.size(), 1);
        EXPECT_EQ(p.core.playStatus(), plStoped);
    }
}

// reportFor resends the serial of a media already stopped or replaced, and the core is expected to
// ignore events whose serial is not the current one.
TEST(PlayerCore, EventsOfAStoppedOrReplacedMediaAreDropped) {
    Player p(3);
    p.core.playRow(TMediaKind::Audio, 0);
    const auto first = p.engine.serial();
    p.core.stop();
    p.engine.reportFor(first, TPlayerEventKind::EndReached);
    EXPECT_EQ(p.engine.opened.size(), 1) << "an end queued at Stop plays nothing";
    EXPECT_EQ(p.core.playStatus(), plStoped);

    p.core.playRow(TMediaKind::Audio, 0);
    const auto second = p.engine.serial();
    // Next opens row 1 under a new serial. The end and the 99000 ms time sent under the old serial
    // must change neither the row nor the time.
    p.core.next();
    ASSERT_EQ(p.core.index(TMediaKind::Audio), 1);
    p.engine.reportFor(second, TPlayerEventKind::EndReached);
    p.engine.reportFor(second, TPlayerEventKind::TimeChanged, 99000);
    EXPECT_EQ(p.core.index(TMediaKind::Audio), 1) << "an end queued at Next skips nothing";
    // Three opens: row 0 twice and row 1 once.
    EXPECT_EQ(p.engine.opened.size(), 3);
    EXPECT_EQ(p.core.time(), 0);
    EXPECT_EQ(p.core.playStatus(), plPlaying);
}

TEST(PlayerCore, AFailingFileIsPassedAndAllFailingStops) {
    Player p(3);
    p.engine.failing.insert(p.audio()->path(1));
    QSignalSpy failed(&p.core, &TPlayerCore::failed);
    QSignalSpy statuses(&p.core, &TPlayerCore::statusChanged);
    p.core.playRow(TMediaKind::Audio, 1);
    // The event loop runs once before the checks, so work the core queued on failure has a chance
    // to run.
    QCoreApplication::processEvents();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), p.audio()->path(1));
    EXPECT_TRUE(statuses.contains(QVariantList{QVariant::fromValue(plStoped)}));
    // Row 1 fails, so the core is expected to move on and play row 2.
    EXPECT_EQ(p.core.index(TMediaKind::Audio), 2) << "AutoPlay goes past it";
    EXPECT_EQ(p.core.playStatus(), plPlaying);

    // An error the engine reports while playing counts the same.
    p.engine.report(TPlayerEventKind::Error);
    // An Error event on row 2 is expected to move on to row 0.
    EXPECT_EQ(p.core.index(TMediaKind::Audio), 0);

    Player all(3);
    for (const QString &path : all.audio()->paths())
        all.engine.failing.insert(path);
    QSignalSpy ended(&all.core, &TPlayerCore::playbackEnded);
    all.core.playRow(TMediaKind::Audio, 0);
    // Ten loop turns give room for the chain of three failures before the checks.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(all.engine.opens, 3) << "each file is tried once, then the list stops";
    EXPECT_EQ(all.core.playStatus(), plStoped);
    EXPECT_EQ(ended.count(), 1);
}

TEST(PlayerCore, PlayAndNextStartAtTheFirstRowWithoutRepeat) {
    TPlayerOptions o = Player::plain();
    o.playAll = false;
    Player p(o.playAll ? 0 : 0, o);
    p.core.loadPlayList(audioFiles(3));
    // A fresh load makes its first file current: Play plays it.
    p.core.play();
    ASSERT_EQ(p.engine.opened, QStringList{p.audio()->path(0)});

    // fillList leaves no row selected (-1). Next and Play must then start at row 0, not row 1.
    Player q(0, o);
    q.core.fillList(TMediaKind::Audio, audioFiles(3));
    q.core.setActiveKind(TMediaKind::Audio);
    ASSERT_EQ(q.core.index(TMediaKind::Audio), -1);
    q.core.next();
    EXPECT_EQ(q.engine.opened, QStringList{q.audio()->path(0)});
    Player r(0, o);
    r.core.fillList(TMediaKind::Audio, audioFiles(3));
    r.core.setActiveKind(TMediaKind::Audio);
    r.core.play();
    EXPECT_EQ(r.engine.opened, QStringList{r.audio()->path(0)});
}

TEST(PlayerCore, PlayingKindIsTheKindOfTheFileStarted) {
    // The screen rest holds back while a video of ours plays.
    Player p(2);
    p.core.play();
    EXPECT_EQ(p.core.playingKind(), TMediaKind::Audio);
    // A video list is added and its row chosen; playingKind must follow the file Play actually
    // opens.
    p.core.fillList(TMediaKind::Video, {QStringLiteral("/videos/filme.mkv")});
    p.core.setActiveKind(TMediaKind::Video);
    p.core.chooseTrack(TMediaKind::Video, 0);
    p.core.play();
    EXPECT_EQ(p.engine.opened.last(), QStringLiteral("/videos/filme.mkv"));
    EXPECT_EQ(p.core.playingKind(), TMediaKind::Video);
}

// From row 2, two Prior calls reach rows 1 and 0. A third wraps to row 3 with repeat, or leaves
// row 0 current and opens it again without repeat.
TEST(PlayerCore, PriorGoesBackAndWrapsWithRepeat) {
    for (const bool repeat : {true, false}) {
        TPlayerOptions o = Player::plain();
        o.playAll = repeat;
        Player p(4, o);
        p.core.playRow(TMediaKind::Audio, 2);
        p.core.prior();
        EXPECT_EQ(p.core.index(TMediaKind::Audio), 1);
        p.core.prior();
        p.core.prior();
        EXPECT_EQ(p.core.index(TMediaKind::Audio), repeat ? 3 : 0);
        EXPECT_EQ(p.engine.opened.last(), p.audio()->path(repeat ? 3 : 0));
    }
}

TEST(PlayerCore, StopDuringALoadKeepsTheRowsMade) {
    TPlayerOptions o;
    o.random = true;
    Player p(0, o);
    const QStringList items = audioFiles(10);
    // Asking to stop when item 4 is reported keeps only rows 0 to 3.
    p.core.loadPlayList(items, [](int index, int, const QString &) {
        if (index == 4)
            requestStop();
    });
    EXPECT_FALSE(stopRequested()) << "the load clears the stop flag";
    ASSERT_EQ(p.audio()->count(), 4);
    // Forty shuffled Next calls must draw only from the four rows that were kept.
    for (int i = 0; i < 40; ++i) {
        p.core.next();
        ASSERT_LT(p.core.index(TMediaKind::Audio), 4);
    }
    EXPECT_EQ(p.core.model(TMediaKind::Audio)->paths(), items.mid(0, 4));
}

TEST(PlayerCore, ALoadAskedForDuringAFillRunsAfterIt) {
    Player p;
    const QStringList first = audioFiles(6, QStringLiteral("/a"));
    const QStringList second = audioFiles(2, QStringLiteral("/b"));
    QList<int> countsSeen;
    bool asked = false;
    // The nested load is accepted (returns true) but runs only after the first fill ends. All six
    // progress calls still happen, and the second list then replaces the first.
    p.core.loadPlayList(first, [&](int index, int, const QString &) {
        countsSeen.append(p.audio()->count());
        if (index == 2 && !asked) {
            asked = true;
            EXPECT_TRUE(p.core.loadPlayList(second));
        }
    });
    EXPECT_EQ(p.audio()->paths(), second);
    EXPECT_EQ(countsSeen.size(), 6) << "the first fill ran to its end";
}

TEST(PlayerCore, LoadWithPlAddExtendsAndEmptyLoadSaysNoItens) {
    Player p(3);
    // With setPlAdd on, a load appends to the list: 3 rows plus 2 give 5. An empty load returns
    // false, emits one message and leaves the 5 rows.
    p.core.setPlAdd(true);
    p.core.loadPlayList(audioFiles(2, QStringLiteral("/outra")));
    EXPECT_EQ(p.audio()->count(), 5);
    QSignalSpy messages(&p.core, &TPlayerCore::message);
    EXPECT_FALSE(p.core.loadPlayList({}));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("No Itens"));
    EXPECT_EQ(p.audio()->count(), 5);
    // A video list goes to the video model and tab.
    p.core.loadPlayList({QStringLiteral("/v/filme.mkv")});
    EXPECT_EQ(p.core.model(TMediaKind::Video)->count(), 1);
    EXPECT_EQ(p.core.activeKind(), TMediaKind::Video);
}

TEST(PlayerCore, SegmentStopsAtItsEnd) {
    Player p(1);
    // Play from 1000 to 3000 ms: one seek to 1000. Time 2500 keeps playing, and time 3000 reaches
    // the segment end and stops.
    p.core.playMedia(TMediaKind::Audio, p.audio()->path(0), 1000, 3000);
    EXPECT_EQ(p.engine.seeks, QList<qint64>{1000});
    p.engine.report(TPlayerEventKind::LengthChanged, 10000);
    p.engine.report(TPlayerEventKind::TimeChanged, 2500);
    EXPECT_EQ(p.core.playStatus(), plPlaying);
    p.engine.report(TPlayerEventKind::TimeChanged, 3000);
    EXPECT_EQ(p.core.playStatus(), plStoped);

    // A whole file runs past any time.
    p.core.playMedia(TMediaKind::Audio, p.audio()->path(0));
    p.engine.report(TPlayerEventKind::LengthChanged, 10000);
    p.engine.report(TPlayerEventKind::TimeChanged, 9999);
    EXPECT_EQ(p.core.playStatus(), plPlaying);
}

// Pause toggles: the second call resumes both the core and the engine.
TEST(PlayerCore, PauseAndResume) {
    Player p(2);
    p.core.playRow(TMediaKind::Audio, 0);
    p.core.pause();
    EXPECT_EQ(p.core.playStatus(), plPaused);
    EXPECT_TRUE(p.engine.paused);
    p.core.pause();
    EXPECT_EQ(p.core.playStatus(), plPlaying);
    EXPECT_FALSE(p.engine.paused);
}

// The factory runs lazily. Loading a list makes no engine, and Play then Next share the one engine
// made at first play.
TEST(PlayerCore, TheEngineIsMadeOnFirstPlay) {
    int made = 0;
    TFakePlayerBackend engine;
    TPlayerCore core([&] {
        ++made;
        return &engine;
    });
    core.loadPlayList(audioFiles(2));
    EXPECT_EQ(made, 0);
    core.play();
    core.next();
    EXPECT_EQ(made, 1);
}

struct SlideCase {
    const char *name;
    bool playAll;
    int interval;
    int pictures;
    // Ticks until the slideshow is off, and the rows shown on the way.
    int ticks;
    QList<int> shown;
};

class Slideshow : public ::testing::TestWithParam<SlideCase> {};

TEST_P(Slideshow, EachPictureStaysTheInterval) {
    const SlideCase &c = GetParam();
    QTemporaryDir dir;
    QStringList pictures;
    for (int i = 0; i < c.pictures; ++i) {
        pictures.append(dir.filePath(QStringLiteral("foto%1.png").arg(i)));
        // Each picture is a real one-byte file in a temporary directory.
        ASSERT_TRUE(norva::test::writeFile(pictures.last(), "x"));
    }
    TPlayerOptions o = Player::plain();
    o.playAll = c.playAll;
    o.interval = c.interval;
    Player p(0, o);
    p.core.fillList(TMediaKind::Picture, pictures);
    p.core.setActiveKind(TMediaKind::Picture);
    QList<int> shown;
    QObject::connect(&p.core, &TPlayerCore::pictureShown,
                     [&](const QString &path) { shown.append(int(pictures.indexOf(path))); });
    // Play on the picture tab starts the slideshow, showing row 0; each tick moves time forward by
    // one.
    p.core.play();
    ASSERT_TRUE(p.core.slideshowOn());
    int ticks = 0;
    // The cap of 100 ticks makes a slideshow that never ends fail on the count instead of looping
    // forever.
    while (p.core.slideshowOn() && ticks < 100) {
        p.core.slideshowTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(shown, c.shown);
}

// Worked rows: 3 pictures at interval 3 without repeat take 9 ticks, each picture shown 3 ticks,
// then stop. One picture at interval 2 takes 2 ticks. Interval 1 with 4 pictures takes 4 ticks.
INSTANTIATE_TEST_SUITE_P(
    Player, Slideshow,
    ::testing::Values(SlideCase{"ToTheLastWithoutRepeat", false, 3, 3, 9, {0, 1, 2}},
                      SlideCase{"OnePicture", false, 2, 1, 2, {0}},
                      SlideCase{"IntervalOne", false, 1, 4, 4, {0, 1, 2, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

// Two pictures at interval 2: four ticks pass both and wrap to row 0, and the slideshow stays on.
// Turning apImage off through setOptions must stop it at once.
TEST(PlayerCore, SlideshowWithRepeatGoesOnAndStopsWithAutoPlayOff) {
    QTemporaryDir dir;
    QStringList pictures;
    for (int i = 0; i < 2; ++i) {
        pictures.append(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
        ASSERT_TRUE(norva::test::writeFile(pictures.last(), "x"));
    }
    TPlayerOptions o = Player::plain();
    o.interval = 2;
    Player p(0, o);
    p.core.fillList(TMediaKind::Picture, pictures);
    p.core.setActiveKind(TMediaKind::Picture);
    p.core.play();
    for (int i = 0; i < 4; ++i)
        p.core.slideshowTick();
    EXPECT_EQ(p.core.index(TMediaKind::Picture), 0) << "wrapped around";
    EXPECT_TRUE(p.core.slideshowOn());
    o.apImage = false;
    p.core.setOptions(o);
    EXPECT_FALSE(p.core.slideshowOn());
}

TEST(PlayerOptions, WrittenOptionsReadBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VelkorBPlayer.iniEx"));
    TPlayerOptions defaults;
    TPlayerOptions read;
    // With no file, the read returns false and leaves every field at its default.
    EXPECT_FALSE(readPlayerOptions(file, read)) << "no file: nothing read";
    EXPECT_EQ(read, defaults);

    TPlayerOptions o;
    o.autoPlay = false;
    o.subDirs = false;
    o.interval = 42;
    o.apVideo = false;
    o.audioOut = aoDummy;
    o.deinterlace = true;
    o.deinterlaceMode = 7;
    o.hkPlay = QStringLiteral("Ctrl+G");
    o.ssCtrl = false;
    // The round trip is compared with operator==, so every field written must come back equal.
    ASSERT_TRUE(writePlayerOptions(file, o));
    TPlayerOptions back;
    ASSERT_TRUE(readPlayerOptions(file, back));
    EXPECT_EQ(back, o);

    // A file without the keys reads the switches as "0" and keeps the per-kind ones.
    {
        // The document holds only an unrelated key, yet the read succeeds. Missing switches come
        // back false or 0, while apAudio and ssCtrl stay true.
        TIniManager doc(dir.path(), QStringLiteral("Outro"), QStringLiteral(".iniEx"));
        doc.writeKey(QStringLiteral("FormIni"), QStringLiteral("Nada"), 1, ktInt, kNoneName);
        ASSERT_TRUE(doc.save(QStringLiteral("Form ini")));
    }
    TPlayerOptions sparse;
    ASSERT_TRUE(readPlayerOptions(dir.filePath(QStringLiteral("Outro.iniEx")), sparse));
    EXPECT_FALSE(sparse.autoPlay);
    EXPECT_FALSE(sparse.playAll);
    EXPECT_EQ(sparse.interval, 0);
    EXPECT_TRUE(sparse.apAudio);
    EXPECT_TRUE(sparse.ssCtrl);
    // Enum values map to fixed module and mode names.
    EXPECT_EQ(audioOutModule(aoDummy), QStringLiteral("adummy"));
    EXPECT_EQ(audioOutModule(aoPulseAudio), QStringLiteral("pulse"));
    EXPECT_EQ(deinterlaceModeName(1), QStringLiteral("discard"));
}

// The title drops the dots and the extension, so "a.b.mp3" gives "ab", while the display name
// keeps "a.b". New rows start checked. Unchecking row 1 and then inverting the marks swaps which
// path is marked, and each of those two steps emits dataChanged once.
TEST(PlayerModel, RowsCarryNameTitleAndMark) {
    TPlayListModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.append({QStringLiteral("/Música/a.b.mp3"), QStringLiteral("/Música/Song.mp3")});
    EXPECT_EQ(model.data(model.index(0), TPlayListModel::TitleRole).toString(), "ab");
    EXPECT_EQ(model.data(model.index(1), TPlayListModel::TitleRole).toString(), "Song");
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), "a.b");
    EXPECT_EQ(model.data(model.index(1), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    model.setData(model.index(1), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(model.markedPaths(), QStringList{QStringLiteral("/Música/a.b.mp3")});
    model.invertMarks();
    EXPECT_EQ(model.markedPaths(), QStringList{QStringLiteral("/Música/Song.mp3")});
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
