#include "appearance/ui/skin_style.h"

#include "appearance/skin_looks.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

QColor mix(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

double luminance(const QColor &c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Moves text towards black or white (whichever side is away from back) until it reads.
QColor readable(const QColor &text, const QColor &back, double ratio) {
    const QColor target = luminance(back) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor c = text;
    for (int step = 1; step <= 20 && contrastRatio(c, back) < ratio; ++step)
        c = mix(text, target, step / 20.0);
    return c;
}

void setGroup(QPalette &pal, QPalette::ColorGroup group, const QColor &window, const QColor &text,
              const QColor &base, const QColor &button, const QColor &highlight,
              const QColor &highlightedText, bool dark) {
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    pal.setColor(group, QPalette::Window, window);
    pal.setColor(group, QPalette::WindowText, text);
    pal.setColor(group, QPalette::Base, base);
    pal.setColor(group, QPalette::AlternateBase,
                 dark ? mix(base, white, 0.05) : mix(base, window, 0.55));
    pal.setColor(group, QPalette::Text, text);
    pal.setColor(group, QPalette::Button, button);
    pal.setColor(group, QPalette::ButtonText, text);
    pal.setColor(group, QPalette::Light, mix(button, white, dark ? 0.25 : 0.6));
    pal.setColor(group, QPalette::Midlight, mix(button, white, dark ? 0.12 : 0.3));
    pal.setColor(group, QPalette::Mid, dark ? mix(button, white, 0.18) : mix(button, black, 0.25));
    pal.setColor(group, QPalette::Dark, mix(button, black, dark ? 0.5 : 0.45));
    pal.setColor(group, QPalette::Shadow, mix(button, black, 0.75));
    pal.setColor(group, QPalette::Highlight, highlight);
    pal.setColor(group, QPalette::HighlightedText, highlightedText);
    pal.setColor(group, QPalette::BrightText, dark ? black : white);
    pal.setColor(group, QPalette::PlaceholderText, mix(text, base, 0.45));
    pal.setColor(group, QPalette::ToolTipBase, dark ? mix(base, white, 0.1) : QColor(0xfffbe6));
    pal.setColor(group, QPalette::ToolTipText, text);
    const QColor link = readable(highlight, base, 4.5);
    pal.setColor(group, QPalette::Link, link);
    pal.setColor(group, QPalette::LinkVisited,
                 readable(mix(link, QColor(0x8a3fb0), 0.5), base, 4.5));
    pal.setColor(group, QPalette::NoRole, window);
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette skinPalette(const QString &skin) {
    const TSkinLook look = skinLookOf(skin);
    const QColor window = QColor::fromRgb(look.window);
    const QColor base = QColor::fromRgb(look.base);
    const QColor accent = QColor::fromRgb(look.accent);
    QColor text = look.text ? QColor::fromRgb(look.text)
                            : (look.dark ? mix(QColor(0xececee), accent, 0.05)
                                         : mix(QColor(0x16181c), accent, 0.08));
    const QColor button = look.dark ? mix(window, Qt::white, 0.08) : mix(window, Qt::white, 0.45);
    // Buttons are drawn with a lighter gradient than their colour (more so under the mouse).
    for (const QColor &back : {window, base, button, button.lighter(140)})
        text = readable(text, back, 7.0);
    const QColor selText =
        contrastRatio(Qt::white, accent) >= 4.5 ? QColor(Qt::white) : QColor(0x111111);

    QPalette pal;
    for (auto group : {QPalette::Active, QPalette::Inactive})
        setGroup(pal, group, window, text, base, button, accent, selText, look.dark);
    // Disabled: text faded towards the background, selection muted.
    setGroup(pal, QPalette::Disabled, window, mix(text, window, 0.55), look.dark ? base : window,
             button, mix(accent, window, 0.5), mix(selText, accent, 0.3), look.dark);
    return pal;
}

TSkinStyle::TSkinStyle(TScrollMode scroll, TLookKind kind, bool native)
    : QProxyStyle(QStringLiteral("Fusion")), m_scroll(scroll), m_kind(kind), m_native(native) {}

int TSkinStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                            const QWidget *widget) const {
    if (metric == PM_ScrollBarExtent) {
        // Classic bars have the old fixed width; touch bars are wide enough for a finger.
        if (m_scroll == TScrollMode::Classic)
            return 17;
        if (m_scroll == TScrollMode::Touch)
            return 26;
    }
    if (metric == PM_ScrollBarSliderMin && m_scroll == TScrollMode::Touch)
        return 40;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int TSkinStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnValue) const {
    switch (hint) {
    case SH_ScrollBar_Transient:
        // Hybrid bars float over the content and show while scrolling or under the mouse.
        return m_scroll == TScrollMode::Hybrid ? 1 : 0;
    case SH_ScrollBar_LeftClickAbsolutePosition:
        // A tap on the groove jumps there.
        if (m_scroll == TScrollMode::Touch)
            return 1;
        break;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnValue);
}

bool TSkinStyle::editStyled(const QWidget *widget) const {
    return !m_native && m_kind != TLookKind::Standard && widget &&
           widget->property(kEditStyleProperty).toBool();
}

void TSkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const {
    if (m_kind != TLookKind::Standard) {
        switch (element) {
        case PE_PanelButtonCommand:
            drawButtonPanel(option, painter);
            return;
        case PE_Frame:
        case PE_FrameLineEdit:
        case PE_FrameGroupBox:
            if (editStyled(widget)) {
                drawEditFrame(option, painter);
                return;
            }
            break;
        default:
            break;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_IndicatorCheckBox || element == PE_FrameLineEdit)
        drawDarkEdge(option, painter, option->rect, false);
    else if (element == PE_IndicatorRadioButton)
        drawDarkEdge(option, painter, option->rect, true);
}

void TSkinStyle::drawDarkEdge(const QStyleOption *option, QPainter *painter, const QRect &rect,
                              bool round) const {
    // Fusion outlines boxes in a shade darker than the window, which vanishes on a dark skin
    // (unchecked boxes in lists, fields on a black window could not be seen); a visible edge
    // goes over it.
    const QPalette &pal = option->palette;
    // Fusion's own focus ring (in the accent) shows well and stays.
    if (pal.color(QPalette::Window).lightnessF() >= 0.5 || (option->state & State_HasFocus))
        return;
    const bool enabled = option->state & State_Enabled;
    const QColor edge =
        mix(pal.color(QPalette::Base), pal.color(QPalette::Text), enabled ? 0.45 : 0.25);
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(edge);
    painter->setBrush(Qt::NoBrush);
    if (round)
        painter->drawEllipse(r);
    else
        painter->drawRoundedRect(r, 2, 2);
    painter->restore();
}

void TSkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_SpinBox) {
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        if (spin && spin->frame)
            drawDarkEdge(option, painter, option->rect, false);
    }
}

void TSkinStyle::drawButtonPanel(const QStyleOption *option, QPainter *painter) const {
    const QPalette &pal = option->palette;
    const QColor button = pal.color(QPalette::Button);
    const QColor text = pal.color(QPalette::ButtonText);
    const QColor accent = pal.color(QPalette::Highlight);
    const bool enabled = option->state & State_Enabled;
    const bool down = option->state & (State_Sunken | State_On);
    const bool hover = enabled && (option->state & State_MouseOver);
    const bool focus = enabled && (option->state & State_HasFocus);
    const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);

    QColor fill = button;
    QColor border = mix(button, text, 0.35);
    qreal radius = 0;
    QBrush brush;
    switch (m_kind) {
    case TLookKind::Flat:
        fill = down ? mix(button, text, 0.12) : hover ? mix(button, accent, 0.12) : button;
        brush = fill;
        break;
    case TLookKind::UltraFlat:
        // No edge at rest beyond a faint line; the accent shows where the mouse or focus is.
        fill = down ? mix(button, accent, 0.3) : hover ? mix(button, accent, 0.15) : button;
        border = (hover || focus) ? accent : mix(button, text, 0.15);
        brush = fill;
        break;
    case TLookKind::Office11: {
        // Rounded, softly shaded buttons warming to amber under the mouse.
        const QColor warm(0xf8c45c);
        const double shine = pal.color(QPalette::Window).lightnessF() < 0.5 ? 0.15 : 0.5;
        const QColor top = down    ? mix(button, warm, 0.55)
                           : hover ? mix(button, warm, 0.3)
                                   : mix(button, Qt::white, shine);
        const QColor bottom = down    ? mix(button, warm, 0.75)
                              : hover ? mix(button, warm, 0.5)
                                      : mix(button, text, 0.08);
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        brush = gradient;
        border = (hover || down) ? mix(warm, text, 0.45) : mix(button, text, 0.4);
        radius = 3;
        break;
    }
    case TLookKind::Standard:
        break;
    }
    if (focus && m_kind != TLookKind::UltraFlat)
        border = accent;
    if (!enabled)
        border = mix(border, button, 0.5);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, radius > 0);
    painter->setPen(border);
    painter->setBrush(brush);
    painter->drawRoundedRect(r, radius, radius);
    painter->restore();
}

void TSkinStyle::drawEditFrame(const QStyleOption *option, QPainter *painter) const {
    const QPalette &pal = option->palette;
    const QColor back = pal.color(QPalette::Window);
    const QColor text = pal.color(QPalette::WindowText);
    const QColor accent = pal.color(QPalette::Highlight);
    const bool active =
        (option->state & State_Enabled) && (option->state & (State_HasFocus | State_MouseOver));
    QColor border;
    switch (m_kind) {
    case TLookKind::Flat:
        border = mix(back, text, 0.35);
        break;
    case TLookKind::UltraFlat:
        border = active ? accent : mix(back, text, 0.15);
        break;
    case TLookKind::Office11:
        border = mix(back, accent, active ? 0.9 : 0.55);
        break;
    case TLookKind::Standard:
        return;
    }
    painter->save();
    painter->setPen(border);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

namespace {
QPointer<TSkinStyle> &installedStyle() {
    static QPointer<TSkinStyle> style;
    return style;
}
} // namespace

TSkinStyle *applicationSkinStyle() {
    QPointer<TSkinStyle> &style = installedStyle();
    if (!style) {
        style = new TSkinStyle(TScrollMode::Classic, TLookKind::Standard, true);
        const QPalette keep = QApplication::palette();
        QApplication::setStyle(style); // the application owns it
        QApplication::setPalette(keep);
    }
    return style;
}

void setApplicationStyleModes(TScrollMode scroll, TLookKind kind, bool native) {
    TSkinStyle *current = applicationSkinStyle();
    if (current->scrollMode() == scroll && current->lookKind() == kind &&
        current->nativeEdits() == native)
        return;
    // A fresh style object lets Qt re-polish and re-lay out every widget, as a style change must
    // (scroll-bar widths change sizes); Fusion's cached pictures of the old kind go too.
    const QPalette keep = QApplication::palette();
    installedStyle() = new TSkinStyle(scroll, kind, native);
    QPixmapCache::clear();
    QApplication::setStyle(installedStyle());
    QApplication::setPalette(keep);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

void applySkinToApplication(const QString &skin) {
    applicationSkinStyle();
    QApplication::setPalette(skinPalette(skin));
    // Windows take a new application palette from posted events; deliver them now so that every
    // window has the skin when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    // Qt hands the new palette down from each window only through children that no style sheet
    // has touched, and painting a sheet-styled pane marks its parent (the main window's splitter)
    // as touched: everything below kept the old skin's text colour on the new background. Every
    // widget takes the palette itself.
    QEvent change(QEvent::ApplicationPaletteChange);
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *widget : all)
        if (!widget->isWindow())
            QCoreApplication::sendEvent(widget, &change);
    // Rich text takes the link colour when it is parsed: links made under the old palette
    // (dark blue on a dark skin) are parsed again.
    for (QWidget *widget : all) {
        auto *label = qobject_cast<QLabel *>(widget);
        if (!label || label->textFormat() == Qt::PlainText ||
            !label->text().contains(QLatin1String("href"), Qt::CaseInsensitive))
            continue;
        const QString text = label->text();
        label->clear();
        label->setText(text);
    }
}
