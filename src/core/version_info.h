#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Version information of executables. On Linux files carry no version resources: only the
// program's own executable has one, compiled in (NORVA_VERSION), in the string table of language
// 0416 with code page 04E4. Every other file gives "Versão não encontrada".

inline constexpr int kVersionInfoEntries = 40;
// Entry 0: state; entries 1-10: "Name = " of each value found; entry 20: the size; entries
// 21-30: the values.
using TVersionInfo = std::array<QString, kVersionInfoEntries>;

// Languages tried in order (name, Windows language id). The program's own table is in 0416, so
// the search stops there; files without version information fail on every language alike.
struct TVersionLanguage {
    const char *name;
    const char *id;
};
inline constexpr TVersionLanguage kVersionLanguages[] = {
    {"English_United_States", "0409"},
    {"Portuguese_Brazilian", "0416"},
    {"Portuguese_Standard", "0816"},
};

// The value names looked up, in entry order.
inline constexpr const char *kVersionValueNames[] = {
    "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTradeMarks", "OriginalFileName", "ProductName", "ProductVersion", "Coments",
};

TVersionInfo readVersionInfo(const QString &path);

// The value whose "Name = " entry matches name (ASCII case ignored); "None" when absent.
QString versionValue(const QString &name, const TVersionInfo &array);

// Ten lines "CompanyName - value" ... "Comments - value"; empty values for a file without
// version information.
QStringList fileVersionList(const QString &path);
