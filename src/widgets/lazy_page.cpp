/*
 * Builds a page's content on demand: content() runs the build function at most once, adopts the
 * result into the page's layout, shows it when the page is visible and emits built.
 */
#include "widgets/lazy_page.h"

#include <QVBoxLayout>

TLazyPage::TLazyPage(TBuild build, QWidget *parent) : QWidget(parent), m_build(std::move(build)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

QWidget *TLazyPage::content() {
    if (m_content || !m_build)
        return m_content;
    // Taken first: a build that shows the page (or asks for it) must not build twice.
    const TBuild build = std::exchange(m_build, nullptr);
    QWidget *made = build(this);
    if (!made)
        return nullptr;
    m_content = made;
    if (made->parentWidget() != this)
        made->setParent(this);
    // A build that already put its widget into the page's layout is not added a second time.
    if (m_layout->indexOf(made) < 0)
        m_layout->addWidget(made, 1);
    if (isVisible())
        made->show();
    emit built(made);
    return made;
}

void TLazyPage::showEvent(QShowEvent *event) {
    // Calling content on each show costs nothing after the first build, which is the one this line
    // triggers.
    content();
    QWidget::showEvent(event);
}
