/*
 * Checks TTextRoll, which on each rollText call hands the current piece to onRollHook and moves on
 * one character. Once the piece is two characters long it fires onEndRollHook and starts over.
 * rollChangeString swaps in a new text and resets the position.
 */
#include "core/text_roll.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Records every piece and writes "|" for each end. Its lambdas capture this, so the recorder must
// outlive the roll's calls.
struct TRollRecorder {
    QStringList pieces;
    int ends = 0;
    void bind(TTextRoll &roll) {
        roll.onRollHook = [this](const QString &piece) { pieces << piece; };
        roll.onEndRollHook = [this] {
            ++ends;
            pieces << "|";
        };
    }
};

// For "abcd" the third call sends "cd" and ends in the same call, so seven calls make nine
// entries. index() is 1-based and stays between 1 and the text length.
TEST(TextRoll, RollsPiecesAndStartsOver) {
    struct Case {
        QString text;
        int calls;
        QStringList pieces;
    } cases[] = {
        {"abcd", 7, {"abcd", "bcd", "cd", "|", "abcd", "bcd", "cd", "|", "abcd"}},
        {"ab", 3, {"ab", "|", "ab", "|", "ab", "|"}},
        // Too short to roll: sent whole, and the roll ends at once instead of running off.
        {"a", 2, {"a", "|", "a", "|"}},
        {"", 2, {"", "|", "", "|"}},
    };
    for (const Case &c : cases) {
        TTextRoll roll(c.text);
        TRollRecorder rec;
        rec.bind(roll);
        for (int i = 0; i < c.calls; ++i)
            roll.rollText();
        EXPECT_EQ(rec.pieces, c.pieces) << c.text.toStdString();
        for (const QString &piece : rec.pieces)
            EXPECT_FALSE(piece != "|" && piece.size() == 1 && c.text.size() > 1)
                << "a one-character piece";
        EXPECT_GE(roll.index(), 1);
        EXPECT_LE(roll.index(), std::max<int>(int(c.text.size()), 1));
    }
}

TEST(TextRoll, ChangingTheTextRestartsAtItsStart) {
    TTextRoll roll("abcdef");
    TRollRecorder rec;
    rec.bind(roll);
    roll.rollText();
    roll.rollText();
    // The new text starts over without firing the end hook.
    roll.rollChangeString("xyz");
    EXPECT_EQ(roll.index(), 1);
    roll.rollText();
    EXPECT_EQ(rec.pieces, QStringList({"abcdef", "bcdef", "xyz"}));
    EXPECT_EQ(rec.ends, 0);
}

} // namespace
