/*
 * Tests scramble(mode, text, passphrase). Modes "C" and "c" scramble text into uppercase hex
 * digits, "D" and "d" restore it, and any other mode or an empty text gives empty text. Input that
 * could not come back the same is refused: the call returns empty text and logs exactly one line,
 * whose prefix names the step that failed. SetUp and TearDown both clear the pending log, so each
 * test's log checks see only lines written during that test.
 */
#include "core/scrambler.h"

#include "core/log.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class ScramblerTest : public ::testing::Test {
protected:
    // Clearing on both ends keeps a line logged by one test out of the next test's pendingLogLines
    // checks.
    void SetUp() override { clearPendingLog(); }
    void TearDown() override { clearPendingLog(); }
};

TEST_F(ScramblerTest, RoundTripsUnderEveryKindOfPassphrase) {
    // Code 0 is left out: the refusal test shows a NUL in the text is rejected.
    QString everyCode;
    for (int c = 1; c <= 255; ++c)
        everyCode += QChar(c);
    // 255 right after 255 is the pair the restore rule once got wrong; repeat it a lot so that
    // some of the random first values and key positions meet it.
    const QString highs(600, QChar(255));
    const QString texts[] = {"abc", "a", "Senha com acentuação: çãõ é ü!", everyCode, highs};
    // Besides an empty key, a 300-character key made only of code 255 is used.
    const QString passphrases[] = {"", appPassphrase(), "outra", QString(300, QChar(0xFF))};
    for (const QString &p : passphrases)
        for (const QString &t : texts)
            for (int round = 0; round < 20; ++round) {
                const QString scrambled = scramble("C", t, p);
                // The output has two hex digits for each character plus one more pair, so "abc"
                // gives (3 + 1) * 2 = 8 digits.
                ASSERT_EQ(scrambled.size(), (t.size() + 1) * 2);
                ASSERT_TRUE(QRegularExpression("^[0-9A-F]*$").match(scrambled).hasMatch());
                ASSERT_EQ(scramble("D", scrambled, p), t) << t.left(20).toStdString();
                ASSERT_EQ(scramble("d", scrambled.toLower(), p), t) << "mode and digits any case";
            }
    // No pair of text and passphrase here may log anything.
    EXPECT_TRUE(pendingLogLines().isEmpty());
}

TEST_F(ScramblerTest, FirstPairIsRandomAndTheKeyMatters) {
    QSet<QString> firstPairs;
    for (int i = 0; i < 64; ++i)
        firstPairs.insert(scramble("c", "abc", "p").left(2));
    // The first pair is two hex digits, 256 possible values; 64 draws showing at most 8 distinct
    // values would mean it is not random.
    EXPECT_GT(firstPairs.size(), 8) << "the first pair is drawn afresh at every call";

    // The first 16 characters meet only the built-in prefix; the passphrase counts after them.
    const QString text = "um segredo bem mais longo que o prefixo";
    const QString scrambled = scramble("C", text, "chave");
    EXPECT_NE(scramble("D", scrambled, "outra chave"), text);
    EXPECT_EQ(scramble("D", scrambled, "chave"), text);
}

TEST_F(ScramblerTest, OtherModesAndEmptyTextGiveEmptyText) {
    EXPECT_EQ(scramble("X", "abc", "p"), "");
    EXPECT_EQ(scramble("", "abc", "p"), "");
    EXPECT_EQ(scramble("C", "", "p"), "");
    EXPECT_EQ(scramble("D", "", "p"), "");
    // An unknown mode and an empty text return empty text without logging.
    EXPECT_TRUE(pendingLogLines().isEmpty()) << "not errors, just nothing to do";
}

TEST_F(ScramblerTest, RefusesWhatWouldNotComeBackTheSame) {
    // Each row gives the mode, text and passphrase to refuse, and the prefix of the one line it
    // must log.
    struct Case {
        QString mode, text, passphrase, logged;
    } cases[] = {
        {"C", QString("a") + QChar(0) + "b", "p", "Util - Scramble - Embaralhando : "},
        {"C", "preço € 10", "p", "Util - Scramble - Embaralhando : "},
        {"C", QString::fromUtf8("\xF0\x9F\x98\x80"), "p", "Util - Scramble - Embaralhando : "},
        {"C", "abc", "chave€", "Util - Scramble - Lendo a chave : "},
        {"D", "0A1", "p", "Util - Scramble - Restaurando : "},
        {"D", "0A1G", "p", "Util - Scramble - Restaurando : "},
    };
    for (const Case &c : cases) {
        // Cleared per row, so the size check counts only this row's lines.
        clearPendingLog();
        EXPECT_EQ(scramble(c.mode, c.text, c.passphrase), "") << c.text.toStdString();
        const QStringList logged = pendingLogLines();
        // The euro sign, the surrogate pair of an emoji and a NUL are outside codes 1 to 255. A
        // hex string of odd length or with a non-hex digit cannot be restored.
        ASSERT_EQ(logged.size(), 1) << c.text.toStdString();
        EXPECT_TRUE(logged.first().startsWith(c.logged)) << logged.first().toStdString();
    }
}

} // namespace
