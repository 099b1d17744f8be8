#pragma once

#include "process/mem_history.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

// The summary page's line chart of the two monitor lists' memory totals ("Principal" and
// "Marca") over the history's window, newest at the right ("agora"). Colours other than the two
// lines come from the widget's palette, so it reads in light and dark themes.
class TMemoryChart : public QWidget {
    Q_OBJECT
public:
    explicit TMemoryChart(QWidget *parent = nullptr);
    explicit TMemoryChart(TMemHistory *history, QWidget *parent = nullptr);

    // The history drawn (not owned; may be null). The chart repaints whenever it changes.
    void setHistory(TMemHistory *history);
    TMemHistory *history() const { return m_history; }

    static QColor mainColor() { return QColor(0x00, 0x96, 0x88); } // teal
    static QColor markColor() { return QColor(0xF5, 0x7C, 0x00); } // orange

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TMemHistory> m_history;
};
