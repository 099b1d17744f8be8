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
    explicit TfrmKillerCancel(QWidget *parent = nullptr);

    // The empty "Área de cancelamento" page, where the killer icon goes.
    QWidget *areaPage() const { return m_areaPage; }
    QTabWidget *pages() const { return m_killerCancelPages; }

    // Start-up: one checked item per entry of the list (just loaded).
    void fillKillList(TKillMan &killMan);
    // After a registration: one unchecked item per stored entry.
    void refillKillList();
    // Start-up: the "Protection" section of document; kept for "Salvar lista".
    void fillProtectionList(TIniManager &document);
    // Adds a checked item for title unless it is already protected (or empty).
    void addProtection(const QString &title);
    // True when title contains the text of any item (case-sensitive; empty items never match).
    bool isProtected(const QString &title) const;
    // The drop area adds to the protection list instead of killing.
    bool creatingProtectionList() const;

    QListWidget *protectionList() const { return m_protectionListCheckList; }
    QLineEdit *protectItemEdit() const { return m_protectItemEdit; }
    QPushButton *protectEditSaveButton() const { return m_protectEditSaveButton; }
    QPushButton *protectionSaveButton() const { return m_protectionListSaveButton; }
    QMenu *protectionMenu() const { return m_protectListMenu; }
    QListWidget *killList() const { return m_killListCombo; }
    QPushButton *killListSaveButton() const { return m_killListSaveButton; }
    QMenu *killListMenu() const { return m_killListMenu; }

    // "Salvar lista" of the protection page; false when the document could not be written.
    bool saveProtectionList();

private:
    QWidget *buildProtectionPage();
    QWidget *buildKillListPage();
    void addKillItem(int index, bool checked);
    // Clears the stored mark of the entry behind item; true when one was found.
    bool unregister(const QListWidgetItem *item);
    void deleteKillItems(bool checked);
    void protectionSelectionChanged();
    void protectEditSave();

    QTabWidget *m_killerCancelPages = nullptr;
    QWidget *m_areaPage = nullptr;
    QCheckBox *m_creatingProtectionCheck = nullptr;
    QListWidget *m_protectionListCheckList = nullptr;
    QLineEdit *m_protectItemEdit = nullptr;
    QPushButton *m_protectEditSaveButton = nullptr;
    QPushButton *m_protectionListSaveButton = nullptr;
    QMenu *m_protectListMenu = nullptr;
    QListWidget *m_killListCombo = nullptr;
    QPushButton *m_killListSaveButton = nullptr;
    QMenu *m_killListMenu = nullptr;
    TKillMan *m_killMan = nullptr;
    TIniManager *m_protectDoc = nullptr;
};
