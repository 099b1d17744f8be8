#pragma once

#include <QString>

#include <functional>

using TOnRoll = std::function<void(const QString &)>;
using TOnEndRoll = std::function<void()>;

// Marquee text: each rollText sends the text from the current start to its end and moves the
// start one character on; after the last piece of two characters the roll starts over.
class TTextRoll {
public:
    explicit TTextRoll(const QString &string = QString()) { rollChangeString(string); }

    // Sends the next piece through onRollHook. A text shorter than two characters is sent whole
    // and ends the roll each time.
    void rollText();
    // New text, rolled from its start.
    void rollChangeString(const QString &string);

    const QString &string() const { return m_string; }
    int index() const { return m_index; }

    TOnRoll onRollHook;
    TOnEndRoll onEndRollHook;

private:
    QString m_string;
    int m_length = 0;
    int m_index = 1; // 1-based start of the next piece
};
