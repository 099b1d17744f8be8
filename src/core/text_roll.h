#pragma once

#include <QString>

#include <functional>

using TOnRoll = std::function<void(const QString &)>;
using TOnEndRoll = std::function<void()>;

// Marquee text: each RollText sends the text from the current start to its end and moves the
// start one character on; after the last piece of two characters the roll starts over.
class TTextRoll {
public:
    explicit TTextRoll(const QString &aString = QString()) { RollChangeString(aString); }

    // Sends the next piece through p_OnRoll. A text shorter than two characters is sent whole
    // and ends the roll each time.
    void RollText();
    // New text, rolled from its start.
    void RollChangeString(const QString &aString);

    const QString &p_String() const { return FString; }
    int p_Index() const { return FIndex; }

    TOnRoll p_OnRoll;
    TOnEndRoll p_OnEndRoll;

private:
    QString FString;
    int FLength = 0;
    int FIndex = 1; // 1-based start of the next piece
};
