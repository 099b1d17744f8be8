#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The title header of the tool windows: a picture at the left, a teal gradient panel with the
// header text in white, and an "X" button at the right end.
class TFrameTop : public QFrame {
    Q_OBJECT
public:
    explicit TFrameTop(QWidget *parent = nullptr);

    QString frameTopTitle() const { return m_frametopTitle; }
    void setFrameTopTitle(const QString &title);

    QLabel *m_image1 = nullptr;
    QLabel *m_titleLabel = nullptr;
    // Does nothing by itself; a window that wants it to close binds its click.
    QPushButton *m_closeFormButton = nullptr;

private:
    QString m_frametopTitle;
};

// The basic tool window: the header frame on top, the window's own content below it. Tool
// windows float as top-level windows or are docked into a page of another window.
class TformBasic : public QWidget {
    Q_OBJECT
public:
    // The header text starts as the caption; a derived window may set another one afterwards.
    explicit TformBasic(const QString &caption, QWidget *parent = nullptr);

    TFrameTop *m_topBasicFrame = nullptr;
    // The content area below the header; derived windows give it their layout.
    QWidget *clientArea() const { return m_client; }

private:
    QWidget *m_client = nullptr;
};

// Manual docking: control is re-parented into site, filling it (client alignment). A site with
// a layout gets the control appended to it; a site without one gets a fresh layout.
void dockControl(QWidget *control, QWidget *site);
// Takes control out of its site into a top-level window of its own (not shown).
void floatControl(QWidget *control);
