#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TdmNVTools;

// The control panel's "Senha de acesso": sets, changes (the current one required) or removes
// the password asked at every start.
class TfrmAccessPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAccessPassword(TdmNVTools *database, QWidget *parent = nullptr);

    void salvar();
    void remover();
    // Shows what is set now.
    void refresh();

    QLineEdit *m_atualEdit = nullptr;
    QLineEdit *m_novaEdit = nullptr;
    QLineEdit *m_confirmacaoEdit = nullptr;
    QPushButton *m_salvarButton = nullptr;
    QPushButton *m_removerButton = nullptr;
    QLabel *m_stateLabel = nullptr;

signals:
    void focusEntered();
    void focusLeft();

private:
    TdmNVTools *m_database;
};
