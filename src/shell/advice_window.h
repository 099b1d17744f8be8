#pragma once

#include <QWidget>

class QToolButton;

// The card shown beside the heart the first time it appears in a run: what the heart is for and
// how to use it. It closes itself after a few seconds, or by its "X".
class TfrmAdvice : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAdvice(QWidget *parent = nullptr);

    QToolButton *m_closeButton = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
};
