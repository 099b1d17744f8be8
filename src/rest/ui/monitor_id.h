#pragma once

// Monitor identification: a window with its number in the centre of every monitor.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmMonitorID : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMonitorID(QWidget *parent = nullptr);

    int monitorId() const { return m_monitorId; }
    // The monitor index; the number label shows index + 1.
    void setMonitorId(int index);
    // "GET": the monitor nearest the window's top-left corner.
    void btnSETClick();

    QLabel *lblMonitorID = nullptr;
    QLabel *lblRealMonitor = nullptr;
    QPushButton *btnGet = nullptr;
    QCheckBox *primarioCheck = nullptr;
    QTimer closeTimer; // 6000 ms, never started

private:
    int m_monitorId = 0;
};

class TKMonitors {
public:
    TKMonitors();
    ~TKMonitors();
    TKMonitors(const TKMonitors &) = delete;
    TKMonitors &operator=(const TKMonitors &) = delete;

    TfrmMonitorID *form() const { return m_form; }
    int monitorId() const { return m_monitorId; }
    // Set with a monitor number: the index is number - 1.
    void setMonitorId(int number);
    const QString &status() const { return m_status; }
    bool deleted() const { return m_deleted; }

    void show();
    void hide();
    void close();

private:
    QPointer<TfrmMonitorID> m_form;
    int m_monitorId = 0;
    QString m_status = QStringLiteral("Closed");
    bool m_deleted = false;
};

class TMonitorMan {
public:
    int count() const { return static_cast<int>(m_monitors.size()); }
    // n entries, each with its window numbered 1 to n.
    void setCount(int n);
    void monitorAdd(int id);
    TKMonitors *monitor(int i) const { return m_monitors[i].get(); }
    int index() const { return m_index; }
    void show();
    void clear();

private:
    std::vector<std::unique_ptr<TKMonitors>> m_monitors;
    int m_index = -1;
};

// "Identificar monitores": man gets one window per screen (the previous ones are freed), shown.
void identifyMonitors(TMonitorMan &man);
