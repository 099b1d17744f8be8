#include "process/ui/info_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TfrmKillerInfo::TfrmKillerInfo(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmKillerInfo"));
    setWindowTitle(QStringLiteral("Informações"));
    // It informs only; the window being dropped on keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    const QStringList lines = {
        QStringLiteral("Arraste este ícone até a barra de título de uma janela para fecha-la."),
        QStringLiteral("Lembre-se, ela só poderá ficar aberta de novo se você desmarcá-la na "
                       "lista de matança. Obrigado!"),
        QString(),
        QStringLiteral("Teclas de atalho"),
        QStringLiteral("CTRL - Chama o procedimento KillExe (programa)"),
        QStringLiteral("SHIFT - Criar um grupo iniciando com o processo apontado (não mata o "
                       "processo de imediato)"),
        QStringLiteral("ALT - Força matar o programa que está protegido"),
        QStringLiteral("CTRL+ALT - Ignora programa apontado, usa só o processo"),
        QStringLiteral("CTRL + SHIFT - Tenta matar um grupo, se não existir um grupo para o "
                       "processo força criar grupo"),
        QStringLiteral("Cancelar a janela obtida com o CTRL + SHIFT vai abrir a janela de "
                       "criação de grupo"),
        QString(),
        QStringLiteral("O comportamento das teclas de atalho podem ser alterados pela opçõa "
                       "\"Perguntar antes de matar\""),
    };
    auto *text = new QLabel(lines.join(QLatin1Char('\n')), this);
    text->setObjectName(QStringLiteral("lblInfo"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    setFixedWidth(460);

    m_life.setSingleShot(true);
    m_life.setInterval(kLifeMs);
    connect(&m_life, &QTimer::timeout, this, &QWidget::close);
}

QPoint placeBeside(const QRect &anchor, const QSize &size, const QRect &area, int gap) {
    // Along the other axis the window starts level with the anchor, kept inside the area.
    const auto clamp = [](int value, int low, int high) {
        return std::max(low, std::min(value, high));
    };
    const int top = clamp(anchor.top(), area.top(), area.bottom() + 1 - size.height());
    const int left = clamp(anchor.left(), area.left(), area.right() + 1 - size.width());
    const QPoint candidates[] = {
        {anchor.right() + 1 + gap, top},
        {anchor.left() - gap - size.width(), top},
        {left, anchor.bottom() + 1 + gap},
        {left, anchor.top() - gap - size.height()},
    };
    for (const QPoint &at : candidates)
        if (area.contains(QRect(at, size)))
            return at;
    // Nothing fits whole: the side with the most room, kept inside the area.
    const bool right = area.right() - anchor.right() >= anchor.left() - area.left();
    return {right ? area.right() + 1 - size.width() : area.left(), top};
}

void TfrmKillerInfo::showInfo(const QRect &icon) {
    // The wrapped text decides the height for the fixed width.
    resize(width(), heightForWidth(width()));
    QScreen *screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(icon.topLeft(), size());
    // Shown first: the frame, and so the size to keep clear of the icon, is known only then.
    show();
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(placeBeside(icon, outer, area));
    m_life.start();
}
