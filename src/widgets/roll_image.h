#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QMenu;
class TLinkedImage;
class TCLOSEIMAGE;
class TMINIMIZEIMAGE;
class TFIXIMAGE;
class TSTAYONTOPIMAGE;

// Edge of the window the strip stands on: left, right, top, bottom.
enum TSentido { sLeftToRight, sRightToLeft, sUpToDown, sDownToUp };
// Collapse, expand.
enum TRollDirection { RollIn, RollOut };
// State taken when the window is loaded: mColapse starts expanded, mExpand starts collapsed.
enum TRollMode { mColapse, mExpand };
// Sizes from the properties, or computed from the window.
enum TSetLimits { slManual, slAuto };
// Buttons on the strip; btAll stands for the first four.
enum TRollButtons { btClose, btMinimize, btFix, btStayOnTop, btAll };

// A set of TRollButtons.
class TSetRollButtons {
public:
    constexpr TSetRollButtons() = default;
    constexpr TSetRollButtons(std::initializer_list<TRollButtons> aButtons) {
        for (TRollButtons b : aButtons)
            insert(b);
    }
    constexpr bool contains(TRollButtons aButton) const { return FBits & bit(aButton); }
    constexpr void insert(TRollButtons aButton) { FBits |= bit(aButton); }
    constexpr void remove(TRollButtons aButton) { FBits &= ~bit(aButton); }
    constexpr bool empty() const { return FBits == 0; }
    constexpr bool operator==(const TSetRollButtons &) const = default;

private:
    static constexpr unsigned bit(TRollButtons aButton) { return 1u << unsigned(aButton); }
    unsigned FBits = 0;
};

// The roll-up strip: a thin handle docked on one edge of a window. A click collapses the window
// to its small size (rolls in) or brings it back to its full size at its former place (rolls
// out); dragging the strip moves the window. A strip that its parent's layout holds keeps the
// layout's place; any other strip docks itself on its edge of its parent.
class TRollImage : public QWidget {
    Q_OBJECT
public:
    // No buttons, left edge, automatic limits, rolling allowed, rolling the owner's window.
    explicit TRollImage(QWidget *aOwner = nullptr);
    ~TRollImage() override;

    // When the window has finished loading: remembers the popup menu, shows the buttons, records
    // the positions and rolls out (mColapse) or in (mExpand).
    void inicialize();
    // Collapses or expands the window; ignored while rolling is not permitted.
    void RollForm(TRollDirection aSentido);
    // Re-applies the size of the current state, then fires OnRollChange.
    void DoChanges();
    // What a click on the strip does: records the expanded place and rolls the other way.
    void Click();

    bool RollPermited() const { return FRollPermited; }
    void setRollPermited(bool aValue) { FRollPermited = aValue; }
    bool RolledIn() const { return FRolledIn; }
    // Always the opposite of RolledIn.
    bool RollState() const { return FRollState; }
    // The state as a direction: RollIn while collapsed.
    TRollDirection CurrentDirection() const { return FRolledIn ? RollIn : RollOut; }

    TSentido RollSentido() const { return FSentido; }
    // Docks the strip on its edge, switches to manual limits, shows the arrow of the way back.
    void setRollSentido(TSentido aValue);
    TRollMode RollMode() const { return FRollMode; }
    void setRollMode(TRollMode aValue) { FRollMode = aValue; }
    TSetLimits FrmSetLimits() const { return FSetLimits; }
    void setFrmSetLimits(TSetLimits aValue);
    TSetRollButtons RollButtons() const { return FRollButtons; }
    void setRollButtons(TSetRollButtons aValue);
    bool RollAutoMoveForm() const { return FAutoMoveForm; }
    void setRollAutoMoveForm(bool aValue);
    bool RollPopupActive() const { return FMenuActive; }
    void setRollPopupActive(bool aValue) { FMenuActive = aValue; }
    bool RollNeedExtraCtrl() const { return FNeedExtraCtrl; }
    void setRollNeedExtraCtrl(bool aValue) { FNeedExtraCtrl = aValue; }

    // The window rolled: the one set, else the strip's own window.
    QWidget *FrmControl() const;
    void setFrmControl(QWidget *aForm);

    int FrmWidthMin() const { return FWidthMin; }
    int FrmWidthMax() const { return FWidthMax; }
    int FrmHeightMin() const { return FHeightMin; }
    int FrmHeightMax() const { return FHeightMax; }
    void setFrmWidthMin(int aValue) { FWidthMin = aValue; }
    void setFrmWidthMax(int aValue) { FWidthMax = aValue; }
    void setFrmHeightMin(int aValue) { FHeightMin = aValue; }
    void setFrmHeightMax(int aValue) { FHeightMax = aValue; }

    // Thickness of the strip across its edge, in pixels.
    int RollThickness() const { return FThickness; }
    void setRollThickness(int aValue);

    // Arrow pictures; an empty picture puts the built-in drawing back.
    QPixmap pictLeftToRight() const { return cPicLeftToRight; }
    QPixmap pictRightToLeft() const { return cPicRightToLeft; }
    QPixmap pictUpToDown() const { return cPicUpToDown; }
    QPixmap pictDownToUp() const { return cPicDownToUp; }
    void setpictLeftToRight(const QPixmap &aPicture);
    void setpictRightToLeft(const QPixmap &aPicture);
    void setpictUpToDown(const QPixmap &aPicture);
    void setpictDownToUp(const QPixmap &aPicture);
    // The arrow now shown.
    TSentido ArrowShown() const { return FArrow; }

    // Button links; setting one adds its button, clearing it removes it.
    TCLOSEIMAGE *RollBtClose() const { return cPicClose; }
    TMINIMIZEIMAGE *RollBtMinimize() const { return cPicMinimize; }
    TFIXIMAGE *RollBtFix() const { return cPicFix; }
    TSTAYONTOPIMAGE *RollBtStayOnTop() const { return cPicStayOnTop; }
    void setRollBtClose(TCLOSEIMAGE *aImage);
    void setRollBtMinimize(TMINIMIZEIMAGE *aImage);
    void setRollBtFix(TFIXIMAGE *aImage);
    void setRollBtStayOnTop(TSTAYONTOPIMAGE *aImage);

    // The popup menu of a plain right click (the strip does not own it).
    void setPopupMenu(QMenu *aMenu);
    // The menu a right click shows now: the generated one after a Ctrl right click.
    QMenu *PopupMenu() const;
    QMenu *GeneratedMenu() const { return FMenu; }

    // Monitor of the window, as last recorded.
    int p_Monitor() const { return FMonitorToStay; }

    int FOriginalTop = 0;
    int FOriginalLeft = 0;
    int FRolledLeft = 0;
    int FRolledTop = 0;
    int FSelfOriginalTop = 0;
    int FSelfOriginalLeft = 0;
    QPoint FTopLeftBeforeMove;
    QPoint FTopLeftAfterMove;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void OnBeforeRollChange(TRollImage *aSender, TRollDirection aState);
    void OnRollChange(TRollImage *aSender, TRollDirection aState);
    void OnBeforeRollMove(TRollImage *aSender, QPoint aPoint);
    void OnRollMove(TRollImage *aSender, QPoint aPoint);
    void OnAfterRollMove(TRollImage *aSender, QPoint aPoint);
    void OnMouseEnter(TRollImage *aSender);
    void OnMouseLeave(TRollImage *aSender);
    void OnClick(TRollImage *aSender);
    // After every roll, in or out.
    void p_OnAfterRoll();

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;
    void mousePressEvent(QMouseEvent *aEvent) override;
    void mouseMoveEvent(QMouseEvent *aEvent) override;
    void mouseReleaseEvent(QMouseEvent *aEvent) override;
    void contextMenuEvent(QContextMenuEvent *aEvent) override;
    void enterEvent(QEnterEvent *aEvent) override;
    void leaveEvent(QEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;
    bool event(QEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    bool Vertical() const { return FSentido == sLeftToRight || FSentido == sRightToLeft; }
    bool InParentLayout() const;
    void WatchParent();
    void Dock();
    void ApplySizePolicy();
    QPoint PosInForm() const;
    void ComputeLimits();
    void ShowArrow(TSentido aArrow);
    void LoadBuiltinPictures();
    QPixmap ArrowPicture(TSentido aArrow) const;
    void SetButton(TRollButtons aButton, TLinkedImage *aImage);
    void PlaceButtons();
    void RecordOriginal();
    void BuildGeneratedMenu();
    void BeginDrag(const QPoint &aGlobal);
    void MoveOwn(const QPoint &aGlobal);
    void PollSystemMove();
    void EndDrag(bool aClickIfStill);

    bool FRollPermited = true;
    bool FRolledIn = false;
    bool FRollState = true;
    TSentido FSentido = sLeftToRight;
    TRollMode FRollMode = mColapse;
    TSetLimits FSetLimits = slAuto;
    TSetRollButtons FRollButtons;
    bool FAutoMoveForm = true;
    bool FMenuActive = false;
    QPointer<QWidget> FForm;
    int FWidthMin = 0;
    int FWidthMax = 0;
    int FHeightMin = 0;
    int FHeightMax = 0;
    int FThickness = 12;

    QPixmap cPicLeftToRight, cPicRightToLeft, cPicUpToDown, cPicDownToUp;
    bool FLeftToRightSet = false, FRightToLeftSet = false, FUpToDownSet = false,
         FDownToUpSet = false;
    TSentido FArrow = sRightToLeft;

    TCLOSEIMAGE *cPicClose = nullptr;
    TMINIMIZEIMAGE *cPicMinimize = nullptr;
    TFIXIMAGE *cPicFix = nullptr;
    TSTAYONTOPIMAGE *cPicStayOnTop = nullptr;

    QMenu *FMenu = nullptr;
    QPointer<QMenu> FOldMenu;
    QPointer<QMenu> FPopup;

    bool FSelfRecorded = false;
    int FMonitorToStay = 0;
    QPointer<QWidget> FWatchedParent;

    // Drag state of one press.
    bool FMoveForm = false;   // left button pressed on the strip
    bool FDragging = false;   // the press turned into a drag
    bool FSystemMove = false; // the window manager is moving the window
    bool FMoved = false;      // the window moved during this press
    int FCountTaps = 0;
    bool FNeedExtraCtrl = false;
    bool FHover = false;
    QPoint FPressGlobal;
    QTimer FMovePoll;
    int FPollsWithoutButton = 0;
};

// Monitor number (index in the screen list) of the screen holding aWindow; the primary one when
// it stands on none.
int MonitorIndexOf(const QWidget *aWindow);
// aStored when a monitor of that number is attached (aCount of them), else aPrimary.
int AttachedMonitorOr(int aStored, int aCount, int aPrimary);
// The same against the screens now attached.
int AttachedMonitorIndex(int aStored);
