#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// "Fechar Threads": shown while the shutdown waits for background work, with a way out.
class TfrmFecharThreads : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRounds = 10000;

    explicit TfrmFecharThreads(QWidget *parent = nullptr);

    void showCount(int count);
    void advance();
    bool forceRequested() const { return m_force; }

    QLabel *m_countLabel = nullptr;
    QProgressBar *m_threadsProgress = nullptr;
    QPushButton *m_forceButton = nullptr;

private:
    bool m_force = false;
};
