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

// The heart outline filling aBox.
QPainterPath HeartPath(const QRectF &aBox);
// The window region of a shape drawn with antialiasing (and an outline of aPenWidth) in a window
// of aSize: the pixels it covers at least half.
QRegion ShapeRegion(const QPainterPath &aShape, const QSize &aSize, qreal aPenWidth);

// The heart's picture: pressing it brings the main window back; it lifts while the pointer is on
// it.
class TCorasonPicture : public QWidget {
public:
    explicit TCorasonPicture(QWidget *aParent);

    std::function<void()> p_OnEnter, p_OnLeave, p_OnPress, p_OnClick;

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void enterEvent(QEnterEvent *aEvent) override;
    void leaveEvent(QEvent *aEvent) override;
    void mousePressEvent(QMouseEvent *aEvent) override;
    void mouseReleaseEvent(QMouseEvent *aEvent) override;

private:
    bool FPressed = false;
};

// The small heart-shaped window the main window hides into. It starts with a border (it can be
// dragged to its place); a double click makes it a bare heart and back. Its menu drives the
// other tools through hooks: an entry whose hook is empty stays disabled.
class TfrmCorason : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCorason(QWidget *aParent = nullptr);
    ~TfrmCorason() override;

    // Shows the widget at FTop/FLeft on monitor FMonitor and, the first time, the advice window.
    void ShowCorason(const QString &aWhere);
    // The main window's hide step: shows the widget for aMain, which is about to hide. True when
    // the widget is shown.
    bool HideInto(const QWidget *aMain);
    // The main window's restore step: hides the widget, with or without its border.
    void CloseCorason();
    // The floating shortcuts tree below and left of the widget's stored position.
    void doOnAtual();

    // A double click on the shape.
    void ToggleActivation();
    bool Bordered() const { return FBordered; }
    // Enables the menu by its hooks and rebuilds the "Launcher" entry; runs as the menu opens.
    void PrepareMenu();
    // One tick of tmrCloseAdvice.
    void OnCloseAdviceTick();

    TfrmAdvice *Advice() const;
    int p_Monitor() const { return FMonitor; }
    int p_Left() const { return FLeft; }
    int p_Top() const { return FTop; }
    QString p_Mess() const { return FMess; }
    int CorasonCount() const { return FCorasonCount; }
    bool ShowAdvice() const { return FShowAdvice; }

    // Where the widget was last seen; the main window copies its own place in. A monitor number
    // that names no attached monitor (unplugged since) stands for the primary one.
    int FMonitor = 0;
    int FLeft = 0;
    int FTop = 0;

    // Hooks of the tools the menu drives.
    std::function<void()> p_RestoreMain; // the picture's click
    std::function<void()> p_PlayerPlay, p_PlayerPause, p_PlayerStop, p_PlayerNext;
    // The main window's utilities menu, copied into "Launcher"; its entry k opens through
    // p_OpenLauncherEntry(k).
    std::function<QMenu *()> p_UtilitiesMenu;
    std::function<void(int aTag)> p_OpenLauncherEntry;
    std::function<void(int aTop, int aLeft)> p_ShowShortcutsTree;
    std::function<void()> p_WorkGroupsManage, p_WorkGroupsMini;
    std::function<void(bool aActive)> p_SetScreenRest;
    std::function<void(bool aDisabled)> p_SetShortcutsDisabled;
    std::function<void()> p_EndProgram;

    TCorasonPicture *img1 = nullptr;
    QMenu *pmUtils = nullptr;
    QMenu *mnuPlayer = nullptr, *mnuLauncher = nullptr, *mnuWorkGroups = nullptr,
          *mnuScreenRest = nullptr, *mnuRemote = nullptr;
    QAction *actPlay = nullptr, *actPause = nullptr, *actStop = nullptr, *actNext = nullptr;
    QAction *actManage = nullptr, *actMini = nullptr;
    QAction *actRestOn = nullptr, *actRestOff = nullptr;
    QAction *actEnableKeys = nullptr, *actDisableKeys = nullptr;
    QAction *actEndProgram = nullptr;
    QTimer tmrCloseAdvice;

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void enterEvent(QEnterEvent *aEvent) override;
    void leaveEvent(QEvent *aEvent) override;
    void mouseMoveEvent(QMouseEvent *aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
    void contextMenuEvent(QContextMenuEvent *aEvent) override;
    void closeEvent(QCloseEvent *aEvent) override;

private:
    void BuildMenu();
    void ApplyBorder();
    void TrackPosition();
    void PictureEnter();
    void PictureLeave();
    void DropPicture();
    // The picture at rest and lifted, in the widget's coordinates.
    QRect PicturePlaces() const;

    QPointer<TfrmAdvice> frmAdvice;
    bool FBordered = true;
    bool FShowAdvice = false;
    int FCloseAdviceCount = 0;
    QString FMess = QStringLiteral("None");
    int FMaximumTop = 0;
    int FCorasonCount = 0;
};
