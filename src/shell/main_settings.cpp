/*
 * Reads and writes the main settings as keys of one TIniManager document, all in section kSection
 * under header kHeader. Each read hands the struct's own default to the document as text, typed
 * ktBool or ktInt, and converts the answer back. Saving writes all seven keys, then saves the
 * document once and returns that result.
 */
#include "shell/main_settings.h"

#include "core/settings_document.h"

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("ProgSet");
const QString kHeader = QStringLiteral("Settings");

// The default goes in as the text "True" or "False", so it can be stored like any other boolean
// key.
bool readBool(TIniManager &doc, const char *key, bool defaultValue) {
    return doc
        .readKey(kSection, QString::fromLatin1(key), kHeader,
                 defaultValue ? QStringLiteral("True") : QStringLiteral("False"), ktBool)
        .asBool();
}

int readInt(TIniManager &doc, const char *key, int defaultValue) {
    return static_cast<int>(doc.readKey(kSection, QString::fromLatin1(key), kHeader,
                                        QString::number(defaultValue), ktInt)
                                .asInt());
}
} // namespace

TMainSettings readMainSettings(TIniManager &doc) {
    TMainSettings s;
    s.SempreVisivel = readBool(doc, "SempreVisivel", s.SempreVisivel);
    s.IntervalAuto = readBool(doc, "IntervalAuto", s.IntervalAuto);
    // Only this value is clamped: a stored 0 reads as 1, and a stored 90 reads as 60.
    s.Intervalo = std::clamp(readInt(doc, "Intervalo", s.Intervalo), kIntervaloMin, kIntervaloMax);
    s.Ativo = readBool(doc, "Ativo", s.Ativo);
    s.AskToKill = readBool(doc, "AskToKill", s.AskToKill);
    s.AskToKillG = readBool(doc, "AskToKillG", s.AskToKillG);
    s.TimeToKillG = readInt(doc, "TimeToKillG", s.TimeToKillG);
    return s;
}

bool saveMainSettings(TIniManager &doc, const TMainSettings &s) {
    doc.writeKey(kSection, QStringLiteral("Ativo"), s.Ativo, ktBool, kHeader);
    doc.writeKey(kSection, QStringLiteral("SempreVisivel"), s.SempreVisivel, ktBool, kHeader);
    doc.writeKey(kSection, QStringLiteral("IntervalAuto"), s.IntervalAuto, ktBool, kHeader);
    doc.writeKey(kSection, QStringLiteral("Intervalo"), s.Intervalo, ktInt, kHeader);
    doc.writeKey(kSection, QStringLiteral("AskToKill"), s.AskToKill, ktBool, kHeader);
    doc.writeKey(kSection, QStringLiteral("AskToKillG"), s.AskToKillG, ktBool, kHeader);
    doc.writeKey(kSection, QStringLiteral("TimeToKillG"), s.TimeToKillG, ktInt, kHeader);
    return doc.save(QStringLiteral("Settings principal"));
}

// The clamp runs on qint64 before narrowing, so a huge count becomes 59 rather than a wrapped int;
// 0 becomes 1.
int clampAutoInterval(qint64 seconds) {
    return static_cast<int>(std::clamp<qint64>(seconds, 1, 59));
}
