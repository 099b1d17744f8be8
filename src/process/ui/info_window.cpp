#include "process/ui/info_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TfrmKillerInfo::TfrmKillerInfo(QWidget *aParent)
    : QWidget(aParent, Qt::Tool | Qt::WindowStaysOnTopHint) {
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

    FLife.setSingleShot(true);
    FLife.setInterval(kLifeMs);
    connect(&FLife, &QTimer::timeout, this, &QWidget::close);
}

QPoint PlaceBeside(const QRect &aAnchor, const QSize &aSize, const QRect &aArea, int aGap) {
    // Along the other axis the window starts level with the anchor, kept inside the area.
    const auto clamp = [](int aValue, int aLow, int aHigh) {
        return std::max(aLow, std::min(aValue, aHigh));
    };
    const int top = clamp(aAnchor.top(), aArea.top(), aArea.bottom() + 1 - aSize.height());
    const int left = clamp(aAnchor.left(), aArea.left(), aArea.right() + 1 - aSize.width());
    const QPoint candidates[] = {
        {aAnchor.right() + 1 + aGap, top},
        {aAnchor.left() - aGap - aSize.width(), top},
        {left, aAnchor.bottom() + 1 + aGap},
        {left, aAnchor.top() - aGap - aSize.height()},
    };
    for (const QPoint &at : candidates)
        if (aArea.contains(QRect(at, aSize))) return at;
    // Nothing fits whole: the side with the most room, kept inside the area.
    const bool right = aArea.right() - aAnchor.right() >= aAnchor.left() - aArea.left();
    return {right ? aArea.right() + 1 - aSize.width() : aArea.left(), top};
}

void TfrmKillerInfo::ShowInfo(const QRect &aIcon) {
    // The wrapped text decides the height for the fixed width.
    resize(width(), heightForWidth(width()));
    QScreen *screen = QGuiApplication::screenAt(aIcon.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(aIcon.topLeft(), size());
    // Shown first: the frame, and so the size to keep clear of the icon, is known only then.
    show();
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(PlaceBeside(aIcon, outer, area));
    FLife.start();
}
