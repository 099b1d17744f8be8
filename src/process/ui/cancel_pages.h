#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTabWidget;
class TIniManager;
class TKillMan;

// The killer area of the main window: the drop area, the protection list and the kill list.
class TfrmKillerCancel : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKillerCancel(QWidget *aParent = nullptr);

    // The empty "Área de cancelamento" page, where the killer icon goes.
    QWidget *areaPage() const { return FAreaPage; }
    QTabWidget *pages() const { return cxPgcKillerCancel; }

    // Start-up: one checked item per entry of the list (just loaded).
    void FillKillList(TKillMan &aKillMan);
    // After a registration: one unchecked item per stored entry.
    void RefillKillList();
    // Start-up: the "Protection" section of aDocument; kept for "Salvar lista".
    void FillProtectionList(TIniManager &aDocument);
    // Adds a checked item for aTitle unless it is already protected (or empty).
    void AddProtection(const QString &aTitle);
    // True when aTitle contains the text of any item (case-sensitive; empty items never match).
    bool IsProtected(const QString &aTitle) const;
    // The drop area adds to the protection list instead of killing.
    bool CreatingProtectionList() const;

    QListWidget *protectionList() const { return cxChkLstBoxProtectionList; }
    QLineEdit *protectItemEdit() const { return cxtxtEdtProtectItemEdit; }
    QPushButton *protectEditSaveButton() const { return cxBtnProtectEditSave; }
    QPushButton *protectionSaveButton() const { return cxBtnProtectionListSave; }
    QMenu *protectionMenu() const { return pmProtectList; }
    QListWidget *killList() const { return cxCBoxKillList; }
    QPushButton *killListSaveButton() const { return cxBtnKillListSave; }
    QMenu *killListMenu() const { return pmKillList; }

    // "Salvar lista" of the protection page; false when the document could not be written.
    bool SaveProtectionList();

private:
    QWidget *buildProtectionPage();
    QWidget *buildKillListPage();
    void addKillItem(int aIndex, bool aChecked);
    // Clears the stored mark of the entry behind aItem; true when one was found.
    bool unregister(const QListWidgetItem *aItem);
    void deleteKillItems(bool aChecked);
    void protectionSelectionChanged();
    void protectEditSave();

    QTabWidget *cxPgcKillerCancel = nullptr;
    QWidget *FAreaPage = nullptr;
    QCheckBox *chkCreatingProtection = nullptr;
    QListWidget *cxChkLstBoxProtectionList = nullptr;
    QLineEdit *cxtxtEdtProtectItemEdit = nullptr;
    QPushButton *cxBtnProtectEditSave = nullptr;
    QPushButton *cxBtnProtectionListSave = nullptr;
    QMenu *pmProtectList = nullptr;
    QListWidget *cxCBoxKillList = nullptr;
    QPushButton *cxBtnKillListSave = nullptr;
    QMenu *pmKillList = nullptr;
    TKillMan *FKillMan = nullptr;
    TIniManager *FProtectDoc = nullptr;
};
