/*
 * Builds the access-password panel and hands every change to the database's secret store. salvar()
 * checks the new password against its confirmation locally, then calls setAccessPassword with the
 * current and new passwords. remover() calls it with an empty new password, which removes the
 * protection. After a success the three fields are cleared, and refresh() updates the state label.
 * Focus entering or leaving the three fields is passed on through focusEntered and focusLeft.
 */
#include "notes/ui/access_password_page.h"

#include "core/alert.h"
#include "core/log.h"
#include "notes/notes_database.h"
#include "widgets/text_entry_watcher.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAccessPassword::TfrmAccessPassword(TdmNVTools *database, QWidget *parent)
    : QWidget(parent), m_database(database) {
    setObjectName(QStringLiteral("frmAccessPassword"));
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(QStringLiteral("A senha de acesso é pedida a cada início do Norva "
                                           "Tools e protege as senhas guardadas dos logins."),
                            this);
    info->setWordWrap(true);
    layout->addWidget(info);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("lblEstado"));
    layout->addWidget(m_stateLabel);
    auto *form = new QFormLayout;
    // Each of the three entries masks its input and shows its hint as placeholder text.
    auto edit = [this](const QString &name, const QString &hint) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setEchoMode(QLineEdit::Password);
        e->setPlaceholderText(hint);
        return e;
    };
    m_atualEdit = edit(QStringLiteral("edtAtual"), QStringLiteral("Digite a senha atual"));
    m_novaEdit = edit(QStringLiteral("edtNova"), QStringLiteral("Digite a nova senha"));
    m_confirmacaoEdit =
        edit(QStringLiteral("edtConfirmacao"), QStringLiteral("Confirme a nova senha"));
    form->addRow(QStringLiteral("Senha atual"), m_atualEdit);
    form->addRow(QStringLiteral("Nova senha"), m_novaEdit);
    form->addRow(QStringLiteral("Confirmação"), m_confirmacaoEdit);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_removerButton = new QPushButton(QStringLiteral("Remover senha"), this);
    m_salvarButton = new QPushButton(QStringLiteral("Salvar"), this);
    buttons->addWidget(m_removerButton);
    buttons->addWidget(m_salvarButton);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(m_salvarButton, &QPushButton::clicked, this, &TfrmAccessPassword::salvar);
    connect(m_removerButton, &QPushButton::clicked, this, &TfrmAccessPassword::remover);
    auto *watcher = new TTextEntryWatcher(this);
    for (QLineEdit *e : {m_atualEdit, m_novaEdit, m_confirmacaoEdit})
        watcher->watch(e);
    connect(watcher, &TTextEntryWatcher::focusEntered, this, &TfrmAccessPassword::focusEntered);
    connect(watcher, &TTextEntryWatcher::focusLeft, this, &TfrmAccessPassword::focusLeft);
    refresh();
}

void TfrmAccessPassword::refresh() {
    // A null database reads as no password set.
    const bool set = m_database && m_database->secrets().hasAccessPassword();
    m_stateLabel->setText(set ? QStringLiteral("Há uma senha de acesso definida.")
                              : QStringLiteral("Nenhuma senha de acesso definida."));
    // With no password set, the current field and the remove button are disabled;
    // setAccessPassword does not look at current in that case.
    m_atualEdit->setEnabled(set);
    m_removerButton->setEnabled(set);
}

void TfrmAccessPassword::salvar() {
    if (!m_database)
        return;
    // An empty new password is refused here because the store would treat it as removal, which
    // only remover() asks for.
    if (m_novaEdit->text().isEmpty()) {
        showAlert(QStringLiteral("Digite a nova senha"), talWarning);
        return;
    }
    if (m_novaEdit->text() != m_confirmacaoEdit->text()) {
        showAlert(QStringLiteral("A nova senha e a confirmação não conferem"), talWarning);
        return;
    }
    QString error;
    // The wait cursor covers the Argon2id hashing and derives, which can take a while at the
    // interactive costs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok =
        m_database->secrets().setAccessPassword(m_atualEdit->text(), m_novaEdit->text(), &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        addLog(QStringLiteral("Senha de acesso não gravada: ") + error);
        showAlert(QStringLiteral("Senha de acesso não gravada: ") + error, talWarning);
        return;
    }
    // The fields are cleared only on success, so a failed attempt can be corrected and retried.
    for (QLineEdit *e : {m_atualEdit, m_novaEdit, m_confirmacaoEdit})
        e->clear();
    refresh();
    showAlert(QStringLiteral("Senha de acesso gravada"), talInformation);
}

void TfrmAccessPassword::remover() {
    if (!m_database)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The current password comes from the same field as in salvar(); if a password is set and the
    // field is wrong, the store refuses before writing anything.
    const bool ok = m_database->secrets().setAccessPassword(m_atualEdit->text(), QString(), &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        showAlert(QStringLiteral("Senha de acesso não removida: ") + error, talWarning);
        return;
    }
    for (QLineEdit *e : {m_atualEdit, m_novaEdit, m_confirmacaoEdit})
        e->clear();
    refresh();
    showAlert(QStringLiteral("Senha de acesso removida"), talInformation);
}
