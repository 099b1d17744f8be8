#include "appearance/style_settings.h"

#include "core/settings_document.h"

namespace {
const QString kSection = QStringLiteral("Estilos");

QString ReadText(TIniManager &aDoc, const QString &aKey, const QString &aDefault) {
    return aDoc.ReadKey(kSection, aKey, kNoneName, aDefault, ktString).AsString();
}

template <typename Enum> std::optional<Enum> OfName(const QStringList &aNames, QStringView aName) {
    const qsizetype i = aNames.indexOf(aName.toString());
    if (i < 0)
        return std::nullopt;
    return static_cast<Enum>(i);
}
} // namespace

TStyleSettings ReadStyleSettings(TIniManager &aDoc) {
    TStyleSettings s;
    s.Native = aDoc.ReadKey(kSection, QStringLiteral("Native"), kNoneName,
                            s.Native ? QStringLiteral("True") : QStringLiteral("False"), ktBool)
                   .AsBool();
    s.Estilo = ReadText(aDoc, QStringLiteral("Estilo"), s.Estilo);
    s.EstiloJV = ReadText(aDoc, QStringLiteral("EstiloJV"), s.EstiloJV);
    s.Scroll = ReadText(aDoc, QStringLiteral("Scroll"), s.Scroll);
    s.Office = ReadText(aDoc, QStringLiteral("Office"), s.Office);
    return s;
}

bool SaveStyleSettings(TIniManager &aDoc, const TStyleSettings &s) {
    aDoc.WriteKey(kSection, QStringLiteral("Native"), s.Native, ktBool, kNoneName);
    aDoc.WriteKey(kSection, QStringLiteral("Estilo"), s.Estilo, ktString, kNoneName);
    aDoc.WriteKey(kSection, QStringLiteral("EstiloJV"), s.EstiloJV, ktString, kNoneName);
    aDoc.WriteKey(kSection, QStringLiteral("Scroll"), s.Scroll, ktString, kNoneName);
    aDoc.WriteKey(kSection, QStringLiteral("Office"), s.Office, ktString, kNoneName);
    return aDoc.Save(kStyleDescription);
}

const QStringList &ScrollModeNames() {
    static const QStringList names = {QStringLiteral("Classic"), QStringLiteral("Default"),
                                      QStringLiteral("Hybrid"), QStringLiteral("Touch")};
    return names;
}

std::optional<TScrollMode> ScrollModeOfName(QStringView aName) {
    return OfName<TScrollMode>(ScrollModeNames(), aName);
}

const QStringList &LookKindNames() {
    static const QStringList names = {QStringLiteral("Flat"), QStringLiteral("Office11"),
                                      QStringLiteral("Standard"), QStringLiteral("UltraFlat")};
    return names;
}

std::optional<TLookKind> LookKindOfName(QStringView aName) {
    return OfName<TLookKind>(LookKindNames(), aName);
}
