#include "core/text_roll.h"

void TTextRoll::RollChangeString(const QString &aString) {
    FString = aString;
    FLength = int(aString.size());
    FIndex = 1;
}

void TTextRoll::RollText() {
    if (p_OnRoll)
        p_OnRoll(FString.mid(FIndex - 1));
    ++FIndex;
    // ">=" rather than "==": a text of fewer than two characters must start over too, or the
    // start would run past it for good.
    if (FIndex >= FLength) {
        FIndex = 1;
        if (p_OnEndRoll)
            p_OnEndRoll();
    }
}
