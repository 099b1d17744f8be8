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
    constexpr TSetRollButtons(std::initializer_list<TRollButtons> buttons) {
        for (TRollButtons b : buttons)
            insert(b);
    }
    constexpr bool contains(TRollButtons button) const { return m_bits & bit(button); }
    constexpr void insert(TRollButtons button) { m_bits |= bit(button); }
    constexpr void remove(TRollButtons button) { m_bits &= ~bit(button); }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr bool operator==(const TSetRollButtons &) const = default;

private:
    static constexpr unsigned bit(TRollButtons button) { return 1u << unsigned(button); }
    unsigned m_bits = 0;
};

// The roll-up strip: a thin handle docked on one edge of a window. A click collapses the window
// to its small size (rolls in) or brings it back to its full size at its former place (rolls
// out); dragging the strip moves the window. A strip that its parent's layout holds keeps the
// layout's place; any other strip docks itself on its edge of its parent.
class TRollImage : public QWidget {
    Q_OBJECT
public:
    // No buttons, left edge, automatic limits, rolling allowed, rolling the owner's window.
    explicit TRollImage(QWidget *owner = nullptr);
    ~TRollImage() override;

    // When the window has finished loading: remembers the popup menu, shows the buttons, records
    // the positions and rolls out (mColapse) or in (mExpand).
    void initialize();
    // Collapses or expands the window; ignored while rolling is not permitted.
    void rollForm(TRollDirection sentido);
    // Re-applies the size of the current state, then fires onRollChange.
    void doChanges();
    // What a click on the strip does: records the expanded place and rolls the other way.
    void click();

    bool rollPermitted() const { return m_rollPermitted; }
    void setRollPermitted(bool value) { m_rollPermitted = value; }
    bool rolledIn() const { return m_rolledIn; }
    // Always the opposite of rolledIn.
    bool rollState() const { return m_rollState; }
    // The state as a direction: RollIn while collapsed.
    TRollDirection currentDirection() const { return m_rolledIn ? RollIn : RollOut; }

    TSentido rollSentido() const { return m_sentido; }
    // Docks the strip on its edge, switches to manual limits, shows the arrow of the way back.
    void setRollSentido(TSentido value);
    TRollMode rollMode() const { return m_rollMode; }
    void setRollMode(TRollMode value) { m_rollMode = value; }
    TSetLimits frmSetLimits() const { return m_setLimits; }
    void setFrmSetLimits(TSetLimits value);
    TSetRollButtons rollButtons() const { return m_rollButtons; }
    void setRollButtons(TSetRollButtons value);
    bool rollAutoMoveForm() const { return m_autoMoveForm; }
    void setRollAutoMoveForm(bool value);
    bool rollPopupActive() const { return m_menuActive; }
    void setRollPopupActive(bool value) { m_menuActive = value; }
    bool rollNeedExtraCtrl() const { return m_needExtraCtrl; }
    void setRollNeedExtraCtrl(bool value) { m_needExtraCtrl = value; }

    // The window rolled: the one set, else the strip's own window.
    QWidget *frmControl() const;
    void setFrmControl(QWidget *form);

    int frmWidthMin() const { return m_widthMin; }
    int frmWidthMax() const { return m_widthMax; }
    int frmHeightMin() const { return m_heightMin; }
    int frmHeightMax() const { return m_heightMax; }
    void setFrmWidthMin(int value) { m_widthMin = value; }
    void setFrmWidthMax(int value) { m_widthMax = value; }
    void setFrmHeightMin(int value) { m_heightMin = value; }
    void setFrmHeightMax(int value) { m_heightMax = value; }

    // Thickness of the strip across its edge, in pixels.
    int rollThickness() const { return m_thickness; }
    void setRollThickness(int value);

    // Arrow pictures; an empty picture puts the built-in drawing back.
    QPixmap pictLeftToRight() const { return m_leftToRightPicture; }
    QPixmap pictRightToLeft() const { return m_rightToLeftPicture; }
    QPixmap pictUpToDown() const { return m_upToDownPicture; }
    QPixmap pictDownToUp() const { return m_downToUpPicture; }
    void setpictLeftToRight(const QPixmap &picture);
    void setpictRightToLeft(const QPixmap &picture);
    void setpictUpToDown(const QPixmap &picture);
    void setpictDownToUp(const QPixmap &picture);
    // The arrow now shown.
    TSentido arrowShown() const { return m_arrow; }

    // Button links; setting one adds its button, clearing it removes it.
    TCLOSEIMAGE *rollBtClose() const { return m_closePicture; }
    TMINIMIZEIMAGE *rollBtMinimize() const { return m_minimizePicture; }
    TFIXIMAGE *rollBtFix() const { return m_fixPicture; }
    TSTAYONTOPIMAGE *rollBtStayOnTop() const { return m_stayOnTopPicture; }
    void setRollBtClose(TCLOSEIMAGE *image);
    void setRollBtMinimize(TMINIMIZEIMAGE *image);
    void setRollBtFix(TFIXIMAGE *image);
    void setRollBtStayOnTop(TSTAYONTOPIMAGE *image);

    // The popup menu of a plain right click (the strip does not own it).
    void setPopupMenu(QMenu *menu);
    // The menu a right click shows now: the generated one after a Ctrl right click.
    QMenu *popupMenu() const;
    QMenu *generatedMenu() const { return m_menu; }

    // Monitor of the window, as last recorded.
    int monitor() const { return m_monitorToStay; }

    int m_originalTop = 0;
    int m_originalLeft = 0;
    int m_rolledLeft = 0;
    int m_rolledTop = 0;
    int m_selfOriginalTop = 0;
    int m_selfOriginalLeft = 0;
    QPoint m_topLeftBeforeMove;
    QPoint m_topLeftAfterMove;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void onBeforeRollChange(TRollImage *sender, TRollDirection state);
    void onRollChange(TRollImage *sender, TRollDirection state);
    void onBeforeRollMove(TRollImage *sender, QPoint point);
    void onRollMove(TRollImage *sender, QPoint point);
    void onAfterRollMove(TRollImage *sender, QPoint point);
    void onMouseEnter(TRollImage *sender);
    void onMouseLeave(TRollImage *sender);
    void onClick(TRollImage *sender);
    // After every roll, in or out.
    void onAfterRoll();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool vertical() const { return m_sentido == sLeftToRight || m_sentido == sRightToLeft; }
    bool inParentLayout() const;
    void watchParent();
    void dock();
    void applySizePolicy();
    QPoint posInForm() const;
    void computeLimits();
    void showArrow(TSentido arrow);
    void loadBuiltinPictures();
    QPixmap arrowPicture(TSentido arrow) const;
    void setButton(TRollButtons button, TLinkedImage *image);
    void placeButtons();
    void recordOriginal();
    void buildGeneratedMenu();
    void beginDrag(const QPoint &global);
    void moveOwn(const QPoint &global);
    void pollSystemMove();
    void endDrag(bool clickIfStill);

    bool m_rollPermitted = true;
    bool m_rolledIn = false;
    bool m_rollState = true;
    TSentido m_sentido = sLeftToRight;
    TRollMode m_rollMode = mColapse;
    TSetLimits m_setLimits = slAuto;
    TSetRollButtons m_rollButtons;
    bool m_autoMoveForm = true;
    bool m_menuActive = false;
    QPointer<QWidget> m_form;
    int m_widthMin = 0;
    int m_widthMax = 0;
    int m_heightMin = 0;
    int m_heightMax = 0;
    int m_thickness = 12;

    QPixmap m_leftToRightPicture, m_rightToLeftPicture, m_upToDownPicture, m_downToUpPicture;
    bool m_leftToRightSet = false, m_rightToLeftSet = false, m_upToDownSet = false,
         m_downToUpSet = false;
    TSentido m_arrow = sRightToLeft;

    TCLOSEIMAGE *m_closePicture = nullptr;
    TMINIMIZEIMAGE *m_minimizePicture = nullptr;
    TFIXIMAGE *m_fixPicture = nullptr;
    TSTAYONTOPIMAGE *m_stayOnTopPicture = nullptr;

    QMenu *m_menu = nullptr;
    QPointer<QMenu> m_oldMenu;
    QPointer<QMenu> m_popup;

    bool m_selfRecorded = false;
    int m_monitorToStay = 0;
    QPointer<QWidget> m_watchedParent;

    // Drag state of one press.
    bool m_moveForm = false;   // left button pressed on the strip
    bool m_dragging = false;   // the press turned into a drag
    bool m_systemMove = false; // the window manager is moving the window
    bool m_moved = false;      // the window moved during this press
    int m_countTaps = 0;
    bool m_needExtraCtrl = false;
    bool m_hover = false;
    QPoint m_pressGlobal;
    QTimer m_movePoll;
    int m_pollsWithoutButton = 0;
};

// Monitor number (index in the screen list) of the screen holding window; the primary one when
// it stands on none.
int monitorIndexOf(const QWidget *window);
// stored when a monitor of that number is attached (count of them), else primary.
int attachedMonitorOr(int stored, int count, int primary);
// The same against the screens now attached.
int attachedMonitorIndex(int stored);
