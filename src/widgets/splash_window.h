#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The start-up splash: icon, welcome text, version, a status line, an info memo, progress, the
// start/end times with a running clock, and optional Pause/Play and Stop buttons.
class TformSplash : public QWidget {
    Q_OBJECT
public:
    // The info memo keeps its place up to this many lines, then follows the newest line.
    static constexpr int kInfoLinesBeforeScroll = 5;

    explicit TformSplash(QWidget *aParent = nullptr);

    void SetIcon(const QIcon &aIcon);
    void SetWelcomeText(const QString &aText);
    // Shows "Versão: " + aVersion.
    void SetVersionText(const QString &aVersion);
    void ChangeWorkInfo(const QString &aText);
    void AddInfo(const QString &aLine);
    void SetProgress(int aValue);

    void SetStartTime(const QDateTime &aTime);
    void SetEndTime(const QDateTime &aTime);
    QDateTime StartTime() const { return FStartTime; }
    QDateTime EndTime() const { return FEndTime; }
    // The interval label shows the time since StartClock, once a second, until StopClock.
    void StartClock();
    void StopClock();
    bool ClockRunning() const;
    void HideTimeLabels();

    void ShowButtons();
    bool Paused() const { return FPaused; }

    QLabel *imgIcon = nullptr;
    QLabel *lblWelcome = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblWorkInfo = nullptr;
    QPlainTextEdit *memoInfo = nullptr;
    QProgressBar *pbProgress = nullptr;
    QLabel *lblStartTime = nullptr;
    QLabel *lblEndTime = nullptr;
    QLabel *lblInterval = nullptr;
    QPushButton *btnPausePlay = nullptr;
    QPushButton *btnStop = nullptr;
    QGroupBox *gbItems = nullptr;
    QLabel *lblItem = nullptr;
    QLabel *lblIndex = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblStatus = nullptr;

signals:
    void stopped();

protected:
    void showEvent(QShowEvent *aEvent) override;

    QFrame *FFrame = nullptr;

private:
    void PausePlay();
    void Stop();
    void UpdateInterval();

    QTimer *FClockTimer = nullptr;
    QElapsedTimer FClock;
    QDateTime FStartTime;
    QDateTime FEndTime;
    int FInfoLines = 0;
    bool FPaused = false;
    bool FPlaced = false;
};

// The search progress window: a small stay-on-top splash that the folder scans of the player
// and the screen rest drive through four notices. Each notice shows at once, but the window is
// repainted (and pending messages processed) at most once per kFlushIntervalMs.
class TfrmSplashSearchFile : public TformSplash {
    Q_OBJECT
public:
    static constexpr qint64 kFlushIntervalMs = 50;
    using TMsClock = std::function<qint64()>;

    explicit TfrmSplashSearchFile(QWidget *aParent = nullptr);

    // Milliseconds of a steady clock; tests pass their own.
    void SetClock(TMsClock aClock);
    // How many times a notice repainted the window and processed pending messages.
    int RepaintCount() const { return FRepaints; }

public slots:
    void begin(const QString &aText);
    void item(int aIndex, int aCount, const QString &aText);
    void found(int aIndex, const QString &aText);
    void end(const QString &aText);

private:
    void Flush(bool aForce);

    TMsClock FNow;
    qint64 FLastFlush = 0;
    bool FFlushedOnce = false;
    bool FInFlush = false;
    bool FForcePending = false;
    int FRepaints = 0;
};

// "000"-style counter text of the item labels.
QString SplashCounterText(int aValue);
