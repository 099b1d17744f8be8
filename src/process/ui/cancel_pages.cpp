/*
 * Builds a three-tab cancellation panel: an empty area page, a protection list stored in a
 * settings document, and a Kill List that mirrors entries of a TKillMan. Each list is a checkable
 * QListWidget with a popup of delete and mark actions. fillKillList and fillProtectionList bind
 * the panel to its backing objects, and until they run, the save and delete paths that need them
 * do nothing. A checkbox below the tabs follows whether the protection tab is showing, and
 * creatingProtectionList reports it.
 */
#include "process/ui/cancel_pages.h"

#include "core/settings_document.h"
#include "process/kill_man.h"
#include "process/ui/check_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Protection");
const QString kProcesso = QStringLiteral("Processo");
const QString kAtivo = QStringLiteral("Ativo");
// Index of the protection tab; it depends on the order in which the constructor adds the tabs.
constexpr int kProtectionPage = 1;

// What identifies the entry behind a Kill List item.
enum TKillItemRole { kKindRole = Qt::UserRole, kTitleRole, kPathRole, kExeRole };

} // namespace

TfrmKillerCancel::TfrmKillerCancel(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    m_killerCancelPages = new QTabWidget(this);
    m_killerCancelPages->setObjectName(QStringLiteral("cxPgcKillerCancel"));
    m_areaPage = new QWidget(m_killerCancelPages);
    m_killerCancelPages->addTab(m_areaPage, QStringLiteral("Área de cancelamento"));
    m_killerCancelPages->addTab(buildProtectionPage(), QStringLiteral("Lista de proteção"));
    m_killerCancelPages->addTab(buildKillListPage(), QStringLiteral("Kill List"));
    m_creatingProtectionCheck = new QCheckBox(QStringLiteral("Criando lista de proteção"), this);
    layout->addWidget(m_killerCancelPages);
    layout->addWidget(m_creatingProtectionCheck);
    // Switching to the protection tab checks the box, and switching to any other tab clears it.
    connect(m_killerCancelPages, &QTabWidget::currentChanged, this,
            [this](int index) { m_creatingProtectionCheck->setChecked(index == kProtectionPage); });
}

QWidget *TfrmKillerCancel::buildProtectionPage() {
    auto *page = new QWidget(m_killerCancelPages);
    auto *layout = new QVBoxLayout(page);
    auto *editRow = new QHBoxLayout;
    m_protectItemEdit = new QLineEdit(page);
    m_protectEditSaveButton = new QPushButton(QStringLiteral("<<--"), page);
    editRow->addWidget(m_protectEditSaveButton);
    editRow->addWidget(m_protectItemEdit);
    m_protectionListCheckList = new QListWidget(page);
    m_protectionListCheckList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_protectionListSaveButton = new QPushButton(QStringLiteral("Salvar lista"), page);
    layout->addLayout(editRow);
    layout->addWidget(m_protectionListCheckList);
    layout->addWidget(m_protectionListSaveButton);

    QListWidget *list = m_protectionListCheckList;
    m_protectListMenu = attachPopup(list);
    // The protection list's actions change only the widget; nothing reaches the document until
    // "Salvar lista" is pressed.
    m_protectListMenu->addAction(QStringLiteral("Apagar item selecionado"), list,
                                 [list] { qDeleteAll(list->selectedItems()); });
    m_protectListMenu->addAction(QStringLiteral("Apagar marcdaos"), list,
                                 [list] { removeMarked(list, true); });
    m_protectListMenu->addAction(QStringLiteral("apagar desmarcados"), list,
                                 [list] { removeMarked(list, false); });
    m_protectListMenu->addAction(QStringLiteral("Marcar todos"), list,
                                 [list] { markAll(list, true); });
    m_protectListMenu->addAction(QStringLiteral("Desmarcar todos"), list,
                                 [list] { markAll(list, false); });
    m_protectListMenu->addAction(QStringLiteral("Inverter marcas"), list,
                                 [list] { markAll(list, false, true); });

    connect(list, &QListWidget::itemSelectionChanged, this,
            &TfrmKillerCancel::protectionSelectionChanged);
    connect(m_protectEditSaveButton, &QPushButton::clicked, this,
            &TfrmKillerCancel::protectEditSave);
    connect(m_protectionListSaveButton, &QPushButton::clicked, this,
            [this] { saveProtectionList(); });
    return page;
}

QWidget *TfrmKillerCancel::buildKillListPage() {
    auto *page = new QWidget(m_killerCancelPages);
    auto *layout = new QVBoxLayout(page);
    m_killListCombo = new QListWidget(page);
    m_killListCombo->setSelectionMode(QAbstractItemView::SingleSelection);
    m_killListSaveButton = new QPushButton(QStringLiteral("Salvar lista"), page);
    layout->addWidget(m_killListCombo);
    layout->addWidget(m_killListSaveButton);

    QListWidget *list = m_killListCombo;
    m_killListMenu = attachPopup(list);
    // Deleting a Kill List item first clears the entry's registrar flag and saves only if the
    // entry was found. The item is removed from the list either way.
    m_killListMenu->addAction(QStringLiteral("Apagar item selecionado"), this, [this, list] {
        const auto selected = list->selectedItems();
        if (selected.isEmpty())
            return;
        if (unregister(selected.first()) && m_killMan)
            m_killMan->save();
        qDeleteAll(selected);
    });
    m_killListMenu->addAction(QStringLiteral("Apagar marcdaos"), this,
                              [this] { deleteKillItems(true); });
    m_killListMenu->addAction(QStringLiteral("apagar desmarcados"), this,
                              [this] { deleteKillItems(false); });
    m_killListMenu->addAction(QStringLiteral("Marcar todos"), list,
                              [list] { markAll(list, true); });
    m_killListMenu->addAction(QStringLiteral("Desmarcar todos"), list,
                              [list] { markAll(list, false); });
    m_killListMenu->addAction(QStringLiteral("Inverter marcas"), list,
                              [list] { markAll(list, false, true); });
    connect(m_killListSaveButton, &QPushButton::clicked, this, [this] {
        if (m_killMan)
            m_killMan->save();
    });
    return page;
}

void TfrmKillerCancel::addKillItem(int index, bool checked) {
    const TKillProcess &entry = *m_killMan->procs()[index];
    const bool program = entry.killBy() == kbExeName;
    QListWidgetItem *item =
        addCheckItem(m_killListCombo, program ? entry.fullExeName() : entry.process(), checked);
    item->setData(kKindRole, static_cast<int>(entry.killBy()));
    item->setData(kTitleRole, entry.process());
    item->setData(kPathRole, entry.path());
    item->setData(kExeRole, entry.exeName());
}

void TfrmKillerCancel::fillKillList(TKillMan &killMan) {
    m_killMan = &killMan;
    m_killListCombo->clear();
    // Here every entry is listed checked; refillKillList lists only entries with the registrar
    // flag set, unchecked.
    for (int i = 0; i < killMan.count(); ++i)
        addKillItem(i, true);
}

void TfrmKillerCancel::refillKillList() {
    m_killListCombo->clear();
    if (!m_killMan)
        return;
    for (int i = 0; i < m_killMan->count(); ++i)
        if (m_killMan->procs()[i]->registrar())
            addKillItem(i, false);
}

bool TfrmKillerCancel::unregister(const QListWidgetItem *item) {
    if (!m_killMan)
        return false;
    const bool program = item->data(kKindRole).toInt() == kbExeName;
    // Program items are looked up by folder and file name, others by title. On success, procAtu is
    // then taken as the entry that was found.
    const int index = program ? m_killMan->findOnMan(item->data(kPathRole).toString(),
                                                     item->data(kExeRole).toString())
                              : m_killMan->findOnMan(item->data(kTitleRole).toString());
    if (index < 0)
        return false;
    m_killMan->procAtu()->setRegistrar(false);
    m_killMan->update();
    return true;
}

void TfrmKillerCancel::deleteKillItems(bool checked) {
    // Walks backwards so takeItem does not shift rows still to be visited.
    for (int i = m_killListCombo->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = m_killListCombo->item(i);
        if (isChecked(item) != checked)
            continue;
        // The item is removed even when its entry is not found in the manager.
        unregister(item);
        delete m_killListCombo->takeItem(i);
    }
    // Saves once after all deletions, not once per item.
    if (m_killMan)
        m_killMan->save();
}

void TfrmKillerCancel::fillProtectionList(TIniManager &document) {
    m_protectDoc = &document;
    m_protectionListCheckList->clear();
    // Without a Protection section the list stays empty. Otherwise each header of the section
    // becomes one item, checked by its Ativo key and unchecked by default.
    if (!document.getSection(kSection))
        return;
    const TIniSection *section = document.section();
    for (int h = 0; h < section->headerCount(); ++h) {
        const QString header = section->headerAt(h)->nome();
        const bool active =
            document.readKey(kSection, kAtivo, header, QStringLiteral("False"), ktBool).asBool();
        addCheckItem(m_protectionListCheckList, header, active);
    }
}

bool TfrmKillerCancel::saveProtectionList() {
    if (!m_protectDoc)
        return false;
    // The document is cleared and rewritten from the list, so items deleted in the widget
    // disappear from the saved file.
    m_protectDoc->clear();
    for (int i = 0; i < m_protectionListCheckList->count(); ++i) {
        const QListWidgetItem *item = m_protectionListCheckList->item(i);
        if (item->text().isEmpty())
            continue; // a header needs a name
        m_protectDoc->writeKey(kSection, kProcesso, item->text(), ktString, item->text());
        m_protectDoc->writeKey(kSection, kAtivo, isChecked(item), ktBool, item->text());
    }
    return m_protectDoc->save(QStringLiteral("Processos protegidos"));
}

void TfrmKillerCancel::addProtection(const QString &title) {
    if (title.isEmpty() || isProtected(title))
        return;
    // New titles are added checked; a title already covered by an item is skipped.
    addCheckItem(m_protectionListCheckList, title, true);
}

bool TfrmKillerCancel::isProtected(const QString &title) const {
    for (int i = 0; i < m_protectionListCheckList->count(); ++i) {
        const QString text = m_protectionListCheckList->item(i)->text();
        // A case-sensitive substring test: an item "Editor" protects the title "Editor -
        // notes.txt". Unchecked items protect too, because the check state is not read.
        if (!text.isEmpty() && title.contains(text, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool TfrmKillerCancel::creatingProtectionList() const {
    return m_creatingProtectionCheck->isChecked();
}

void TfrmKillerCancel::protectionSelectionChanged() {
    const auto selected = m_protectionListCheckList->selectedItems();
    // With several items selected, the edit shows the last item in selection order.
    if (!selected.isEmpty())
        m_protectItemEdit->setText(selected.last()->text());
}

void TfrmKillerCancel::protectEditSave() {
    const QString text = m_protectItemEdit->text();
    if (text.isEmpty())
        return;
    // Every selected item takes the edit's text, so with several selected they all end up with the
    // same text.
    for (QListWidgetItem *item : m_protectionListCheckList->selectedItems())
        item->setText(text);
}
