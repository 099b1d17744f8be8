/*
 * Maps TStyleSettings to and from the "Estilos" section of an ini document, and supplies the fixed
 * name lists of the scroll-bar and look-kind combo boxes. Reading starts from a
 * default-constructed TStyleSettings and passes each field's value as the key's default, so a
 * missing key keeps it. Saving writes all five keys before one save call. The enums are converted
 * by position: a name's index in its list is cast to the enumerator, so each list must keep its
 * enum's order.
 */
#include "appearance/style_settings.h"

#include "core/settings_document.h"

namespace {
const QString kSection = QStringLiteral("Estilos");

// Reads one string key of the section, giving defaultValue when the key is absent.
QString readText(TIniManager &doc, const QString &key, const QString &defaultValue) {
    return doc.readKey(kSection, key, kNoneName, defaultValue, ktString).asString();
}

// indexOf compares whole strings case-sensitively, so "classic" or an empty name gives none. For
// example, "Hybrid" is index 2 of the scroll list and becomes TScrollMode::Hybrid.
template <typename Enum> std::optional<Enum> ofName(const QStringList &names, QStringView name) {
    const qsizetype i = names.indexOf(name.toString());
    if (i < 0)
        return std::nullopt;
    return static_cast<Enum>(i);
}
} // namespace

TStyleSettings readStyleSettings(TIniManager &doc) {
    TStyleSettings s;
    // The bool default goes in as the text "True" or "False"; with Native true by default, a
    // missing key reads as "True".
    s.Native = doc.readKey(kSection, QStringLiteral("Native"), kNoneName,
                           s.Native ? QStringLiteral("True") : QStringLiteral("False"), ktBool)
                   .asBool();
    s.Estilo = readText(doc, QStringLiteral("Estilo"), s.Estilo);
    s.EstiloJV = readText(doc, QStringLiteral("EstiloJV"), s.EstiloJV);
    s.Scroll = readText(doc, QStringLiteral("Scroll"), s.Scroll);
    s.Office = readText(doc, QStringLiteral("Office"), s.Office);
    return s;
}

bool saveStyleSettings(TIniManager &doc, const TStyleSettings &s) {
    doc.writeKey(kSection, QStringLiteral("Native"), s.Native, ktBool, kNoneName);
    doc.writeKey(kSection, QStringLiteral("Estilo"), s.Estilo, ktString, kNoneName);
    doc.writeKey(kSection, QStringLiteral("EstiloJV"), s.EstiloJV, ktString, kNoneName);
    doc.writeKey(kSection, QStringLiteral("Scroll"), s.Scroll, ktString, kNoneName);
    doc.writeKey(kSection, QStringLiteral("Office"), s.Office, ktString, kNoneName);
    // The result reports only the save; the results of the writes above are not checked.
    return doc.save(kStyleDescription);
}

const QStringList &scrollModeNames() {
    static const QStringList names = {QStringLiteral("Classic"), QStringLiteral("Default"),
                                      QStringLiteral("Hybrid"), QStringLiteral("Touch")};
    return names;
}

std::optional<TScrollMode> scrollModeOfName(QStringView name) {
    return ofName<TScrollMode>(scrollModeNames(), name);
}

const QStringList &lookKindNames() {
    static const QStringList names = {QStringLiteral("Flat"), QStringLiteral("Office11"),
                                      QStringLiteral("Standard"), QStringLiteral("UltraFlat")};
    return names;
}

std::optional<TLookKind> lookKindOfName(QStringView name) {
    return ofName<TLookKind>(lookKindNames(), name);
}
