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

QColor Mix(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

double Luminance(const QColor &c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
           0.0722 * channel(c.blueF());
}

// Moves aText towards black or white (whichever side is away from aBack) until it reads.
QColor Readable(const QColor &aText, const QColor &aBack, double aRatio) {
    const QColor target = Luminance(aBack) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor c = aText;
    for (int step = 1; step <= 20 && ContrastRatio(c, aBack) < aRatio; ++step)
        c = Mix(aText, target, step / 20.0);
    return c;
}

void SetGroup(QPalette &aPal, QPalette::ColorGroup aGroup, const QColor &aWindow,
              const QColor &aText, const QColor &aBase, const QColor &aButton,
              const QColor &aHighlight, const QColor &aHighlightedText, bool aDark) {
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    aPal.setColor(aGroup, QPalette::Window, aWindow);
    aPal.setColor(aGroup, QPalette::WindowText, aText);
    aPal.setColor(aGroup, QPalette::Base, aBase);
    aPal.setColor(aGroup, QPalette::AlternateBase,
                  aDark ? Mix(aBase, white, 0.05) : Mix(aBase, aWindow, 0.55));
    aPal.setColor(aGroup, QPalette::Text, aText);
    aPal.setColor(aGroup, QPalette::Button, aButton);
    aPal.setColor(aGroup, QPalette::ButtonText, aText);
    aPal.setColor(aGroup, QPalette::Light, Mix(aButton, white, aDark ? 0.25 : 0.6));
    aPal.setColor(aGroup, QPalette::Midlight, Mix(aButton, white, aDark ? 0.12 : 0.3));
    aPal.setColor(aGroup, QPalette::Mid, aDark ? Mix(aButton, white, 0.18) : Mix(aButton, black, 0.25));
    aPal.setColor(aGroup, QPalette::Dark, Mix(aButton, black, aDark ? 0.5 : 0.45));
    aPal.setColor(aGroup, QPalette::Shadow, Mix(aButton, black, 0.75));
    aPal.setColor(aGroup, QPalette::Highlight, aHighlight);
    aPal.setColor(aGroup, QPalette::HighlightedText, aHighlightedText);
    aPal.setColor(aGroup, QPalette::BrightText, aDark ? black : white);
    aPal.setColor(aGroup, QPalette::PlaceholderText, Mix(aText, aBase, 0.45));
    aPal.setColor(aGroup, QPalette::ToolTipBase, aDark ? Mix(aBase, white, 0.1) : QColor(0xfffbe6));
    aPal.setColor(aGroup, QPalette::ToolTipText, aText);
    const QColor link = Readable(aHighlight, aBase, 4.5);
    aPal.setColor(aGroup, QPalette::Link, link);
    aPal.setColor(aGroup, QPalette::LinkVisited,
                  Readable(Mix(link, QColor(0x8a3fb0), 0.5), aBase, 4.5));
    aPal.setColor(aGroup, QPalette::NoRole, aWindow);
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette SkinPalette(const QString &aSkin) {
    const TSkinLook look = SkinLookOf(aSkin);
    const QColor window = QColor::fromRgb(look.window);
    const QColor base = QColor::fromRgb(look.base);
    const QColor accent = QColor::fromRgb(look.accent);
    QColor text = look.text ? QColor::fromRgb(look.text)
                            : (look.dark ? Mix(QColor(0xececee), accent, 0.05)
                                         : Mix(QColor(0x16181c), accent, 0.08));
    const QColor button = look.dark ? Mix(window, Qt::white, 0.08) : Mix(window, Qt::white, 0.45);
    // Buttons are drawn with a lighter gradient than their colour (more so under the mouse).
    for (const QColor &back : {window, base, button, button.lighter(140)})
        text = Readable(text, back, 7.0);
    const QColor selText = ContrastRatio(Qt::white, accent) >= 4.5 ? QColor(Qt::white)
                                                                   : QColor(0x111111);

    QPalette pal;
    for (auto group : {QPalette::Active, QPalette::Inactive})
        SetGroup(pal, group, window, text, base, button, accent, selText, look.dark);
    // Disabled: text faded towards the background, selection muted.
    SetGroup(pal, QPalette::Disabled, window, Mix(text, window, 0.55), look.dark ? base : window,
             button, Mix(accent, window, 0.5), Mix(selText, accent, 0.3), look.dark);
    return pal;
}

TSkinStyle::TSkinStyle(TScrollMode aScroll, TLookKind aKind, bool aNative)
    : QProxyStyle(QStringLiteral("Fusion")), FScroll(aScroll), FKind(aKind), FNative(aNative) {}

int TSkinStyle::pixelMetric(PixelMetric aMetric, const QStyleOption *aOption,
                            const QWidget *aWidget) const {
    if (aMetric == PM_ScrollBarExtent) {
        // Classic bars have the old fixed width; touch bars are wide enough for a finger.
        if (FScroll == TScrollMode::Classic)
            return 17;
        if (FScroll == TScrollMode::Touch)
            return 26;
    }
    if (aMetric == PM_ScrollBarSliderMin && FScroll == TScrollMode::Touch)
        return 40;
    return QProxyStyle::pixelMetric(aMetric, aOption, aWidget);
}

int TSkinStyle::styleHint(StyleHint aHint, const QStyleOption *aOption, const QWidget *aWidget,
                          QStyleHintReturn *aReturn) const {
    switch (aHint) {
    case SH_ScrollBar_Transient:
        // Hybrid bars float over the content and show while scrolling or under the mouse.
        return FScroll == TScrollMode::Hybrid ? 1 : 0;
    case SH_ScrollBar_LeftClickAbsolutePosition:
        // A tap on the groove jumps there.
        if (FScroll == TScrollMode::Touch)
            return 1;
        break;
    default:
        break;
    }
    return QProxyStyle::styleHint(aHint, aOption, aWidget, aReturn);
}

bool TSkinStyle::editStyled(const QWidget *aWidget) const {
    return !FNative && FKind != TLookKind::Standard && aWidget &&
           aWidget->property(kEditStyleProperty).toBool();
}

void TSkinStyle::drawPrimitive(PrimitiveElement aElement, const QStyleOption *aOption,
                               QPainter *aPainter, const QWidget *aWidget) const {
    if (FKind != TLookKind::Standard) {
        switch (aElement) {
        case PE_PanelButtonCommand:
            drawButtonPanel(aOption, aPainter);
            return;
        case PE_Frame:
        case PE_FrameLineEdit:
        case PE_FrameGroupBox:
            if (editStyled(aWidget)) {
                drawEditFrame(aOption, aPainter);
                return;
            }
            break;
        default:
            break;
        }
    }
    QProxyStyle::drawPrimitive(aElement, aOption, aPainter, aWidget);
    if (aElement == PE_IndicatorCheckBox || aElement == PE_FrameLineEdit)
        drawDarkEdge(aOption, aPainter, aOption->rect, false);
    else if (aElement == PE_IndicatorRadioButton)
        drawDarkEdge(aOption, aPainter, aOption->rect, true);
}

void TSkinStyle::drawDarkEdge(const QStyleOption *aOption, QPainter *aPainter, const QRect &aRect,
                              bool aRound) const {
    // Fusion outlines boxes in a shade darker than the window, which vanishes on a dark skin
    // (unchecked boxes in lists, fields on a black window could not be seen); a visible edge
    // goes over it.
    const QPalette &pal = aOption->palette;
    // Fusion's own focus ring (in the accent) shows well and stays.
    if (pal.color(QPalette::Window).lightnessF() >= 0.5 || (aOption->state & State_HasFocus))
        return;
    const bool enabled = aOption->state & State_Enabled;
    const QColor edge =
        Mix(pal.color(QPalette::Base), pal.color(QPalette::Text), enabled ? 0.45 : 0.25);
    const QRectF r = QRectF(aRect).adjusted(0.5, 0.5, -0.5, -0.5);
    aPainter->save();
    aPainter->setRenderHint(QPainter::Antialiasing, true);
    aPainter->setPen(edge);
    aPainter->setBrush(Qt::NoBrush);
    if (aRound)
        aPainter->drawEllipse(r);
    else
        aPainter->drawRoundedRect(r, 2, 2);
    aPainter->restore();
}

void TSkinStyle::drawComplexControl(ComplexControl aControl, const QStyleOptionComplex *aOption,
                                    QPainter *aPainter, const QWidget *aWidget) const {
    QProxyStyle::drawComplexControl(aControl, aOption, aPainter, aWidget);
    if (aControl == CC_SpinBox) {
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(aOption);
        if (spin && spin->frame)
            drawDarkEdge(aOption, aPainter, aOption->rect, false);
    }
}

void TSkinStyle::drawButtonPanel(const QStyleOption *aOption, QPainter *aPainter) const {
    const QPalette &pal = aOption->palette;
    const QColor button = pal.color(QPalette::Button);
    const QColor text = pal.color(QPalette::ButtonText);
    const QColor accent = pal.color(QPalette::Highlight);
    const bool enabled = aOption->state & State_Enabled;
    const bool down = aOption->state & (State_Sunken | State_On);
    const bool hover = enabled && (aOption->state & State_MouseOver);
    const bool focus = enabled && (aOption->state & State_HasFocus);
    const QRectF r = QRectF(aOption->rect).adjusted(0.5, 0.5, -0.5, -0.5);

    QColor fill = button;
    QColor border = Mix(button, text, 0.35);
    qreal radius = 0;
    QBrush brush;
    switch (FKind) {
    case TLookKind::Flat:
        fill = down ? Mix(button, text, 0.12) : hover ? Mix(button, accent, 0.12) : button;
        brush = fill;
        break;
    case TLookKind::UltraFlat:
        // No edge at rest beyond a faint line; the accent shows where the mouse or focus is.
        fill = down ? Mix(button, accent, 0.3) : hover ? Mix(button, accent, 0.15) : button;
        border = (hover || focus) ? accent : Mix(button, text, 0.15);
        brush = fill;
        break;
    case TLookKind::Office11: {
        // Rounded, softly shaded buttons warming to amber under the mouse.
        const QColor warm(0xf8c45c);
        const double shine = pal.color(QPalette::Window).lightnessF() < 0.5 ? 0.15 : 0.5;
        const QColor top = down ? Mix(button, warm, 0.55) : hover ? Mix(button, warm, 0.3)
                                                                  : Mix(button, Qt::white, shine);
        const QColor bottom = down ? Mix(button, warm, 0.75) : hover ? Mix(button, warm, 0.5)
                                                                     : Mix(button, text, 0.08);
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        brush = gradient;
        border = (hover || down) ? Mix(warm, text, 0.45) : Mix(button, text, 0.4);
        radius = 3;
        break;
    }
    case TLookKind::Standard:
        break;
    }
    if (focus && FKind != TLookKind::UltraFlat)
        border = accent;
    if (!enabled)
        border = Mix(border, button, 0.5);

    aPainter->save();
    aPainter->setRenderHint(QPainter::Antialiasing, radius > 0);
    aPainter->setPen(border);
    aPainter->setBrush(brush);
    aPainter->drawRoundedRect(r, radius, radius);
    aPainter->restore();
}

void TSkinStyle::drawEditFrame(const QStyleOption *aOption, QPainter *aPainter) const {
    const QPalette &pal = aOption->palette;
    const QColor back = pal.color(QPalette::Window);
    const QColor text = pal.color(QPalette::WindowText);
    const QColor accent = pal.color(QPalette::Highlight);
    const bool active = (aOption->state & State_Enabled) &&
                        (aOption->state & (State_HasFocus | State_MouseOver));
    QColor border;
    switch (FKind) {
    case TLookKind::Flat: border = Mix(back, text, 0.35); break;
    case TLookKind::UltraFlat: border = active ? accent : Mix(back, text, 0.15); break;
    case TLookKind::Office11: border = Mix(back, accent, active ? 0.9 : 0.55); break;
    case TLookKind::Standard: return;
    }
    aPainter->save();
    aPainter->setPen(border);
    aPainter->setBrush(Qt::NoBrush);
    aPainter->drawRect(aOption->rect.adjusted(0, 0, -1, -1));
    aPainter->restore();
}

namespace {
QPointer<TSkinStyle> &InstalledStyle() {
    static QPointer<TSkinStyle> style;
    return style;
}
} // namespace

TSkinStyle *ApplicationSkinStyle() {
    QPointer<TSkinStyle> &style = InstalledStyle();
    if (!style) {
        style = new TSkinStyle(TScrollMode::Classic, TLookKind::Standard, true);
        const QPalette keep = QApplication::palette();
        QApplication::setStyle(style); // the application owns it
        QApplication::setPalette(keep);
    }
    return style;
}

void SetApplicationStyleModes(TScrollMode aScroll, TLookKind aKind, bool aNative) {
    TSkinStyle *current = ApplicationSkinStyle();
    if (current->scrollMode() == aScroll && current->lookKind() == aKind &&
        current->nativeEdits() == aNative)
        return;
    // A fresh style object lets Qt re-polish and re-lay out every widget, as a style change must
    // (scroll-bar widths change sizes); Fusion's cached pictures of the old kind go too.
    const QPalette keep = QApplication::palette();
    InstalledStyle() = new TSkinStyle(aScroll, aKind, aNative);
    QPixmapCache::clear();
    QApplication::setStyle(InstalledStyle());
    QApplication::setPalette(keep);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

void ApplySkinToApplication(const QString &aSkin) {
    ApplicationSkinStyle();
    QApplication::setPalette(SkinPalette(aSkin));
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
