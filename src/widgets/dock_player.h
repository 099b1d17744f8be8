#pragma once

#include "core/util_paths.h" // FileNamePart

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QCloseEvent;
class QTabWidget;

// One control docked in the floating player window: the tab made for it and the control itself.
class TTSItem {
public:
    // Creates tab "TS<aIndex>" in aPgc, captioned with the file-name part of aItem, makes it the
    // active page and docks aControl into it.
    TTSItem(QTabWidget *aPgc, const QString &aItem, QWidget *aControl, int aIndex);

    QWidget *p_TS() const { return FTS; }
    QWidget *p_Control() const { return FControl; }
    bool p_docked() const { return FDocked; }
    void p_docked(bool aValue) { FDocked = aValue; }

private:
    QWidget *FTS = nullptr;
    QTabWidget *FPGC = nullptr;
    QWidget *FControl = nullptr;
    bool FDocked = false;
};

using TTSItens = std::vector<std::unique_ptr<TTSItem>>;


// The floating player window: one tab per docked control. Slot numbers only grow during its life.
// It refuses to close until the first undock, and hides once nothing is docked.
class TfrmDockPayer : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDockPayer(QWidget *aOwner = nullptr);
    ~TfrmDockPayer() override;

    // Docks aControl into a new tab captioned with the file-name part of aItem.
    bool Dockar(const QString &aItem, QWidget *aControl);
    // Docks aControl back into aNewSite and hides its tab; always false.
    bool UnDock(QWidget *aControl, QWidget *aNewSite);
    int p_DockCount() const { return FCountDocks; }

    QTabWidget *pgcDock = nullptr;

protected:
    void closeEvent(QCloseEvent *aEvent) override;

private:
    int FCountDocks = 0;
    int FIndex = -1;
    int FCountTS = 0;
    TTSItens FTSArray;
    bool FCanClose = false;
};
