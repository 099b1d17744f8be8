#pragma once

#include "core/util_paths.h" // fileNamePart

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QCloseEvent;
class QTabWidget;

// One control docked in the floating player window: the tab made for it and the control itself.
class TTSItem {
public:
    // Creates tab "TS<index>" in pgc, captioned with the file-name part of item, makes it the
    // active page and docks control into it.
    TTSItem(QTabWidget *pgc, const QString &item, QWidget *control, int index);

    QWidget *ts() const { return FTS; }
    QWidget *control() const { return m_control; }
    bool docked() const { return m_docked; }
    void docked(bool value) { m_docked = value; }

private:
    QWidget *FTS = nullptr;
    QTabWidget *FPGC = nullptr;
    QWidget *m_control = nullptr;
    bool m_docked = false;
};

using TTSItens = std::vector<std::unique_ptr<TTSItem>>;

// The floating player window: one tab per docked control. Slot numbers only grow during its life.
// It refuses to close until the first undock, and hides once nothing is docked.
class TfrmDockPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDockPlayer(QWidget *owner = nullptr);
    ~TfrmDockPlayer() override;

    // Docks control into a new tab captioned with the file-name part of item.
    bool dockar(const QString &item, QWidget *control);
    // Docks control back into newSite and hides its tab; always false.
    bool unDock(QWidget *control, QWidget *newSite);
    int dockCount() const { return m_countDocks; }

    QTabWidget *m_dockPages = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_countDocks = 0;
    int m_index = -1;
    int m_countTS = 0;
    TTSItens m_tsArray;
    bool m_canClose = false;
};
