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
class QVBoxLayout;

// The start-up splash: icon, welcome text, version, a status line, an info memo, progress, the
// start/end times with a running clock, and optional Pause/Play and Stop buttons.
class TformSplash : public QWidget {
    Q_OBJECT
public:
    // The info memo keeps its place up to this many lines, then follows the newest line.
    static constexpr int kInfoLinesBeforeScroll = 5;

    explicit TformSplash(QWidget *parent = nullptr);

    void setIcon(const QIcon &icon);
    void setWelcomeText(const QString &text);
    // Shows "Versão: " + version.
    void setVersionText(const QString &version);
    void changeWorkInfo(const QString &text);
    void addInfo(const QString &line);
    void setProgress(int value);

    void setStartTime(const QDateTime &time);
    void setEndTime(const QDateTime &time);
    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }
    // The interval label shows the time since startClock, once a second, until stopClock.
    void startClock();
    void stopClock();
    bool clockRunning() const;
    void hideTimeLabels();

    void showButtons();
    bool paused() const { return m_paused; }

    QLabel *m_icon = nullptr;
    QLabel *m_welcomeLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_workInfoLabel = nullptr;
    QPlainTextEdit *m_infoMemo = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_startTimeLabel = nullptr;
    QLabel *m_endTimeLabel = nullptr;
    QLabel *m_intervalLabel = nullptr;
    QPushButton *m_pausePlayButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QGroupBox *m_itemsGroup = nullptr;
    QLabel *m_itemLabel = nullptr;
    QLabel *m_indexLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_statusLabel = nullptr;

signals:
    void stopped();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    QFrame *m_frame = nullptr;
    QVBoxLayout *m_outer = nullptr;
    bool m_edge = true; // drawn by paintEvent

private:
    void pausePlay();
    void stop();
    void updateInterval();

    QTimer *m_clockTimer = nullptr;
    QElapsedTimer m_clock;
    QDateTime m_startTime;
    QDateTime m_endTime;
    int m_infoLines = 0;
    // When the bar was last painted at once; see setProgress.
    QElapsedTimer m_progressPainted;
    static constexpr qint64 kRepaintMs = 50;
    bool m_paused = false;
    bool m_placed = false;
};

// The search progress window: a small stay-on-top splash that the folder scans of the player
// and the screen rest drive through four notices. Each notice shows at once, but the window is
// repainted (and pending messages processed) at most once per kFlushIntervalMs.
class TfrmSplashSearchFile : public TformSplash {
    Q_OBJECT
public:
    static constexpr qint64 kFlushIntervalMs = 50;
    using TMsClock = std::function<qint64()>;

    explicit TfrmSplashSearchFile(QWidget *parent = nullptr);

    // Milliseconds of a steady clock; tests pass their own.
    void setClock(TMsClock clock);
    // How many times a notice repainted the window and processed pending messages.
    int repaintCount() const { return m_repaints; }

public slots:
    void begin(const QString &text);
    void item(int index, int count, const QString &text);
    void found(int index, const QString &text);
    void end(const QString &text);

private:
    void flush(bool force);

    TMsClock m_now;
    qint64 m_lastFlush = 0;
    bool m_flushedOnce = false;
    bool m_inFlush = false;
    bool m_forcePending = false;
    int m_repaints = 0;
};

// "000"-style counter text of the item labels.
QString splashCounterText(int value);
