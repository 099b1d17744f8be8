#include "appearance/style_settings.h"

#include "core/settings_document.h"

namespace {
const QString kSection = QStringLiteral("Estilos");

QString ReadText(TIniManager &doc, const QString &key, const QString &defaultValue) {
    return doc.ReadKey(kSection, key, kNoneName, defaultValue, ktString).AsString();
}

template <typename Enum> std::optional<Enum> OfName(const QStringList &names, QStringView name) {
    const qsizetype i = names.indexOf(name.toString());
    if (i < 0)
        return std::nullopt;
    return static_cast<Enum>(i);
}
} // namespace

TStyleSettings ReadStyleSettings(TIniManager &doc) {
    TStyleSettings s;
    s.Native = doc.ReadKey(kSection, QStringLiteral("Native"), kNoneName,
                            s.Native ? QStringLiteral("True") : QStringLiteral("False"), ktBool)
                   .AsBool();
    s.Estilo = ReadText(doc, QStringLiteral("Estilo"), s.Estilo);
    s.EstiloJV = ReadText(doc, QStringLiteral("EstiloJV"), s.EstiloJV);
    s.Scroll = ReadText(doc, QStringLiteral("Scroll"), s.Scroll);
    s.Office = ReadText(doc, QStringLiteral("Office"), s.Office);
    return s;
}

bool SaveStyleSettings(TIniManager &doc, const TStyleSettings &s) {
    doc.WriteKey(kSection, QStringLiteral("Native"), s.Native, ktBool, kNoneName);
    doc.WriteKey(kSection, QStringLiteral("Estilo"), s.Estilo, ktString, kNoneName);
    doc.WriteKey(kSection, QStringLiteral("EstiloJV"), s.EstiloJV, ktString, kNoneName);
    doc.WriteKey(kSection, QStringLiteral("Scroll"), s.Scroll, ktString, kNoneName);
    doc.WriteKey(kSection, QStringLiteral("Office"), s.Office, ktString, kNoneName);
    return doc.Save(kStyleDescription);
}

const QStringList &ScrollModeNames() {
    static const QStringList names = {QStringLiteral("Classic"), QStringLiteral("Default"),
                                      QStringLiteral("Hybrid"), QStringLiteral("Touch")};
    return names;
}

std::optional<TScrollMode> ScrollModeOfName(QStringView name) {
    return OfName<TScrollMode>(ScrollModeNames(), name);
}

const QStringList &LookKindNames() {
    static const QStringList names = {QStringLiteral("Flat"), QStringLiteral("Office11"),
                                      QStringLiteral("Standard"), QStringLiteral("UltraFlat")};
    return names;
}

std::optional<TLookKind> LookKindOfName(QStringView name) {
    return OfName<TLookKind>(LookKindNames(), name);
}
