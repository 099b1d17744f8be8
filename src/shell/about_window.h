#pragma once

#include "widgets/form_basic.h"

class QLabel;

// What the program is: its title, the file version, the Qt it runs on and a short description.
class TfrmSobre : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget *parent = nullptr);

    void inicializar(const QString &title, const QString &version);

    QLabel *m_tituloLabel = nullptr;
    QLabel *m_versaoLabel = nullptr;
    QLabel *m_qtLabel = nullptr;
    QLabel *m_descricaoLabel = nullptr;
};

// The about page of the control panel, under its own header.
class TfrmSobreA : public TfrmSobre {
    Q_OBJECT
public:
    explicit TfrmSobreA(QWidget *parent = nullptr);
};
