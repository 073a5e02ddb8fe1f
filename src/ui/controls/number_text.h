#pragma once

#include <QChar>
#include <QString>

namespace vellora::ui {

// What a number edit accepts as the user types.
enum class NumberMode {
    SignedDecimal = 0,    // digits, point, minus sign
    UnsignedDecimal = 1,  // digits, point
    UnsignedWhole = 2,    // digits
    SignedWhole = 3,      // digits, minus sign
};

bool isSignedMode(NumberMode mode);
bool isDecimalMode(NumberMode mode);

// Whether a typed character is one the mode takes at all.
bool modeAcceptsCharacter(NumberMode mode, QChar c);

// How far a number text (trimmed) is from a finished number.
enum class NumberTextState {
    Invalid,     // can never become a number by typing on: the keystroke is undone
    Unfinished,  // "-", "12.": accepted while typing, refused when the edit is left
    Normalise,   // "", "-0", "007.50", "3.0": accepted; rewritten when the edit is left
    Valid,
};

NumberTextState classifyNumberText(const QString& text);

// The finished form of an acceptable text: "007.50" -> "7.5", ".5" -> "0.5", "3.0" -> "3",
// "-0" -> "0", "" -> the default value as a whole number.
QString normaliseNumberText(const QString& text, int defaultValue);

// A text read the way the values are kept: the leading number, fraction and all ("12." is 12,
// "-" and "" are 0), or its whole part for whole numbers ("3.7" is 3).
double readDecimal(const QString& text);
int readWhole(const QString& text);

// The two ways lengths are shown: "%0.2f", and whole numbers.
QString twoDecimals(double value);
QString wholeNumber(long long value);

}  // namespace vellora::ui
