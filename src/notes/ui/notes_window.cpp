/*
 * Builds the notes window as a tab widget. One page edits a single note; Busca, Hoje, Anteriores,
 * Futuras and Lixeira are list pages backed by TNoteListModel over the note store. Further pages
 * hold settings kept in an ini file, the notes password, a monthly interval and a login table
 * backed by TLoginTableModel. A list reloads when its tab is shown or one of its filters changes.
 * Opening an item loads it into the Criação page and sets m_editing, so salvarNota() updates that
 * note rather than adding one. The recurrence dialog is made on first use, and its rule or the
 * interval page's is attached on save.
 */
#include "notes/ui/notes_window.h"

#include "core/alert.h"
#include "core/log.h"
#include "core/settings_document.h"
#include "notes/notes_database.h"
#include "notes/ui/recurse_day.h"
#include "widgets/text_entry_watcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Configuracoes");
const QStringList kKinds{QStringLiteral("Anotação"), QStringLiteral("A fazer"),
                         QStringLiteral("Evento"), QStringLiteral("Lembrete")};
// Index i of the list models, filters and views maps to kLists[i]; index 0 is the search list and
// index 4 the trash, and refreshList and the tab handler rely on this order.
const TNoteList kLists[5] = {nlBusca, nlHoje, nlAnteriores, nlFuturas, nlLixeira};

// The panel of "Criação": a double click opens the recurrence dialog.
class TDoubleClickPanel : public QWidget {
public:
    // Runs the action on double clicks that reach the panel, such as those on its labels, which
    // pass mouse events up.
    TDoubleClickPanel(std::function<void()> action, QWidget *parent)
        : QWidget(parent), m_action(std::move(action)) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override { m_action(); }

private:
    std::function<void()> m_action;
};

QComboBox *kindCombo(QWidget *parent, bool any) {
    auto *combo = new QComboBox(parent);
    // "Todas" carries empty data, which refreshList passes on as the type filter; each kind
    // carries its own text.
    if (any)
        combo->addItem(QStringLiteral("Todas"), QString());
    for (const QString &kind : kKinds)
        combo->addItem(kind, kind);
    return combo;
}

QComboBox *projectCombo(QWidget *parent) {
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // Editable, so any project name can be typed; "Nenhum" is the only preset item.
    combo->addItem(QStringLiteral("Nenhum"));
    return combo;
}

QLineEdit *passwordEdit(QWidget *parent, const QString &hint) {
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setPlaceholderText(hint);
    edit->setToolTip(hint);
    return edit;
}

} // namespace

TfrmNotes::TfrmNotes(TdmNVTools *database, TNoteStore *store, QWidget *parent)
    : TformBasic(QStringLiteral("Anotações e mais..."), parent), m_database(database),
      m_store(store) {
    setObjectName(QStringLiteral("frmNotes"));
    setWindowTitle(QStringLiteral("Anotações e mais..."));
    // One watcher serves every text entry of every page, and its focus signals become the window's
    // own.
    m_watcher = new TTextEntryWatcher(this);
    connect(m_watcher, &TTextEntryWatcher::focusEntered, this, &TfrmNotes::focusEntered);
    connect(m_watcher, &TTextEntryWatcher::focusLeft, this, &TfrmNotes::focusLeft);
    connect(m_topBasicFrame->m_closeFormButton, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    m_pages = new QTabWidget(clientArea());
    m_pages->setUsesScrollButtons(true);
    layout->addWidget(m_pages);
    m_pages->addTab(buildCriacao(), QStringLiteral("Criação"));
    m_pages->addTab(buildList(0, true), QStringLiteral("Busca"));
    m_pages->addTab(buildList(1, false), QStringLiteral("Hoje"));
    m_pages->addTab(buildList(2, false), QStringLiteral("Anteriores"));
    m_pages->addTab(buildList(3, false), QStringLiteral("Futuras"));
    m_pages->addTab(buildConfiguracoes(), QStringLiteral("Configurações"));
    m_pages->addTab(buildList(4, false), QStringLiteral("Lixeira"));
    m_pages->addTab(buildConfigurarSenha(), QStringLiteral("Configurar Senha"));
    m_pages->addTab(buildIntervalo(), QStringLiteral("Intervalo"));
    m_pages->addTab(buildCadUser(), QStringLiteral("Cad User"));
    m_pages->addTab(new QWidget(m_pages), QStringLiteral("User Login"));
    // A list is read when its page is shown.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page >= pgBusca && page <= pgFuturas)
            refreshList(page - pgBusca);
        else if (page == pgLixeira)
            refreshList(4);
        else if (page == pgCadUser)
            reloadLogins();
    });
    m_pages->setCurrentIndex(pgCriacao);
    resize(640, 480);
}

TfrmNotes::~TfrmNotes() = default;

void TfrmNotes::watch(QWidget *entry) {
    m_watcher->watch(entry);
}

QWidget *TfrmNotes::buildCriacao() {
    auto *page = new TDoubleClickPanel(
        [this] {
            // The dialog is made once and kept; show and raise bring back the same instance with
            // its rule.
            TfrmRecurseDay *dialog = recurseDay();
            dialog->show();
            dialog->raise();
        },
        m_pages);
    m_criacaoPanel = page;
    auto *grid = new QGridLayout(page);
    m_tituloEdit = new QLineEdit(page);
    m_tituloEdit->setPlaceholderText(QStringLiteral("Digite um titulo para sua anotação"));
    m_tituloEdit->setToolTip(QStringLiteral("Digite um titulo para sua anotação"));
    m_textoEdit = new QPlainTextEdit(page);
    m_tipoCombo = kindCombo(page, false);
    m_projetoCombo = projectCombo(page);
    m_tituloAutoCheck = new QCheckBox(QStringLiteral("Titulo auto"), page);
    // Auto title starts on, so the first line of the text becomes the title while it is typed.
    m_tituloAutoCheck->setChecked(true);
    m_criptografadaCheck = new QCheckBox(QStringLiteral("Criptografada"), page);
    auto *senhaLabel = new QLabel(QStringLiteral("Senha"), page);
    auto *projetoLabel = new QLabel(QStringLiteral("Projeto"), page);
    projetoLabel->setToolTip(QStringLiteral("Clique para configurar"));
    m_senhaEdit = passwordEdit(page, QStringLiteral("Digite sua Senha"));
    m_salvarButton = new QPushButton(QStringLiteral("Salvar"), page);
    m_regraLabel = new QLabel(QStringLiteral("Sem data: clique duas vezes aqui para a "
                                             "recorrência"),
                              page);
    m_regraLabel->setWordWrap(true);
    auto *novaButton = new QPushButton(QStringLiteral("Nova"), page);
    grid->addWidget(m_tituloEdit, 0, 0, 1, 4);
    grid->addWidget(m_textoEdit, 1, 0, 1, 4);
    grid->addWidget(m_tipoCombo, 2, 0);
    grid->addWidget(projetoLabel, 2, 1, Qt::AlignRight);
    grid->addWidget(m_projetoCombo, 2, 2, 1, 2);
    grid->addWidget(m_tituloAutoCheck, 3, 0);
    grid->addWidget(m_criptografadaCheck, 3, 1);
    grid->addWidget(senhaLabel, 3, 2, Qt::AlignRight);
    grid->addWidget(m_senhaEdit, 3, 3);
    grid->addWidget(m_regraLabel, 4, 0, 1, 2);
    grid->addWidget(novaButton, 4, 2);
    grid->addWidget(m_salvarButton, 4, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Cast so the braced list has a single element type.
    for (QWidget *entry :
         {static_cast<QWidget *>(m_tituloEdit), static_cast<QWidget *>(m_textoEdit),
          static_cast<QWidget *>(m_senhaEdit)})
        watch(entry);
    connect(m_textoEdit, &QPlainTextEdit::textChanged, this, &TfrmNotes::textChanged);
    connect(m_salvarButton, &QPushButton::clicked, this, &TfrmNotes::salvarNota);
    connect(novaButton, &QPushButton::clicked, this, &TfrmNotes::novaNota);
    return page;
}

QWidget *TfrmNotes::buildList(int list, bool withSearch) {
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    if (!withSearch)
        row->addWidget(new QLabel(QStringLiteral("Mostrando:"), page));
    row->addWidget(new QLabel(QStringLiteral("Categoria"), page));
    m_tipoFilters[list] = kindCombo(page, true);
    m_projetoFilters[list] = projectCombo(page);
    row->addWidget(m_tipoFilters[list]);
    row->addWidget(m_projetoFilters[list], 1);
    layout->addLayout(row);
    if (withSearch) {
        m_buscaEdit = new QLineEdit(page);
        m_buscaEdit->setPlaceholderText(QStringLiteral("Procurar"));
        m_buscaEdit->setToolTip(QStringLiteral("Procurar"));
        m_buscaEdit->setClearButtonEnabled(true);
        layout->addWidget(m_buscaEdit);
        watch(m_buscaEdit);
        connect(m_buscaEdit, &QLineEdit::textChanged, this, [this] { refreshList(0); });
    }
    // Each model starts with an empty filter and gets its real one only from refreshList.
    m_lists[list] = new TNoteListModel(m_store, {}, this);
    m_listViews[list] = new QListView(page);
    m_listViews[list]->setModel(m_lists[list]);
    m_listViews[list]->setUniformItemSizes(true);
    m_listViews[list]->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_listViews[list], 1);
    // Any change of kind or project reloads just this list.
    connect(m_tipoFilters[list], &QComboBox::currentIndexChanged, this,
            [this, list] { refreshList(list); });
    connect(m_projetoFilters[list], &QComboBox::currentTextChanged, this,
            [this, list] { refreshList(list); });
    connect(m_listViews[list], &QListView::doubleClicked, this, [this, list](const QModelIndex &i) {
        // The clicked row's note code is loaded into the Criação page.
        abrirNota(m_lists[list]->note(i.row()).codNota);
    });
    connect(m_listViews[list], &QListView::customContextMenuRequested, this,
            [this, list](const QPoint &at) {
                const QModelIndex index = m_listViews[list]->indexAt(at);
                if (!index.isValid())
                    return;
                // The code is captured by value, so the menu actions act on this note even if the
                // list is reloaded before one is chosen.
                const qint64 cod = m_lists[list]->note(index.row()).codNota;
                QMenu menu(this);
                menu.addAction(QStringLiteral("Abrir"), this, [this, cod] { abrirNota(cod); });
                // In the trash the action restores the note, elsewhere it trashes it, so
                // moveToTrash receives the opposite of inTrash.
                const bool inTrash = list == 4;
                menu.addAction(inTrash ? QStringLiteral("Restaurar")
                                       : QStringLiteral("Mover para a lixeira"),
                               this, [this, cod, list, inTrash] {
                                   if (!m_store->moveToTrash(cod, !inTrash))
                                       showAlert(QStringLiteral("Não foi possível mover a "
                                                                "anotação: ") +
                                                     m_store->error(),
                                                 talWarning);
                                   // The list is reloaded even after a failure, so it shows what
                                   // the store holds.
                                   refreshList(list);
                               });
                menu.exec(m_listViews[list]->viewport()->mapToGlobal(at));
            });
    if (list == 4) {
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *carregar = new QPushButton(QStringLiteral("Carregar"), page);
        auto *esvaziar = new QPushButton(QStringLiteral("Esvaziar"), page);
        buttons->addWidget(carregar);
        buttons->addWidget(esvaziar);
        layout->addLayout(buttons);
        connect(carregar, &QPushButton::clicked, this, [this] { refreshList(4); });
        connect(esvaziar, &QPushButton::clicked, this, [this] {
            const auto answer = QMessageBox::question(
                this, QStringLiteral("Esvaziar"),
                QStringLiteral("Apagar de vez todas as anotações da lixeira?"));
            // Only a Yes answer reaches the store; esvaziarLixeira returns at once otherwise.
            esvaziarLixeira(answer == QMessageBox::Yes);
        });
    }
    return page;
}

QWidget *TfrmNotes::buildConfiguracoes() {
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    auto check = [page, layout](const QString &text, bool on) {
        auto *box = new QCheckBox(text, page);
        box->setChecked(on);
        layout->addWidget(box);
        return box;
    };
    m_mostrarAutoCheck =
        check(QStringLiteral("Mostrar automaticamente ao iniciar Norva Tools"), true);
    m_perguntarOcultarCheck = check(QStringLiteral("Perguntar antes de ocultar um item"), true);
    m_mostrarOcultosCheck = check(QStringLiteral("Mostrar itens ocultos nas listagens"), false);
    m_ocultarJaCheck = check(QStringLiteral("Ocultar imediatamente"), true);
    m_moverOcultosCheck = check(QStringLiteral("Mover itens ocultos para a lixeira"), false);
    m_sempreTopoCheck = check(QStringLiteral("Sempre no topo"), false);
    connect(m_sempreTopoCheck, &QCheckBox::toggled, this, [this](bool on) {
        // When the window already has the requested flag nothing is done, which avoids a needless
        // hide and show.
        if (on == bool(windowFlags() & Qt::WindowStaysOnTopHint))
            return;
        // A new flag hides the window: show it again where it was.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
    });
    layout->addStretch();
    auto *salvar = new QPushButton(QStringLiteral("Salvar"), page);
    layout->addWidget(salvar, 0, Qt::AlignRight);
    connect(salvar, &QPushButton::clicked, this, &TfrmNotes::saveSettings);
    return page;
}

QWidget *TfrmNotes::buildConfigurarSenha() {
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    m_senhaNotasEdit = passwordEdit(page, QStringLiteral("Digite sua Senha"));
    m_senhaConfirmacaoEdit = passwordEdit(page, QStringLiteral("Confirme sua Senha"));
    m_fraseEdit = new QLineEdit(page);
    m_fraseEdit->setPlaceholderText(QStringLiteral("Digite uma frase para recuperar senha"));
    m_fraseEdit->setToolTip(QStringLiteral("Digite uma frase para recuperar senha"));
    form->addRow(QStringLiteral("Senha"), m_senhaNotasEdit);
    form->addRow(QStringLiteral("Senha confirmação"), m_senhaConfirmacaoEdit);
    form->addRow(QStringLiteral("Frase de recuperação"), m_fraseEdit);
    layout->addLayout(form);
    auto *info = new QLabel(QStringLiteral("Para utilizar criptografia configure uma senha. "
                                           "Obrigado!"),
                            page);
    info->setWordWrap(true);
    layout->addWidget(info);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *mostrar = new QPushButton(QStringLiteral("Mostrar senha"), page);
    mostrar->setCheckable(true);
    auto *limpar = new QPushButton(QStringLiteral("Limpar senha"), page);
    auto *salvar = new QPushButton(QStringLiteral("Salvar"), page);
    buttons->addWidget(mostrar);
    buttons->addWidget(limpar);
    buttons->addWidget(salvar);
    layout->addLayout(buttons);
    for (QWidget *entry :
         {static_cast<QWidget *>(m_senhaNotasEdit), static_cast<QWidget *>(m_senhaConfirmacaoEdit),
          static_cast<QWidget *>(m_fraseEdit)})
        watch(entry);
    // One toggle switches both password fields between masked and plain text together.
    connect(mostrar, &QPushButton::toggled, this, [this](bool on) {
        const auto mode = on ? QLineEdit::Normal : QLineEdit::Password;
        m_senhaNotasEdit->setEchoMode(mode);
        m_senhaConfirmacaoEdit->setEchoMode(mode);
    });
    connect(limpar, &QPushButton::clicked, this, [this] {
        // The store clears the notes password; its own message is shown when it gives one,
        // otherwise a generic one.
        if (!m_store->clearNotesPassword()) {
            showAlert(m_store->error().isEmpty() ? QStringLiteral("Senha não apagada")
                                                 : m_store->error(),
                      talWarning);
            return;
        }
        for (QLineEdit *e : {m_senhaNotasEdit, m_senhaConfirmacaoEdit, m_fraseEdit})
            e->clear();
        showAlert(QStringLiteral("Senha das anotações apagada"), talInformation);
    });
    connect(salvar, &QPushButton::clicked, this, &TfrmNotes::salvarSenhaNotas);
    return page;
}

QWidget *TfrmNotes::buildIntervalo() {
    auto *page = new QWidget(m_pages);
    auto *form = new QFormLayout(page);
    m_usarIntervaloCheck = new QCheckBox(QStringLiteral("Repetir a cada intervalo"), page);
    m_intervaloCombo = new QComboBox(page);
    m_intervaloCombo->addItems({QStringLiteral("Mês"), QStringLiteral("Bimestre"),
                                QStringLiteral("Trimestre"), QStringLiteral("Semestre"),
                                QStringLiteral("Ano")});
    // Both ends start at the time the page is built. chosenRule keeps the end only when it is
    // later than the start, so leaving the two equal gives a rule with no end.
    m_intervaloInicio = new QDateTimeEdit(QDateTime::currentDateTime(), page);
    m_intervaloFim = new QDateTimeEdit(QDateTime::currentDateTime(), page);
    for (QDateTimeEdit *e : {m_intervaloInicio, m_intervaloFim}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    form->addRow(m_usarIntervaloCheck);
    form->addRow(QStringLiteral("Intervalo"), m_intervaloCombo);
    form->addRow(QStringLiteral("Início"), m_intervaloInicio);
    form->addRow(QStringLiteral("Fim"), m_intervaloFim);
    return page;
}

QWidget *TfrmNotes::buildCadUser() {
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    m_logins = new TLoginTableModel(m_database, this);
    m_loginsView = new QTableView(page);
    m_loginsView->setModel(m_logins);
    m_loginsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_loginsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_loginsView->horizontalHeader()->setStretchLastSection(true);
    m_loginsView->verticalHeader()->hide();
    layout->addWidget(m_loginsView, 1);
    auto *grid = new QGridLayout;
    m_nomeEdit = new QLineEdit(page);
    m_emailEdit = new QLineEdit(page);
    m_usuarioEdit = new QLineEdit(page);
    m_loginSenhaEdit = passwordEdit(page, QStringLiteral("Digite sua Senha"));
    m_mostrarLoginSenha = new QCheckBox(QStringLiteral("Mostrar senha"), page);
    grid->addWidget(new QLabel(QStringLiteral("Nome"), page), 0, 0);
    grid->addWidget(m_nomeEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("E-mail"), page), 0, 2);
    grid->addWidget(m_emailEdit, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Usuário"), page), 1, 0);
    grid->addWidget(m_usuarioEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Senha"), page), 1, 2);
    auto *senhaRow = new QHBoxLayout;
    senhaRow->addWidget(m_loginSenhaEdit, 1);
    senhaRow->addWidget(m_mostrarLoginSenha);
    grid->addLayout(senhaRow, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    auto *flags = new QHBoxLayout;
    // The six boxes map by index to the login's flags; loginSelected and salvarLogin read and
    // write them in this same order.
    const char *const names[6] = {"Resumo",   "Contas",    "Privilégio",
                                  "Inserção", "Alteração", "Exclusão"};
    for (int i = 0; i < 6; ++i) {
        m_flagChecks[i] = new QCheckBox(QString::fromUtf8(names[i]), page);
        flags->addWidget(m_flagChecks[i]);
    }
    flags->addStretch();
    layout->addLayout(flags);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *novo = new QPushButton(QStringLiteral("Novo"), page);
    auto *excluir = new QPushButton(QStringLiteral("Excluir"), page);
    auto *salvar = new QPushButton(QStringLiteral("Salvar"), page);
    buttons->addWidget(novo);
    buttons->addWidget(excluir);
    buttons->addWidget(salvar);
    layout->addLayout(buttons);
    for (QWidget *entry : {m_nomeEdit, m_emailEdit, m_usuarioEdit, m_loginSenhaEdit})
        watch(entry);
    connect(m_mostrarLoginSenha, &QCheckBox::toggled, this, [this](bool on) {
        m_loginSenhaEdit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(m_loginsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) { loginSelected(index); });
    connect(m_logins, &QAbstractItemModel::modelReset, this, [this] {
        connect(
            m_loginsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) { loginSelected(index); }, Qt::UniqueConnection);
    });
    connect(novo, &QPushButton::clicked, this, &TfrmNotes::novoLogin);
    connect(salvar, &QPushButton::clicked, this, &TfrmNotes::salvarLogin);
    connect(excluir, &QPushButton::clicked, this, &TfrmNotes::excluirLogin);
    return page;
}

void TfrmNotes::inicializar(const QString &path) {
    m_storeFileName = QStringLiteral("frmNotes");
    // Settings live in the frmNotes .iniEx file under path; readSettings and saveSettings do
    // nothing until this has run.
    m_storage = std::make_unique<TIniManager>(path, m_storeFileName, QStringLiteral(".iniEx"));
    readSettings();
}

void TfrmNotes::readSettings() {
    if (!m_storage)
        return;
    // Each setting is read as a bool, with its default passed as the text True or False.
    auto read = [this](const QString &key, bool def) {
        return m_storage
            ->readKey(kSection, key, kNoneName,
                      def ? QStringLiteral("True") : QStringLiteral("False"), ktBool)
            .asBool();
    };
    m_mostrarAutoCheck->setChecked(read(QStringLiteral("MostrarAoIniciar"), true));
    m_perguntarOcultarCheck->setChecked(read(QStringLiteral("PerguntarAntesDeOcultar"), true));
    m_mostrarOcultosCheck->setChecked(read(QStringLiteral("MostrarOcultos"), false));
    m_ocultarJaCheck->setChecked(read(QStringLiteral("OcultarImediatamente"), true));
    m_moverOcultosCheck->setChecked(read(QStringLiteral("MoverOcultosParaLixeira"), false));
    m_sempreTopoCheck->setChecked(read(QStringLiteral("SempreNoTopo"), false));
}

void TfrmNotes::saveSettings() {
    if (!m_storage)
        return;
    // These key names must match readSettings exactly, or a saved value is read back as its
    // default.
    const QList<QPair<QString, QCheckBox *>> keys{
        {QStringLiteral("MostrarAoIniciar"), m_mostrarAutoCheck},
        {QStringLiteral("PerguntarAntesDeOcultar"), m_perguntarOcultarCheck},
        {QStringLiteral("MostrarOcultos"), m_mostrarOcultosCheck},
        {QStringLiteral("OcultarImediatamente"), m_ocultarJaCheck},
        {QStringLiteral("MoverOcultosParaLixeira"), m_moverOcultosCheck},
        {QStringLiteral("SempreNoTopo"), m_sempreTopoCheck}};
    for (const auto &[key, box] : keys)
        m_storage->writeKey(kSection, key, box->isChecked(), ktBool, kNoneName);
    // A failed save only warns; the boxes keep their state for this session.
    if (!m_storage->save(QStringLiteral("Anotações")))
        showAlert(QStringLiteral("Não foi possível salvar as configurações das anotações"),
                  talWarning);
    // Every built list is reloaded because MostrarOcultos changes the filter that refreshList
    // builds; a list not yet made is skipped.
    for (int list = 0; list < 5; ++list)
        if (m_lists[list])
            refreshList(list);
}

bool TfrmNotes::showAtStart() {
    // The result is true only when auto-show is on, a store exists and the store's Hoje list is
    // not empty at this moment.
    if (!m_mostrarAutoCheck->isChecked() || !m_store)
        return false;
    TNoteFilter filter;
    filter.list = nlHoje;
    return !m_store->list(filter, QDateTime::currentDateTime(), 1, 0).isEmpty();
}

void TfrmNotes::showPage(TPage page) {
    // The TPage value is used as the tab index, so this triggers the same reload as a click on the
    // tab.
    m_pages->setCurrentIndex(page);
}

TfrmRecurseDay *TfrmNotes::recurseDay() {
    if (!m_recurseDay) {
        // Made on the first call with this window as parent. When it finishes, the rule label
        // shows its rule's start, or "Sem data" when it has none.
        m_recurseDay = new TfrmRecurseDay(this);
        m_recurseDay->setEditStatus(esCreating);
        connect(m_recurseDay, &QDialog::finished, this, [this] {
            const auto rule = m_recurseDay->rule();
            m_regraLabel->setText(rule ? QStringLiteral("Início: ") + noteTimeText(rule->start)
                                       : QStringLiteral("Sem data"));
        });
    }
    return m_recurseDay;
}

void TfrmNotes::textChanged() {
    const QString text = m_textoEdit->toPlainText();
    // The title follows the first line: typing "Compras" then "leite" on the next line sets the
    // title to "Compras". An empty first line leaves the title alone.
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    if (first.isEmpty())
        return;
    // When the title already equals the first line it is not set again, so typing in later lines
    // changes nothing.
    if (!m_tituloEdit->text().isEmpty() && m_tituloEdit->text() == first)
        return;
    if (m_tituloAutoCheck->isChecked())
        m_tituloEdit->setText(first);
}

std::optional<TNoteRule> TfrmNotes::chosenRule() const {
    // A rule from the recurrence dialog, once applied, wins over the interval page. If the dialog
    // gives no rule, the interval page is tried; with neither, the result is empty.
    if (m_recurseDay && m_recurseDay->applied())
        if (auto rule = m_recurseDay->rule())
            return rule;
    if (m_usarIntervaloCheck->isChecked()) {
        TNoteRule rule;
        rule.kind = TNoteRule::rkMonthly;
        // The interval becomes a monthly rule whose month count comes from the combo's text
        // through monthsOf.
        rule.months = TNoteRule::monthsOf(m_intervaloCombo->currentText());
        rule.start = m_intervaloInicio->dateTime();
        if (m_intervaloFim->dateTime() > rule.start)
            rule.end = m_intervaloFim->dateTime();
        return rule;
    }
    return std::nullopt;
}

void TfrmNotes::novaNota() {
    // -1 marks a new note; salvarNota reads a stored note only when m_editing is positive.
    m_editing = -1;
    m_tituloEdit->clear();
    m_textoEdit->clear();
    m_criptografadaCheck->setChecked(false);
    m_regraLabel->setText(QStringLiteral("Sem data"));
}

void TfrmNotes::salvarNota() {
    if (!m_store || !m_database || !m_database->isConnected()) {
        showAlert(QStringLiteral("Banco não conectado"), talWarning);
        return;
    }
    if (m_tituloEdit->text().trimmed().isEmpty()) {
        showAlert(QStringLiteral("Digite um titulo para sua anotação"), talWarning);
        return;
    }
    TNote note;
    // When editing, the stored note is the base, so fields this page does not show survive the
    // save.
    if (m_editing > 0)
        if (const auto stored = m_store->read(m_editing))
            note = *stored;
    note.titulo = m_tituloEdit->text();
    note.texto = m_textoEdit->toPlainText();
    note.tipo = m_tipoCombo->currentText();
    note.projeto = m_projetoCombo->currentText();
    note.criptografada = m_criptografadaCheck->isChecked();
    // An encrypted note needs the notes key unlocked. With no notes password the user is sent to
    // the password page; otherwise the Senha field of this page is tried.
    if (note.criptografada && !m_store->notesUnlocked()) {
        if (!m_store->hasNotesPassword()) {
            showAlert(QStringLiteral("Para utilizar criptografia configure uma senha. Obrigado!"),
                      talWarning);
            m_pages->setCurrentIndex(pgConfigurarSenha);
            return;
        }
        if (!m_store->unlockNotes(m_senhaEdit->text())) {
            showAlert(QStringLiteral("Senha das anotações incorreta"), talWarning);
            return;
        }
    }
    if (const auto rule = chosenRule()) {
        // Without a chosen rule, an edited note keeps the rule it was read with.
        note.hasRule = true;
        note.rule = *rule;
    }
    if (!m_store->save(note, QDateTime::currentDateTime())) {
        showAlert(QStringLiteral("Não foi possível salvar a anotação: ") + m_store->error(),
                  talWarning);
        return;
    }
    // note.codNota is read after the save, so later saves from this page go to the same note.
    m_editing = note.codNota;
    // The notes password field is cleared after each successful save.
    m_senhaEdit->clear();
    showAlert(QStringLiteral("Anotação salva"), talInformation);
}

void TfrmNotes::abrirNota(qint64 codNota) {
    const auto note = m_store->read(codNota);
    if (!note)
        return;
    m_editing = note->codNota;
    // Auto title is switched off while the text is loaded, so its first line cannot overwrite the
    // stored title; the user's choice is restored afterwards.
    const bool auto_ = m_tituloAutoCheck->isChecked();
    m_tituloAutoCheck->setChecked(false);
    m_tituloEdit->setText(note->titulo);
    // An encrypted note whose text came back empty shows a prompt in place of its text.
    m_textoEdit->setPlainText(note->criptografada && note->texto.isEmpty()
                                  ? QStringLiteral("(criptografada: informe a senha)")
                                  : note->texto);
    m_tituloAutoCheck->setChecked(auto_);
    m_tipoCombo->setCurrentText(note->tipo);
    m_projetoCombo->setCurrentText(note->projeto);
    m_criptografadaCheck->setChecked(note->criptografada);
    // The next time is shown in local time.
    m_regraLabel->setText(note->proximo
                              ? QStringLiteral("Próximo: ") +
                                    noteTimeText(QDateTime::fromSecsSinceEpoch(*note->proximo))
                              : QStringLiteral("Sem data"));
    m_pages->setCurrentIndex(pgCriacao);
}

void TfrmNotes::refreshList(int list) {
    if (!m_lists[list])
        return;
    TNoteFilter filter;
    filter.list = kLists[list];
    filter.tipo = m_tipoFilters[list]->currentData().toString();
    filter.projeto = m_projetoFilters[list]->currentText();
    // A null hidden-items box reads as unchecked.
    filter.showHidden = m_mostrarOcultosCheck && m_mostrarOcultosCheck->isChecked();
    // Only list 0 has a search field.
    if (list == 0)
        filter.text = m_buscaEdit->text();
    m_lists[list]->setFilter(filter);
}

void TfrmNotes::esvaziarLixeira(bool confirmed) {
    if (!confirmed)
        return;
    // A negative count means failure; the trash list is reloaded either way.
    if (m_store->emptyTrash() < 0)
        showAlert(QStringLiteral("Não foi possível esvaziar a lixeira: ") + m_store->error(),
                  talWarning);
    refreshList(4);
}

void TfrmNotes::salvarSenhaNotas() {
    // An empty password is refused too, so this page never clears the password; "Limpar senha"
    // does that.
    if (m_senhaNotasEdit->text().isEmpty() ||
        m_senhaNotasEdit->text() != m_senhaConfirmacaoEdit->text()) {
        showAlert(QStringLiteral("A senha e a confirmação não conferem"), talWarning);
        return;
    }
    // Changing an existing notes password needs the notes unlocked first, using the Senha field of
    // the Criação page.
    if (m_store->hasNotesPassword() && !m_store->notesUnlocked() &&
        !m_store->unlockNotes(m_senhaEdit->text())) {
        showAlert(QStringLiteral("Informe a senha atual das anotações no campo Senha da página "
                                 "Criação"),
                  talWarning);
        return;
    }
    if (!m_store->setNotesPassword(m_senhaNotasEdit->text(), m_fraseEdit->text())) {
        showAlert(m_store->error(), talWarning);
        return;
    }
    for (QLineEdit *e : {m_senhaNotasEdit, m_senhaConfirmacaoEdit, m_fraseEdit})
        e->clear();
    showAlert(QStringLiteral("Senha das anotações gravada"), talInformation);
}

void TfrmNotes::reloadLogins() {
    // The warning appears only when the reload failed and the database reports it is not
    // connected; other failures are silent here.
    if (m_logins->reload() == qbdFail && m_database && !m_database->isConnected())
        showAlert(QStringLiteral("Banco não conectado"), talBasic);
}

void TfrmNotes::loginSelected(const QModelIndex &index) {
    // m_loginRow is the row that Salvar and Excluir act on; -1 means nothing is selected.
    m_loginRow = index.isValid() ? index.row() : -1;
    if (m_loginRow < 0)
        return;
    const TLogin &login = m_logins->login(m_loginRow);
    m_nomeEdit->setText(login.pessNome());
    m_emailEdit->setText(login.pessEmail());
    m_usuarioEdit->setText(login.logUserName());
    m_loginSenhaEdit->setText(login.logSenha());
    const bool flags[6] = {login.logResumo(),   login.logConta(),     login.logPrivilegios(),
                           login.logInsercao(), login.logAlteracao(), login.logExclusao()};
    for (int i = 0; i < 6; ++i)
        m_flagChecks[i]->setChecked(flags[i]);
}

void TfrmNotes::novoLogin() {
    m_loginRow = -1;
    m_loginsView->clearSelection();
    for (QLineEdit *e : {m_nomeEdit, m_emailEdit, m_usuarioEdit, m_loginSenhaEdit})
        e->clear();
    for (QCheckBox *c : m_flagChecks)
        c->setChecked(false);
    m_nomeEdit->setFocus();
}

void TfrmNotes::salvarLogin() {
    // Database messages raised during the save are caught through this event and kept in failure.
    TLogin login(m_database);
    QString failure;
    login.setBDEvent([&failure](const QString &, const QString &mess) { failure = mess; });
    login.setPessNome(m_nomeEdit->text());
    login.setPessEmail(m_emailEdit->text());
    login.setLogUserName(m_usuarioEdit->text());
    login.setLogSenha(m_loginSenhaEdit->text());
    login.setLogResumo(m_flagChecks[0]->isChecked());
    login.setLogConta(m_flagChecks[1]->isChecked());
    login.setLogPrivilegios(m_flagChecks[2]->isChecked());
    login.setLogInsercao(m_flagChecks[3]->isChecked());
    login.setLogAlteracao(m_flagChecks[4]->isChecked());
    login.setLogExclusao(m_flagChecks[5]->isChecked());
    // The user name is checked before anything is sent to the database.
    if (m_usuarioEdit->text().trimmed().isEmpty()) {
        showAlert(QStringLiteral("Digite o usuário"), talWarning);
        return;
    }
    TBDQueryResponse result;
    // With a row selected, that row's login and person codes are reused and the row is altered;
    // otherwise a new login is added.
    if (m_loginRow >= 0) {
        const TLogin &old = m_logins->login(m_loginRow);
        login.setLogCodInBD(old.logCodInBD());
        login.setPessCodInBD(old.logCodPess());
        result = login.logBDAlt();
    } else {
        result = login.logBDAdd();
    }
    // A save fails on qbdFail, or on qbdUnknow when the event reported a message. The event's
    // message is preferred over the last database message.
    if (result == qbdFail || (result == qbdUnknow && !failure.isEmpty())) {
        showAlert(failure.isEmpty() ? lastDatabaseMessage() : failure, talWarning);
        return;
    }
    // qbdUnknow with no message counts as not saved when altering, but as saved when adding.
    if (result == qbdUnknow && m_loginRow >= 0) {
        showAlert(lastDatabaseMessage(), talWarning);
        return;
    }
    reloadLogins();
    showAlert(QStringLiteral("Login salvo"), talInformation);
}

void TfrmNotes::excluirLogin() {
    if (m_loginRow < 0) {
        showAlert(QStringLiteral("Escolha um login na lista"), talHelp);
        return;
    }
    TLogin login = m_logins->login(m_loginRow);
    const TBDQueryResponse result = login.logBDDel();
    if (result == qbdFail || result == qbdUnknow) {
        showAlert(lastDatabaseMessage(), talWarning);
        return;
    }
    // The form is reset before the table reloads, so m_loginRow no longer points at the deleted
    // row.
    novoLogin();
    reloadLogins();
}
