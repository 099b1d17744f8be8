#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// A page that makes its content the first time it is shown, or asked for: a page the user never
// opens costs nothing at start-up, and the shutdown has nothing of it to free. The content fills
// the page below anything already in the page's layout (a roll-up strip, for instance).
class TLazyPage : public QWidget {
    Q_OBJECT
public:
    // Makes the content, as a child of the page it is given.
    using TBuild = std::function<QWidget *(QWidget *page)>;

    explicit TLazyPage(TBuild build, QWidget *parent = nullptr);

    // The content, made now if it was not yet.
    QWidget *content();
    // The content if it was made, else nullptr.
    QWidget *builtContent() const { return m_content; }
    bool isBuilt() const { return m_content != nullptr; }

signals:
    // Once, right after the content was made.
    void built(QWidget *content);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TBuild m_build;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
};

// A typed handle on what a lazy page made: reaching through it makes the page. For code that
// must not make it (the shutdown, the timers of a page nobody opened) there is ifBuilt().
template <class T> class TLazy {
public:
    void attach(TLazyPage *page) { m_page = page; }
    // Called by the page's build function with what it made.
    void set(T *made) {
        m_made = made;
        m_alive = made;
    }

    T *get() const {
        if (!m_alive && m_page)
            m_page->content();
        return ifBuilt();
    }
    T *operator->() const { return get(); }
    // Null once what was made is deleted (the shutdown frees some pages before the window).
    T *ifBuilt() const { return m_alive ? m_made : nullptr; }
    TLazyPage *page() const { return m_page; }

private:
    QPointer<TLazyPage> m_page;
    // A guard on the object as a QObject, so that a declaration of T is enough here.
    QPointer<QObject> m_alive;
    T *m_made = nullptr;
};
