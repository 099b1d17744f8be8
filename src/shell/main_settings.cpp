#include "shell/main_settings.h"

#include "core/settings_document.h"

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("ProgSet");
const QString kHeader = QStringLiteral("Settings");

bool ReadBool(TIniManager &aDoc, const char *aKey, bool aDefault) {
    return aDoc
        .ReadKey(kSection, QString::fromLatin1(aKey), kHeader,
                 aDefault ? QStringLiteral("True") : QStringLiteral("False"), ktBool)
        .AsBool();
}

int ReadInt(TIniManager &aDoc, const char *aKey, int aDefault) {
    return static_cast<int>(aDoc.ReadKey(kSection, QString::fromLatin1(aKey), kHeader,
                                         QString::number(aDefault), ktInt)
                                .AsInt());
}
} // namespace

TMainSettings ReadMainSettings(TIniManager &aDoc) {
    TMainSettings s;
    s.SempreVisivel = ReadBool(aDoc, "SempreVisivel", s.SempreVisivel);
    s.IntervalAuto = ReadBool(aDoc, "IntervalAuto", s.IntervalAuto);
    s.Intervalo = std::clamp(ReadInt(aDoc, "Intervalo", s.Intervalo), kIntervaloMin, kIntervaloMax);
    s.Ativo = ReadBool(aDoc, "Ativo", s.Ativo);
    s.AskToKill = ReadBool(aDoc, "AskToKill", s.AskToKill);
    s.AskToKillG = ReadBool(aDoc, "AskToKillG", s.AskToKillG);
    s.TimeToKillG = ReadInt(aDoc, "TimeToKillG", s.TimeToKillG);
    return s;
}

bool SaveMainSettings(TIniManager &aDoc, const TMainSettings &s) {
    aDoc.WriteKey(kSection, QStringLiteral("Ativo"), s.Ativo, ktBool, kHeader);
    aDoc.WriteKey(kSection, QStringLiteral("SempreVisivel"), s.SempreVisivel, ktBool, kHeader);
    aDoc.WriteKey(kSection, QStringLiteral("IntervalAuto"), s.IntervalAuto, ktBool, kHeader);
    aDoc.WriteKey(kSection, QStringLiteral("Intervalo"), s.Intervalo, ktInt, kHeader);
    aDoc.WriteKey(kSection, QStringLiteral("AskToKill"), s.AskToKill, ktBool, kHeader);
    aDoc.WriteKey(kSection, QStringLiteral("AskToKillG"), s.AskToKillG, ktBool, kHeader);
    aDoc.WriteKey(kSection, QStringLiteral("TimeToKillG"), s.TimeToKillG, ktInt, kHeader);
    return aDoc.Save(QStringLiteral("Settings principal"));
}

int ClampAutoInterval(qint64 aSeconds) {
    return static_cast<int>(std::clamp<qint64>(aSeconds, 1, 59));
}
