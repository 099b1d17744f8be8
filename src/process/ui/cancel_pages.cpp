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
constexpr int kProtectionPage = 1;

// What identifies the entry behind a Kill List item.
enum TKillItemRole { kKindRole = Qt::UserRole, kTitleRole, kPathRole, kExeRole };

} // namespace

TfrmKillerCancel::TfrmKillerCancel(QWidget *aParent) : QWidget(aParent) {
    auto *layout = new QVBoxLayout(this);
    cxPgcKillerCancel = new QTabWidget(this);
    cxPgcKillerCancel->setObjectName(QStringLiteral("cxPgcKillerCancel"));
    FAreaPage = new QWidget(cxPgcKillerCancel);
    cxPgcKillerCancel->addTab(FAreaPage, QStringLiteral("Área de cancelamento"));
    cxPgcKillerCancel->addTab(buildProtectionPage(), QStringLiteral("Lista de proteção"));
    cxPgcKillerCancel->addTab(buildKillListPage(), QStringLiteral("Kill List"));
    chkCreatingProtection = new QCheckBox(QStringLiteral("Criando lista de proteção"), this);
    layout->addWidget(cxPgcKillerCancel);
    layout->addWidget(chkCreatingProtection);
    connect(cxPgcKillerCancel, &QTabWidget::currentChanged, this,
            [this](int aIndex) { chkCreatingProtection->setChecked(aIndex == kProtectionPage); });
}

QWidget *TfrmKillerCancel::buildProtectionPage() {
    auto *page = new QWidget(cxPgcKillerCancel);
    auto *layout = new QVBoxLayout(page);
    auto *editRow = new QHBoxLayout;
    cxtxtEdtProtectItemEdit = new QLineEdit(page);
    cxBtnProtectEditSave = new QPushButton(QStringLiteral("<<--"), page);
    editRow->addWidget(cxBtnProtectEditSave);
    editRow->addWidget(cxtxtEdtProtectItemEdit);
    cxChkLstBoxProtectionList = new QListWidget(page);
    cxChkLstBoxProtectionList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxBtnProtectionListSave = new QPushButton(QStringLiteral("Salvar lista"), page);
    layout->addLayout(editRow);
    layout->addWidget(cxChkLstBoxProtectionList);
    layout->addWidget(cxBtnProtectionListSave);

    QListWidget *list = cxChkLstBoxProtectionList;
    pmProtectList = AttachPopup(list);
    pmProtectList->addAction(QStringLiteral("Apagar item selecionado"), list,
                             [list] { qDeleteAll(list->selectedItems()); });
    pmProtectList->addAction(QStringLiteral("Apagar marcdaos"), list,
                             [list] { RemoveMarked(list, true); });
    pmProtectList->addAction(QStringLiteral("apagar desmarcados"), list,
                             [list] { RemoveMarked(list, false); });
    pmProtectList->addAction(QStringLiteral("Marcar todos"), list, [list] { MarkAll(list, true); });
    pmProtectList->addAction(QStringLiteral("Desmarcar todos"), list,
                             [list] { MarkAll(list, false); });
    pmProtectList->addAction(QStringLiteral("Inverter marcas"), list,
                             [list] { MarkAll(list, false, true); });

    connect(list, &QListWidget::itemSelectionChanged, this,
            &TfrmKillerCancel::protectionSelectionChanged);
    connect(cxBtnProtectEditSave, &QPushButton::clicked, this, &TfrmKillerCancel::protectEditSave);
    connect(cxBtnProtectionListSave, &QPushButton::clicked, this,
            [this] { SaveProtectionList(); });
    return page;
}

QWidget *TfrmKillerCancel::buildKillListPage() {
    auto *page = new QWidget(cxPgcKillerCancel);
    auto *layout = new QVBoxLayout(page);
    cxCBoxKillList = new QListWidget(page);
    cxCBoxKillList->setSelectionMode(QAbstractItemView::SingleSelection);
    cxBtnKillListSave = new QPushButton(QStringLiteral("Salvar lista"), page);
    layout->addWidget(cxCBoxKillList);
    layout->addWidget(cxBtnKillListSave);

    QListWidget *list = cxCBoxKillList;
    pmKillList = AttachPopup(list);
    pmKillList->addAction(QStringLiteral("Apagar item selecionado"), this, [this, list] {
        const auto selected = list->selectedItems();
        if (selected.isEmpty())
            return;
        if (unregister(selected.first()) && FKillMan)
            FKillMan->save();
        qDeleteAll(selected);
    });
    pmKillList->addAction(QStringLiteral("Apagar marcdaos"), this,
                          [this] { deleteKillItems(true); });
    pmKillList->addAction(QStringLiteral("apagar desmarcados"), this,
                          [this] { deleteKillItems(false); });
    pmKillList->addAction(QStringLiteral("Marcar todos"), list, [list] { MarkAll(list, true); });
    pmKillList->addAction(QStringLiteral("Desmarcar todos"), list,
                          [list] { MarkAll(list, false); });
    pmKillList->addAction(QStringLiteral("Inverter marcas"), list,
                          [list] { MarkAll(list, false, true); });
    connect(cxBtnKillListSave, &QPushButton::clicked, this, [this] {
        if (FKillMan)
            FKillMan->save();
    });
    return page;
}

void TfrmKillerCancel::addKillItem(int aIndex, bool aChecked) {
    const TKillProcess &entry = *FKillMan->p_Procs()[aIndex];
    const bool program = entry.p_KillBy() == kbExeName;
    QListWidgetItem *item = AddCheckItem(
        cxCBoxKillList, program ? entry.FullExeName() : entry.p_Process(), aChecked);
    item->setData(kKindRole, static_cast<int>(entry.p_KillBy()));
    item->setData(kTitleRole, entry.p_Process());
    item->setData(kPathRole, entry.p_Path());
    item->setData(kExeRole, entry.p_ExeName());
}

void TfrmKillerCancel::FillKillList(TKillMan &aKillMan) {
    FKillMan = &aKillMan;
    cxCBoxKillList->clear();
    for (int i = 0; i < aKillMan.p_Count(); ++i)
        addKillItem(i, true);
}

void TfrmKillerCancel::RefillKillList() {
    cxCBoxKillList->clear();
    if (!FKillMan)
        return;
    for (int i = 0; i < FKillMan->p_Count(); ++i)
        if (FKillMan->p_Procs()[i]->p_Registrar())
            addKillItem(i, false);
}

bool TfrmKillerCancel::unregister(const QListWidgetItem *aItem) {
    if (!FKillMan)
        return false;
    const bool program = aItem->data(kKindRole).toInt() == kbExeName;
    const int index = program ? FKillMan->findOnMan(aItem->data(kPathRole).toString(),
                                                    aItem->data(kExeRole).toString())
                              : FKillMan->findOnMan(aItem->data(kTitleRole).toString());
    if (index < 0)
        return false;
    FKillMan->p_ProcAtu()->setRegistrar(false);
    FKillMan->update();
    return true;
}

void TfrmKillerCancel::deleteKillItems(bool aChecked) {
    for (int i = cxCBoxKillList->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = cxCBoxKillList->item(i);
        if (IsChecked(item) != aChecked)
            continue;
        unregister(item);
        delete cxCBoxKillList->takeItem(i);
    }
    if (FKillMan)
        FKillMan->save();
}

void TfrmKillerCancel::FillProtectionList(TIniManager &aDocument) {
    FProtectDoc = &aDocument;
    cxChkLstBoxProtectionList->clear();
    if (!aDocument.GetSection(kSection))
        return;
    const TIniSection *section = aDocument.p_Section();
    for (int h = 0; h < section->p_HeaderCount(); ++h) {
        const QString header = section->headerAt(h)->p_Nome();
        const bool active = aDocument.ReadKey(kSection, kAtivo, header,
                                              QStringLiteral("False"), ktBool)
                                .AsBool();
        AddCheckItem(cxChkLstBoxProtectionList, header, active);
    }
}

bool TfrmKillerCancel::SaveProtectionList() {
    if (!FProtectDoc)
        return false;
    FProtectDoc->Clear();
    for (int i = 0; i < cxChkLstBoxProtectionList->count(); ++i) {
        const QListWidgetItem *item = cxChkLstBoxProtectionList->item(i);
        if (item->text().isEmpty())
            continue; // a header needs a name
        FProtectDoc->WriteKey(kSection, kProcesso, item->text(), ktString, item->text());
        FProtectDoc->WriteKey(kSection, kAtivo, IsChecked(item), ktBool, item->text());
    }
    return FProtectDoc->Save(QStringLiteral("Processos protegidos"));
}

void TfrmKillerCancel::AddProtection(const QString &aTitle) {
    if (aTitle.isEmpty() || IsProtected(aTitle))
        return;
    AddCheckItem(cxChkLstBoxProtectionList, aTitle, true);
}

bool TfrmKillerCancel::IsProtected(const QString &aTitle) const {
    for (int i = 0; i < cxChkLstBoxProtectionList->count(); ++i) {
        const QString text = cxChkLstBoxProtectionList->item(i)->text();
        if (!text.isEmpty() && aTitle.contains(text, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool TfrmKillerCancel::CreatingProtectionList() const { return chkCreatingProtection->isChecked(); }

void TfrmKillerCancel::protectionSelectionChanged() {
    const auto selected = cxChkLstBoxProtectionList->selectedItems();
    if (!selected.isEmpty())
        cxtxtEdtProtectItemEdit->setText(selected.last()->text());
}

void TfrmKillerCancel::protectEditSave() {
    const QString text = cxtxtEdtProtectItemEdit->text();
    if (text.isEmpty())
        return;
    for (QListWidgetItem *item : cxChkLstBoxProtectionList->selectedItems())
        item->setText(text);
}
