#pragma once

#include <QMainWindow>

// The program's main window.
class TfrmPrincNew : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincNew(QWidget *aParent = nullptr);
};
