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

    explicit TfrmFecharThreads(QWidget *aParent = nullptr);

    void ShowCount(int aCount);
    void Advance();
    bool ForceRequested() const { return FForce; }

    QLabel *lblCount = nullptr;
    QProgressBar *pbThreads = nullptr;
    QPushButton *btnForce = nullptr;

private:
    bool FForce = false;
};
