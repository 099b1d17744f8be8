#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class TIniManager;

// The style settings document: "Estilos.iniEx" in DataManagerFolder.
inline const QString kStyleFileName = QStringLiteral("Estilos");
inline const QString kStyleFileExt = QStringLiteral(".iniEx");
inline const QString kStyleDescription = QStringLiteral("Estilo dos forms");

// The five keys (section "Estilos", no header) with their first-start values.
struct TStyleSettings {
    bool Native = true;
    QString Estilo = QStringLiteral("LiquidSky");
    QString EstiloJV = QStringLiteral("Standard");
    QString Scroll = QStringLiteral("Classic");
    QString Office = QStringLiteral("Standard");

    bool operator==(const TStyleSettings &) const = default;
};

// Reads the stored values; a missing key keeps its default.
TStyleSettings readStyleSettings(TIniManager &doc);
// Writes the five keys and saves the document; false when the file could not be written.
bool saveStyleSettings(TIniManager &doc, const TStyleSettings &settings);

// Scroll-bar modes of the scroll-bar list.
enum class TScrollMode { Classic, Default, Hybrid, Touch };
const QStringList &scrollModeNames();
std::optional<TScrollMode> scrollModeOfName(QStringView name);

// Look-and-feel kinds of the kind list.
enum class TLookKind { Flat, Office11, Standard, UltraFlat };
const QStringList &lookKindNames();
std::optional<TLookKind> lookKindOfName(QStringView name);
