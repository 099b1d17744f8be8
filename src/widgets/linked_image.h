#pragma once

#include <QLabel>
#include <QPointer>

#include <optional>

class TRollImage;

// A 12 x 12 picture button linked to a window; a click acts on that window.
class TLinkedImage : public QLabel {
    Q_OBJECT
public:
    static constexpr int kSize = 12;

    explicit TLinkedImage(QWidget *parent = nullptr);

    // The linked window: the one set, else the window of the strip the button sits on.
    QWidget *linkedForm() const;
    void setLinkedForm(QWidget *form) { m_form = form; }
    // The strip the button sits on, when any.
    TRollImage *strip() const;

    // Redraws the picture for the current state (also after a palette change).
    virtual void updatePicture() = 0;

signals:
    void clicked();

protected:
    virtual void act() = 0;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

    QPointer<QWidget> m_form;
};

// Closes the linked window.
class TCLOSEIMAGE : public TLinkedImage {
    Q_OBJECT
public:
    explicit TCLOSEIMAGE(QWidget *parent = nullptr);
    void updatePicture() override;

protected:
    void act() override;
};

// Minimises the application.
class TMINIMIZEIMAGE : public TLinkedImage {
    Q_OBJECT
public:
    explicit TMINIMIZEIMAGE(QWidget *parent = nullptr);
    void updatePicture() override;

protected:
    void act() override;
};

// Fixes the window in place or lets the strip drag it again; mirrors the strip's
// rollAutoMoveForm.
class TFIXIMAGE : public TLinkedImage {
    Q_OBJECT
public:
    explicit TFIXIMAGE(QWidget *parent = nullptr);
    bool movePermitted() const { return m_move; }
    void setMovePermitted(bool value);
    void updatePicture() override;

protected:
    void act() override;

private:
    bool m_move = true;
};

// Makes the window stay on top, or gives it back the style it had before.
class TSTAYONTOPIMAGE : public TLinkedImage {
    Q_OBJECT
public:
    explicit TSTAYONTOPIMAGE(QWidget *parent = nullptr);
    void updatePicture() override;

protected:
    void act() override;

private:
    std::optional<Qt::WindowFlags> m_formStyle;
};

// Minimises every shown top-level window of the program.
void minimizeApplication();
