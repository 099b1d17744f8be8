/*
 * Declares the notes window, a TformBasic whose tabbed pages, named by TPage, compose, search and
 * list notes and edit settings, the notes password, a reminder interval and local logins. Every
 * widget pointer starts as nullptr, and the five per-list arrays share one index. Settings go
 * through a TIniManager the window owns. Editing state is kept in m_editing and m_loginRow.
 */
#pragma once

#include "notes/note_models.h"
#include "notes/note_store.h"
#include "widgets/form_basic.h"

#include <QPointer>

#include <memory>

// Only pointers to these classes appear here, so forward declarations suffice and keep their
// headers out of every includer.
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TIniManager;
class TfrmRecurseDay;

// "Anotações e mais...": compose, find and list notes, their reminders' settings, the notes
// password, and the logins of the local database ("Cad User").
class TfrmNotes : public TformBasic {
    Q_OBJECT
public:
    // Names the pages that showPage brings forward.
    enum TPage {
        pgCriacao,
        pgBusca,
        pgHoje,
        pgAnteriores,
        pgFuturas,
        pgConfiguracoes,
        pgLixeira,
        pgConfigurarSenha,
        pgIntervalo,
        pgCadUser,
        pgUserLogin
    };

    // The two pointers are kept as given in m_database and m_store.
    TfrmNotes(TdmNVTools *database, TNoteStore *store, QWidget *parent = nullptr);
    // Declared here and defined out of line because std::unique_ptr needs TIniManager complete
    // where it is destroyed, and here it is only forward-declared.
    ~TfrmNotes() override;

    // Opens "frmNotes.iniEx" in path and shows its settings.
    void inicializar(const QString &path);
    void showPage(TPage page);
    // "Mostrar automaticamente ao iniciar Norva Tools" and "Hoje" has items.
    bool showAtStart();

    // The recurrence dialog, made on first use.
    TfrmRecurseDay *recurseDay();
    // Returns null until recurseDay has made the dialog, and null again if that dialog is deleted,
    // since m_recurseDay is a QPointer.
    TfrmRecurseDay *recurseDayIfMade() const { return m_recurseDay; }

    // "Criação".
    void salvarNota();
    // "Salvar" of "Configurações".
    void saveSettings();
    void novaNota();
    void abrirNota(qint64 codNota);
    // "Lixeira".
    void esvaziarLixeira(bool confirmed);
    // "Configurar Senha".
    void salvarSenhaNotas();
    // "Cad User".
    void novoLogin();
    void salvarLogin();
    void excluirLogin();
    void reloadLogins();

    QTabWidget *m_pages = nullptr;
    QLineEdit *m_tituloEdit = nullptr;
    QPlainTextEdit *m_textoEdit = nullptr;
    QComboBox *m_tipoCombo = nullptr;
    QComboBox *m_projetoCombo = nullptr;
    QCheckBox *m_tituloAutoCheck = nullptr;
    QCheckBox *m_criptografadaCheck = nullptr;
    QLineEdit *m_senhaEdit = nullptr;
    QPushButton *m_salvarButton = nullptr;
    QWidget *m_criacaoPanel = nullptr;
    QLabel *m_regraLabel = nullptr;

    QLineEdit *m_buscaEdit = nullptr;
    // Index 0 to 4 follows this order in all four arrays, and buildList and refreshList take that
    // same index as their list argument.
    TNoteListModel *m_lists[5] = {}; // Busca, Hoje, Anteriores, Futuras, Lixeira
    QListView *m_listViews[5] = {};
    QComboBox *m_tipoFilters[5] = {};
    QComboBox *m_projetoFilters[5] = {};

    QCheckBox *m_mostrarAutoCheck = nullptr;
    QCheckBox *m_perguntarOcultarCheck = nullptr;
    QCheckBox *m_mostrarOcultosCheck = nullptr;
    QCheckBox *m_ocultarJaCheck = nullptr;
    QCheckBox *m_moverOcultosCheck = nullptr;
    QCheckBox *m_sempreTopoCheck = nullptr;

    QLineEdit *m_senhaNotasEdit = nullptr;
    QLineEdit *m_senhaConfirmacaoEdit = nullptr;
    QLineEdit *m_fraseEdit = nullptr;

    QComboBox *m_intervaloCombo = nullptr;
    QCheckBox *m_usarIntervaloCheck = nullptr;
    QDateTimeEdit *m_intervaloInicio = nullptr;
    QDateTimeEdit *m_intervaloFim = nullptr;

    TLoginTableModel *m_logins = nullptr;
    QTableView *m_loginsView = nullptr;
    QLineEdit *m_nomeEdit = nullptr;
    QLineEdit *m_emailEdit = nullptr;
    QLineEdit *m_usuarioEdit = nullptr;
    QLineEdit *m_loginSenhaEdit = nullptr;
    QCheckBox *m_mostrarLoginSenha = nullptr;
    QCheckBox *m_flagChecks[6] = {};

signals:
    void focusEntered();
    void focusLeft();

private:
    QWidget *buildCriacao();
    QWidget *buildList(int list, bool withSearch);
    QWidget *buildConfiguracoes();
    QWidget *buildConfigurarSenha();
    QWidget *buildIntervalo();
    QWidget *buildCadUser();
    void textChanged();
    void refreshList(int list);
    void loginSelected(const QModelIndex &index);
    void readSettings();
    std::optional<TNoteRule> chosenRule() const;
    void watch(QWidget *entry);

    TdmNVTools *m_database;
    TNoteStore *m_store;
    std::unique_ptr<TIniManager> m_storage;
    // Base name of the settings file, which inicializar completes with ".iniEx".
    QString m_storeFileName = QStringLiteral("frmNotes");
    QPointer<TfrmRecurseDay> m_recurseDay;
    // Starts at -1 and has the same type as abrirNota's codNota.
    qint64 m_editing = -1;
    // Starts at -1, which no Qt model row can be, since valid rows count from 0.
    int m_loginRow = -1;
    // The elaborated specifier declares TTextEntryWatcher at namespace scope, so this header needs
    // no include for it.
    class TTextEntryWatcher *m_watcher = nullptr;
};
