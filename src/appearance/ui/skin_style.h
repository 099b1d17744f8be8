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
    TSkinStyle(TScrollMode aScroll, TLookKind aKind, bool aNative);

    TScrollMode scrollMode() const { return FScroll; }
    TLookKind lookKind() const { return FKind; }
    bool nativeEdits() const { return FNative; }

    int pixelMetric(PixelMetric aMetric, const QStyleOption *aOption = nullptr,
                    const QWidget *aWidget = nullptr) const override;
    int styleHint(StyleHint aHint, const QStyleOption *aOption = nullptr,
                  const QWidget *aWidget = nullptr, QStyleHintReturn *aReturn = nullptr) const override;
    void drawPrimitive(PrimitiveElement aElement, const QStyleOption *aOption, QPainter *aPainter,
                       const QWidget *aWidget = nullptr) const override;
    void drawComplexControl(ComplexControl aControl, const QStyleOptionComplex *aOption,
                            QPainter *aPainter, const QWidget *aWidget = nullptr) const override;

private:
    bool editStyled(const QWidget *aWidget) const;
    void drawButtonPanel(const QStyleOption *aOption, QPainter *aPainter) const;
    void drawEditFrame(const QStyleOption *aOption, QPainter *aPainter) const;
    void drawDarkEdge(const QStyleOption *aOption, QPainter *aPainter, const QRect &aRect,
                      bool aRound) const;

    TScrollMode FScroll;
    TLookKind FKind;
    bool FNative;
};

// The full palette of a skin (every role of every group); unknown names get the default skin's.
QPalette SkinPalette(const QString &aSkin);

// WCAG contrast ratio of two colours (1 to 21).
double ContrastRatio(const QColor &a, const QColor &b);

// The application's skin style, installed over Fusion on first use.
TSkinStyle *ApplicationSkinStyle();
// Gives the application style these modes; the style is replaced (and every widget re-polished)
// only when something changed. The palette stays.
void SetApplicationStyleModes(TScrollMode aScroll, TLookKind aKind, bool aNative);
// Restyles every window at once: the skin style, then the skin's palette application-wide.
void ApplySkinToApplication(const QString &aSkin);
