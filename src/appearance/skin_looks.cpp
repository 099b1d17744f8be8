/*
 * Holds the fixed table of skin colours and answers two questions by name: whether a skin is in
 * the list, and which look it has. Both scan the table linearly and compare names exactly, case
 * included. skinLookOf falls back to the LiquidSky entry for any name the table lacks, so that
 * entry has to stay in the table for the fallback to work.
 */
#include "appearance/skin_looks.h"

#include "core/skin_names.h"

#include <QLatin1String>

#include <array>

namespace {

// Pairs a skin name, kept as a Latin-1 literal, with the colours it is built from.
struct TNamedLook {
    const char *name;
    TSkinLook look;
};

// Readable names for the dark flag, the last field of each look below.
constexpr bool kDark = true;
constexpr bool kLight = false;

// One look per skin of the list; each accent keeps white selection text readable unless the
// accent is light enough for dark text.
const std::array<TNamedLook, kSkinCount> kLooks = {{
    {"Black", {0x2b2b2d, 0x1c1c1e, 0x3d7fd0, 0, kDark}},
    {"Blue", {0xd9e5f5, 0xffffff, 0x2864b4, 0, kLight}},
    {"Blueprint", {0xd3e1f0, 0xf5f9fd, 0x1d5a9e, 0, kLight}},
    {"Caramel", {0xefe1c9, 0xfffaf1, 0xa9621c, 0, kLight}},
    {"Coffee", {0xe4d7c5, 0xfbf6ee, 0x6f4526, 0, kLight}},
    {"DarkSide", {0x32353a, 0x24262a, 0x4f86c9, 0, kDark}},
    {"Darkroom", {0x2c2b2b, 0x1e1d1d, 0xb2402b, 0, kDark}},
    {"DevExpressStyle", {0xeceef1, 0xffffff, 0xe5781f, 0, kLight}},
    {"DevExpressDarkStyle", {0x333333, 0x252525, 0xf08a2c, 0, kDark}},
    {"Foggy", {0xe2e6ea, 0xf7f9fa, 0x4e6a87, 0, kLight}},
    {"GlassOceans", {0xd3e7ee, 0xf5fbfd, 0x156f8d, 0, kLight}},
    {"HighContrast", {0x000000, 0x000000, 0x1aebff, 0xffffff, kDark}},
    {"iMaginary", {0xeceef5, 0xffffff, 0x5a4bbd, 0, kLight}},
    {"Lilian", {0xebe4f1, 0xfbf8fd, 0x7d4fa6, 0, kLight}},
    {"LiquidSky", {0xe8eff7, 0xffffff, 0x2f6fc4, 0, kLight}},
    {"LondonLiquidSky", {0xe2e7ed, 0xfbfcfd, 0x41658a, 0, kLight}},
    {"McSkin", {0xe7e7e7, 0xffffff, 0x2f74c9, 0, kLight}},
    {"MoneyTwins", {0xdde9e4, 0xfafdfb, 0x23774f, 0, kLight}},
    {"Office2007Black", {0x3a3e45, 0x2a2d32, 0xe0982e, 0, kDark}},
    {"Office2007Blue", {0xcddff6, 0xffffff, 0x2c63aa, 0, kLight}},
    {"Office2007Green", {0xd9eacf, 0xffffff, 0x3f7a2b, 0, kLight}},
    {"Office2007Pink", {0xf6dce6, 0xffffff, 0xb23a6e, 0, kLight}},
    {"Office2007Silver", {0xe4e7eb, 0xffffff, 0x5a6b80, 0, kLight}},
    {"Office2010Black", {0x393939, 0x292929, 0x5889c8, 0, kDark}},
    {"Office2010Blue", {0xd8e5f4, 0xffffff, 0x2b65a8, 0, kLight}},
    {"Office2010Silver", {0xe8eaed, 0xffffff, 0x56677c, 0, kLight}},
    {"Pumpkin", {0xf6e5cf, 0xfffaf2, 0xc2560c, 0, kLight}},
    {"Seven", {0xe2eaf4, 0xffffff, 0x266cba, 0, kLight}},
    {"SevenClassic", {0xe6e6e6, 0xffffff, 0x2c5fb3, 0, kLight}},
    {"Sharp", {0xe0e3e7, 0xffffff, 0x36536f, 0, kLight}},
    {"Silver", {0xe7e8ea, 0xffffff, 0x5b6572, 0, kLight}},
    {"SharpPlus", {0xdde2e8, 0xffffff, 0x2a5888, 0, kLight}},
    {"Springtime", {0xe6f2dc, 0xfbfef8, 0x3f7620, 0, kLight}},
    {"Stardust", {0xe5e3ee, 0xfdfcff, 0x55489a, 0, kLight}},
    {"Summer2008", {0xf4eed4, 0xfffdf3, 0xe2a02a, 0, kLight}},
    {"VS2010", {0x293955, 0x1d283c, 0xe5c365, 0, kDark}},
    {"TheAsphaltWorld", {0x393c40, 0x2a2c2f, 0xe0b020, 0, kDark}},
    {"Whiteprint", {0xf6f7f9, 0xffffff, 0x3f6ea8, 0, kLight}},
    {"Valentine", {0xf8e2e9, 0xfffafb, 0xbf2249, 0, kLight}},
    {"Xmas2008Blue", {0xdae7f4, 0xffffff, 0xb8262b, 0, kLight}},
}};

// Returns the first entry whose name equals skin exactly, so a duplicate name further down would
// never be reached; an unknown, differently cased or empty name gives null.
const TNamedLook *find(QStringView skin) {
    for (const TNamedLook &entry : kLooks)
        if (skin == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

} // namespace

bool isKnownSkin(QStringView skin) {
    return find(skin) != nullptr;
}

TSkinLook skinLookOf(QStringView skin) {
    const TNamedLook *entry = find(skin);
    // An unknown name takes LiquidSky's look, the same skin TStyleSettings uses on first start.
    // This second lookup is dereferenced without a check.
    if (!entry)
        entry = find(u"LiquidSky");
    return entry->look;
}
