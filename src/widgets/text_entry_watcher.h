#pragma once

#include <QObject>

class QWidget;

// Tells when the focus enters or leaves any of the watched text boxes, so that the main window
// can keep its single-key shortcuts off while the user types.
class TTextEntryWatcher : public QObject {
    Q_OBJECT
public:
    explicit TTextEntryWatcher(QObject *parent = nullptr) : QObject(parent) {}
    void watch(QWidget *entry);

signals:
    void focusEntered();
    void focusLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
