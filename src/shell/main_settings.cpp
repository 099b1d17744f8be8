#include "shell/main_settings.h"

#include "core/settings_document.h"

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("ProgSet");
const QString kHeader = QStringLiteral("Settings");

bool ReadBool(TIniManager &doc, const char *key, bool defaultValue) {
    return doc
        .ReadKey(kSection, QString::fromLatin1(key), kHeader,
                 defaultValue ? QStringLiteral("True") : QStringLiteral("False"), ktBool)
        .AsBool();
}

int ReadInt(TIniManager &doc, const char *key, int defaultValue) {
    return static_cast<int>(doc.ReadKey(kSection, QString::fromLatin1(key), kHeader,
                                         QString::number(defaultValue), ktInt)
                                .AsInt());
}
} // namespace

TMainSettings ReadMainSettings(TIniManager &doc) {
    TMainSettings s;
    s.SempreVisivel = ReadBool(doc, "SempreVisivel", s.SempreVisivel);
    s.IntervalAuto = ReadBool(doc, "IntervalAuto", s.IntervalAuto);
    s.Intervalo = std::clamp(ReadInt(doc, "Intervalo", s.Intervalo), kIntervaloMin, kIntervaloMax);
    s.Ativo = ReadBool(doc, "Ativo", s.Ativo);
    s.AskToKill = ReadBool(doc, "AskToKill", s.AskToKill);
    s.AskToKillG = ReadBool(doc, "AskToKillG", s.AskToKillG);
    s.TimeToKillG = ReadInt(doc, "TimeToKillG", s.TimeToKillG);
    return s;
}

bool SaveMainSettings(TIniManager &doc, const TMainSettings &s) {
    doc.WriteKey(kSection, QStringLiteral("Ativo"), s.Ativo, ktBool, kHeader);
    doc.WriteKey(kSection, QStringLiteral("SempreVisivel"), s.SempreVisivel, ktBool, kHeader);
    doc.WriteKey(kSection, QStringLiteral("IntervalAuto"), s.IntervalAuto, ktBool, kHeader);
    doc.WriteKey(kSection, QStringLiteral("Intervalo"), s.Intervalo, ktInt, kHeader);
    doc.WriteKey(kSection, QStringLiteral("AskToKill"), s.AskToKill, ktBool, kHeader);
    doc.WriteKey(kSection, QStringLiteral("AskToKillG"), s.AskToKillG, ktBool, kHeader);
    doc.WriteKey(kSection, QStringLiteral("TimeToKillG"), s.TimeToKillG, ktInt, kHeader);
    return doc.Save(QStringLiteral("Settings principal"));
}

int ClampAutoInterval(qint64 seconds) {
    return static_cast<int>(std::clamp<qint64>(seconds, 1, 59));
}
