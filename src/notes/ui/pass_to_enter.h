#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TdmNVTools;

// The access password prompt of the start: "Entrar" checks the text; the fourth wrong entry,
// or closing the window, refuses.
class TfrmPassToEnter : public QDialog {
    Q_OBJECT
public:
    using TCheck = std::function<bool(const QString &password)>;

    explicit TfrmPassToEnter(TCheck check, QWidget *parent = nullptr);

    // Shows the prompt modally; true when the password was given.
    bool ask();
    bool result() const { return m_result; }
    int count() const { return m_count; }
    void entrar();

    QLineEdit *m_senhaEdit = nullptr;
    QPushButton *m_entrarButton = nullptr;
    QLabel *m_countLabel = nullptr;

signals:
    void focusEntered();
    void focusLeft();

private:
    TCheck m_check;
    int m_count = 0;
    bool m_result = false;
};

// At every start: true at once when no access password is set; else the prompt, whose right
// password also unlocks the data key of database.
bool askAccessPassword(TdmNVTools &database,
                       const std::function<void(TfrmPassToEnter &)> &bind = {});
