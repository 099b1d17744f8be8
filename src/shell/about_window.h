#pragma once

#include "widgets/form_basic.h"

class QLabel;

// What the program is: its title, the file version, the Qt it runs on and a short description.
class TfrmSobre : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget *aParent = nullptr);

    void Inicializar(const QString &aTitle, const QString &aVersion);

    QLabel *lblTitulo = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *lblQt = nullptr;
    QLabel *lblDescricao = nullptr;
};

// The about page of the control panel, under its own header.
class TfrmSobreA : public TfrmSobre {
    Q_OBJECT
public:
    explicit TfrmSobreA(QWidget *aParent = nullptr);
};
