#pragma once

#include <QStringView>
#include <QtGlobal>

// The colours a skin is built from, as 0xRRGGBB. The full palette is derived from them by the
// widget layer; text of 0 means "derived for contrast".
struct TSkinLook {
    quint32 window = 0;
    quint32 base = 0;   // text fields and lists
    quint32 accent = 0; // selection, focus, links
    quint32 text = 0;
    bool dark = false;
};

// Whether skin is one of the skins of the skin list.
bool isKnownSkin(QStringView skin);
// The look of a skin by name (exact); any other name gets the default skin's look.
TSkinLook skinLookOf(QStringView skin);
