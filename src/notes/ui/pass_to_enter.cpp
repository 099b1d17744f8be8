/*
 * Builds a modal prompt for the access password: a label, a masked entry, a failure counter and an
 * Entrar button. ask runs the dialog and returns m_result. entrar tests the text through the
 * supplied check and accepts on success; after the fourth failure it rejects. askAccessPassword
 * shows the prompt only when the database has an access password, with database.unlock as the
 * check.
 */
#include "notes/ui/pass_to_enter.h"

#include "notes/notes_database.h"
#include "widgets/form_placement.h"
#include "widgets/text_entry_watcher.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_check may be empty, and entrar then treats every entry as wrong.
TfrmPassToEnter::TfrmPassToEnter(TCheck check, QWidget *parent)
    : QDialog(parent), m_check(std::move(check)) {
    setObjectName(QStringLiteral("frmPassToEnter"));
    setWindowTitle(QStringLiteral("frmPassToEnter"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Por favor digite a senha de acesso"), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    m_senhaEdit = new QLineEdit(this);
    m_senhaEdit->setObjectName(QStringLiteral("edtSenha"));
    m_senhaEdit->setEchoMode(QLineEdit::Password);
    m_senhaEdit->setPlaceholderText(QStringLiteral("Digite sua senha aqui"));
    m_senhaEdit->setToolTip(QStringLiteral("Digite sua senha aqui"));
    m_senhaEdit->setMinimumWidth(260);
    layout->addWidget(m_senhaEdit);
    auto *row = new QHBoxLayout;
    m_countLabel = new QLabel(QStringLiteral("0"), this);
    m_countLabel->setObjectName(QStringLiteral("lblCount"));
    row->addWidget(m_countLabel);
    row->addStretch();
    m_entrarButton = new QPushButton(QStringLiteral("Entrar"), this);
    m_entrarButton->setDefault(true);
    row->addWidget(m_entrarButton);
    layout->addLayout(row);
    connect(m_entrarButton, &QPushButton::clicked, this, &TfrmPassToEnter::entrar);
    auto *watcher = new TTextEntryWatcher(this);
    watcher->watch(m_senhaEdit);
    connect(watcher, &TTextEntryWatcher::focusEntered, this, &TfrmPassToEnter::focusEntered);
    connect(watcher, &TTextEntryWatcher::focusLeft, this, &TfrmPassToEnter::focusLeft);
    m_senhaEdit->setFocus();
    // Sizing first lets placeForm work with the dialog's final size.
    adjustSize();
    placeForm(this, 5, 0);
}

bool TfrmPassToEnter::ask() {
    // Reset so that a success from an earlier ask does not carry over. Closing the window without
    // Entrar then returns false.
    m_result = false;
    m_senhaEdit->setFocus();
    exec();
    return m_result;
}

void TfrmPassToEnter::entrar() {
    // Argon2 takes a moment: say so, and take no second click meanwhile.
    m_entrarButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With an empty m_check the && short-circuits and the password counts as wrong.
    const bool right = m_check && m_check(m_senhaEdit->text());
    QApplication::restoreOverrideCursor();
    m_entrarButton->setEnabled(true);
    // Cleared on both outcomes, so no password stays in the field.
    m_senhaEdit->clear();
    if (right) {
        m_result = true;
        accept();
        return;
    }
    // m_count is never reset by ask, so failures add up across calls on one dialog. Entries 1 to 3
    // keep focus, and the fourth makes m_count 4 > 3 and rejects.
    ++m_count;
    m_countLabel->setText(QString::number(m_count));
    m_result = false;
    if (m_count > 3)
        reject();
    else
        m_senhaEdit->setFocus();
}

// Returns true when no password is needed or the entered one unlocks. It returns false when the
// prompt is rejected or closed.
bool askAccessPassword(TdmNVTools &database, const std::function<void(TfrmPassToEnter &)> &bind) {
    // Only the key file's first bytes when no password is set: the database opens later.
    if (database.state() == TdmNVTools::osClosed &&
        !TSecretStore::fileHasAccessPassword(database.secrets().keyFile()))
        return true;
    if (database.state() == TdmNVTools::osClosed)
        database.open();
    if (!database.secrets().hasAccessPassword())
        return true;
    // The lambda holds database by reference, which stays valid because the prompt lives only
    // within this call.
    TfrmPassToEnter prompt(
        [&database](const QString &password) { return database.unlock(password); });
    // Lets the caller connect to the prompt, for example its focus signals, before it is shown.
    if (bind)
        bind(prompt);
    return prompt.ask();
}
