#pragma once

#include <QtGlobal>

class TIniManager;

// The main settings ("AppPrinc.iniEx", section "ProgSet", header "Settings") with their defaults.
struct TMainSettings {
    bool SempreVisivel = false;
    bool IntervalAuto = false;
    int Intervalo = 25;
    bool Ativo = true;
    bool AskToKill = true;
    bool AskToKillG = true;
    int TimeToKillG = 5;
};

// Reads the stored values; a missing or unreadable key keeps its default.
TMainSettings readMainSettings(TIniManager &doc);
// Writes the keys in their saving order and saves the document with its description. False when
// the file could not be written.
bool saveMainSettings(TIniManager &doc, const TMainSettings &settings);

// The monitoring interval is kept within the spin box's range; the automatic one within 1..59
// seconds (a zero interval would make the timers spin).
inline constexpr int kIntervaloMin = 1;
inline constexpr int kIntervaloMax = 60;
int clampAutoInterval(qint64 seconds);
