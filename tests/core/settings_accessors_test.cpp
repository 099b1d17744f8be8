/*
 * Checks how TIniKey turns its stored value into an int, bool, float and text for each key type.
 * It also checks what getValue returns, that typeWord and typeOfWord map between types and their
 * words, and that floatText and parseFloatText use a comma decimal point and fifteen significant
 * digits.
 */
#include "settings_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One table row: the key's type and stored value, then what each of the four accessors must
// return.
struct AccessorCase {
    TKeyType type;
    TKeyValue value;
    qint64 asInt;
    bool asBool;
    double asFloat;
    const char *asString;
};

TEST(SettingsAccessors, TypedAccessorTable) {
    // The rows show that a value that cannot be read as a number gives -1 from asInt, as do Float,
    // Mult and unknown keys. A String key trims blanks before reading a number, so " 12 " gives 12
    // both as an int and as a float.
    const AccessorCase cases[] = {
        {ktInt, 5, 5, false, 0, "5"},
        {ktInt, 1, 1, true, 0, "1"},
        {ktInt, "5", 5, false, 0, "5"}, // a default text under Integer
        {ktInt, "", -1, false, 0, ""},  // an empty default reads -1
        {ktString, " 12 ", 12, false, 12, "12"},
        {ktString, "doze", -1, false, 0, "doze"},
        {ktString, "tRuE", -1, true, 0, "tRuE"},
        {ktString, "2,5", -1, false, 2.5, "2,5"},
        {ktBool, true, 1, true, 0, "True"},
        {ktBool, false, 0, false, 0, "False"},
        {ktBool, "1", 0, true, 0, "1"},
        {ktBool, "true", 0, true, 0, "true"}, // only the exact text "True" gives 1
        {ktFloat, 2.5, -1, false, 2.5, "2,5"},
        {ktFloat, "3,25", -1, false, 3.25, "3,25"},
        {ktMult, "x", -1, false, 0, "x"},
        {ktUnknow, 3, -1, false, 0, "3"},
    };
    for (const AccessorCase &c : cases) {
        const TIniKey key("k", c.value, c.type);
        // The trace names the type word and value text, so a failing row can be told from the
        // others.
        SCOPED_TRACE(
            QStringLiteral("%1 '%2'").arg(typeWord(c.type), c.value.toText()).toStdString());
        EXPECT_EQ(key.asInt(), c.asInt);
        EXPECT_EQ(key.asBool(), c.asBool);
        EXPECT_DOUBLE_EQ(key.asFloat(), c.asFloat);
        EXPECT_EQ(key.asString(), QString::fromUtf8(c.asString));
    }
}

TEST(SettingsAccessors, GetValueAndTypeWords) {
    EXPECT_EQ(TIniKey("k", 7, ktInt).getValue(), TKeyValue(7));
    // For Mult and unknown keys, getValue gives the text "Vazio" rather than the stored value.
    EXPECT_EQ(TIniKey("k", QStringList{"a"}, ktMult).getValue(), TKeyValue("Vazio"));
    EXPECT_EQ(TIniKey("k", 7, ktUnknow).getValue(), TKeyValue("Vazio"));
    const TKeyType types[] = {ktInt, ktString, ktBool, ktFloat, ktMult};
    for (TKeyType t : types)
        EXPECT_EQ(typeOfWord(typeWord(t).toUpper()), t);
    EXPECT_EQ(typeOfWord(u"Desconhecido"), ktUnknow);
    EXPECT_EQ(typeWord(ktUnknow), "Desconhecido");
}

TEST(SettingsAccessors, FloatsUseTheLocaleAndFifteenDigits) {
    // 0.1 + 0.2 is 0.30000000000000004 in binary; fifteen significant digits round it to "0,3".
    EXPECT_EQ(floatText(0.1 + 0.2), "0,3");
    EXPECT_EQ(floatText(1.0 / 3.0), "0,333333333333333");
    EXPECT_EQ(floatText(1234567.5), "1234567,5");
    EXPECT_EQ(floatText(-2), "-2");
    EXPECT_DOUBLE_EQ(parseFloatText(u" 1,5 "), 1.5);
    // A point is read as a decimal point too. Trailing characters or an empty text throw rather
    // than yield a partial number.
    EXPECT_DOUBLE_EQ(parseFloatText(u"1.5"), 1.5);
    EXPECT_THROW(parseFloatText(u"1,5x"), std::exception);
    EXPECT_THROW(parseFloatText(u""), std::exception);
}

} // namespace
