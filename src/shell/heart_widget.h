#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class TfrmAdvice;

// The heart outline filling box.
QPainterPath heartPath(const QRectF &box);
// The window region of a shape drawn with antialiasing (and an outline of penWidth) in a window
// of size: the pixels it covers at least half.
QRegion shapeRegion(const QPainterPath &shape, const QSize &size, qreal penWidth);

// The heart's picture: pressing it brings the main window back; it lifts while the pointer is on
// it.
class TCorasonPicture : public QWidget {
public:
    explicit TCorasonPicture(QWidget *parent);

    std::function<void()> onEnter, onLeave, onPress, onClickHook;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// The small heart-shaped window the main window hides into. It starts with a border (it can be
// dragged to its place); a double click makes it a bare heart and back. Its menu drives the
// other tools through hooks: an entry whose hook is empty stays disabled.
class TfrmCorason : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCorason(QWidget *parent = nullptr);
    ~TfrmCorason() override;

    // Shows the widget at m_top/m_left on monitor m_monitor and, the first time, the advice window.
    void showCorason(const QString &where);
    // The main window's hide step: shows the widget for main, which is about to hide. True when
    // the widget is shown.
    bool hideInto(const QWidget *main);
    // The main window's restore step: hides the widget, with or without its border.
    void closeCorason();
    // The floating shortcuts tree below and left of the widget's stored position.
    void doOnAtual();

    // A double click on the shape.
    void toggleActivation();
    bool bordered() const { return m_bordered; }
    // Enables the menu by its hooks and rebuilds the "Launcher" entry; runs as the menu opens.
    void prepareMenu();
    // One tick of m_closeAdviceTimer.
    void onCloseAdviceTick();

    TfrmAdvice *advice() const;
    int monitor() const { return m_monitor; }
    int left() const { return m_left; }
    int top() const { return m_top; }
    QString mess() const { return m_mess; }
    int corasonCount() const { return m_corasonCount; }
    bool showAdvice() const { return m_showAdvice; }

    // Where the widget was last seen; the main window copies its own place in. A monitor number
    // that names no attached monitor (unplugged since) stands for the primary one.
    int m_monitor = 0;
    int m_left = 0;
    int m_top = 0;

    // Hooks of the tools the menu drives.
    std::function<void()> restoreMainHook; // the picture's click
    std::function<void()> playerPlay, playerPause, playerStop, playerNextHook;
    // The main window's utilities menu, copied into "Launcher"; its entry k opens through
    // openLauncherEntryHook(k).
    std::function<QMenu *()> utilitiesMenuHook;
    std::function<void(int tag)> openLauncherEntryHook;
    std::function<void(int top, int left)> showShortcutsTreeHook;
    std::function<void()> workGroupsManage, workGroupsMiniHook;
    std::function<void(bool active)> setScreenRestHook;
    std::function<void(bool disabled)> setShortcutsDisabledHook;
    std::function<void()> endProgramHook;

    TCorasonPicture *m_image1 = nullptr;
    QMenu *m_utilsMenu = nullptr;
    QMenu *mnuPlayer = nullptr, *mnuLauncher = nullptr, *mnuWorkGroups = nullptr,
          *mnuScreenRest = nullptr, *mnuRemote = nullptr;
    QAction *m_playAction = nullptr, *m_pauseAction = nullptr, *m_stopAction = nullptr,
            *m_nextAction = nullptr;
    QAction *m_manageAction = nullptr, *m_miniAction = nullptr;
    QAction *m_restOnAction = nullptr, *m_restOffAction = nullptr;
    QAction *m_enableKeysAction = nullptr, *m_disableKeysAction = nullptr;
    QAction *m_endProgramAction = nullptr;
    QTimer m_closeAdviceTimer;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void applyBorder();
    void trackPosition();
    void pictureEnter();
    void pictureLeave();
    void dropPicture();
    // The picture at rest and lifted, in the widget's coordinates.
    QRect picturePlaces() const;

    QPointer<TfrmAdvice> m_advice;
    bool m_bordered = true;
    bool m_showAdvice = false;
    int m_closeAdviceCount = 0;
    QString m_mess = QStringLiteral("None");
    int m_maximumTop = 0;
    int m_corasonCount = 0;
};
