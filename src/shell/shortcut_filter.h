#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// The player's keyboard shortcuts, seen program-wide. Unless shortcuts are disabled, "G", "J" or
// "P" (alone or with Ctrl) typed in another of our windows brings the main window to the front;
// in the main window itself they become the play/pause, stop and next commands. Every other key
// stays in the window it was typed in.
class TShortcutFilter : public QObject {
    Q_OBJECT
public:
    enum TShortcut { scNone, scPlayPause, scStop, scNext };

    // main: the main window; disabled: the state of "Desabilitar Teclas de atalho".
    TShortcutFilter(QWidget *main, std::function<bool()> disabled, QObject *parent = nullptr);

    // The shortcut a key event stands for.
    static TShortcut shortcutOf(const QKeyEvent &event);

signals:
    void shortcut(TShortcutFilter::TShortcut shortcut);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_main;
    std::function<bool()> m_disabled;
};
