#include "model/password_scrambling.h"

#include <gtest/gtest.h>

using namespace vellora;

TEST(PasswordScrambling, AbcBecomesSixCapitalsAndComesBack) {
    const QString scrambled = ScramblePassword("abc");
    ASSERT_EQ(scrambled.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(scrambled[i], u'A');
        EXPECT_LE(scrambled[i], i % 2 == 0 ? u'J' : u'Z');
    }
    // 'a' XOR 0x5C (the key's high byte) = 61 = 2 * 26 + 9.
    EXPECT_TRUE(scrambled.startsWith("CJ"));
    EXPECT_EQ(UnscramblePassword(scrambled), "abc");
}

TEST(PasswordScrambling, RoundTripsLatin1AndKeepsOnlyLowBytesOfOthers) {
    const QString latin = QString::fromUtf8("P@ss wörd 123 ÿ\x01");
    EXPECT_EQ(UnscramblePassword(ScramblePassword(latin)), latin);
    EXPECT_EQ(ScramblePassword(""), "");
    EXPECT_EQ(UnscramblePassword(""), "");
    // U+0141 keeps its low byte 0x41.
    EXPECT_EQ(UnscramblePassword(ScramblePassword(QString(QChar(0x0141)))), "A");
    // An odd trailing letter is ignored; another key gives another text.
    EXPECT_EQ(UnscramblePassword(ScramblePassword("xy") + "Q"), "xy");
    EXPECT_NE(ScramblePassword("xy", 0x1234), ScramblePassword("xy"));
    EXPECT_EQ(UnscramblePassword(ScramblePassword("xy", 0x1234), 0x1234), "xy");
}
