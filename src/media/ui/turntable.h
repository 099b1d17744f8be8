#pragma once

// The "Audio" tab's turntable: a record that turns while audio plays and stands still otherwise.

#include <QTimer>
#include <QWidget>

class TTurntable : public QWidget {
    Q_OBJECT
public:
    explicit TTurntable(QWidget *parent = nullptr);
    void setSpinning(bool on);
    bool spinning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
};
