#pragma once

#include "appearance/style_settings.h"

#include <QPalette>
#include <QProxyStyle>
#include <QString>

// The dynamic property the style window gives the edit controls (combo boxes, lists, group
// boxes) that take the shared edit style: without the native style their frames follow the kind.
inline constexpr char kEditStyleProperty[] = "norvaEditStyle";

// Fusion with the scroll-bar mode and the look-and-feel kind of the style window.
class TSkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    TSkinStyle(TScrollMode scroll, TLookKind kind, bool native);

    TScrollMode scrollMode() const { return m_scroll; }
    TLookKind lookKind() const { return m_kind; }
    bool nativeEdits() const { return m_native; }

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnValue = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

private:
    bool editStyled(const QWidget *widget) const;
    void drawButtonPanel(const QStyleOption *option, QPainter *painter) const;
    void drawEditFrame(const QStyleOption *option, QPainter *painter) const;
    void drawDarkEdge(const QStyleOption *option, QPainter *painter, const QRect &rect,
                      bool round) const;

    TScrollMode m_scroll;
    TLookKind m_kind;
    bool m_native;
};

// The full palette of a skin (every role of every group); unknown names get the default skin's.
QPalette skinPalette(const QString &skin);

// WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);

// The application's skin style, installed over Fusion on first use.
TSkinStyle *applicationSkinStyle();
// Gives the application style these modes; the style is replaced (and every widget re-polished)
// only when something changed. The palette stays.
void setApplicationStyleModes(TScrollMode scroll, TLookKind kind, bool native);
// Restyles every window at once: the skin style, then the skin's palette application-wide.
void applySkinToApplication(const QString &skin);
