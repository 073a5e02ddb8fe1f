/*
 * Holds the text rules shared by the number controls: which characters each mode takes, how far a
 * text is from a finished number, how an acceptable text is rewritten, and how a text is read as a
 * value and shown again. classifyNumberText() decides, and normaliseNumberText() rewrites the
 * texts it marked Normalise. readDecimal() and readWhole() read leniently, so even an unfinished
 * text yields a value.
 */
#include "ui/controls/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vellora::ui {

bool isSignedMode(NumberMode mode) {
    return mode == NumberMode::SignedDecimal || mode == NumberMode::SignedWhole;
}

bool isDecimalMode(NumberMode mode) {
    return mode == NumberMode::SignedDecimal || mode == NumberMode::UnsignedDecimal;
}

bool modeAcceptsCharacter(NumberMode mode, QChar c) {
    // Only ASCII digits pass. Digits of other scripts, which QChar::isDigit() also reports, are
    // refused.
    if (c.isDigit() && c.unicode() < 128) return true;
    if (c == u'.') return isDecimalMode(mode);
    if (c == u'-') return isSignedMode(mode);
    return false;
}

NumberTextState classifyNumberText(const QString& raw) {
    const QString text = raw.trimmed();
    // An empty text becomes the default and "-0" becomes "0", so both are sent for rewriting
    // rather than judged Valid.
    if (text.isEmpty() || text == QLatin1String("-0")) return NumberTextState::Normalise;
    const qsizetype last = text.size() - 1;
    bool point = false;
    bool digitSeen = false;
    bool normalise = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'-') {
            if (i != 0) return NumberTextState::Invalid;
            // A lone "-" is Unfinished, and a minus anywhere but first is Invalid.
            if (last == 0) return NumberTextState::Unfinished;
        } else if (c == u'.') {
            const bool afterSign = i == 1 && text[0] == u'-';
            // A point needs a digit before it: ".5", "-.5" and a second point are Invalid.
            if (i == 0 || afterSign || point) return NumberTextState::Invalid;
            // "12." is Unfinished.
            if (i == last) return NumberTextState::Unfinished;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            // A leading zero followed by more characters asks for a rewrite. "007" needs one;
            // "0.5" is marked too, though its rewrite gives "0.5" back.
            if (!digitSeen && c == u'0' && i != last) normalise = true;
            // Any text ending in a fraction digit is marked. "3.0" loses its zero, while "3.5"
            // rewrites to itself.
            if (point && i == last) normalise = true;
            digitSeen = true;
        } else {
            return NumberTextState::Invalid;
        }
    }
    return normalise ? NumberTextState::Normalise : NumberTextState::Valid;
}

QString normaliseNumberText(const QString& raw, int defaultValue) {
    const QString text = raw.trimmed();
    // A trimmed empty text becomes the default written as a whole number, such as "0".
    if (text.isEmpty()) return QString::number(defaultValue);
    const bool negative = text.startsWith(u'-');
    QString body = negative ? text.mid(1) : text;
    qsizetype zeros = 0;
    while (zeros < body.size() && body[zeros] == u'0') ++zeros;
    body.remove(0, zeros);
    // Stripping "000" leaves "", and ".5" gives "0.5" once a zero is put back in front.
    if (body.isEmpty() || body.startsWith(u'.')) body.prepend(u'0');
    // Trailing zeros are cut only inside a fraction, so "100" keeps its zeros while "7.50" becomes
    // "7.5" and "3.0" becomes "3".
    if (body.contains(u'.')) {
        while (body.endsWith(u'0')) body.chop(1);
        if (body.endsWith(u'.')) body.chop(1);
    }
    // "-0.0" reduces to "0" and is returned without its sign.
    if (body == QLatin1String("0")) return body;
    return negative ? u'-' + body : body;
}

namespace {

// The leading "[-]digits[.digits]" of a text, the way the C runtime reads numbers.
std::string leadingNumber(const QString& raw, bool withFraction) {
    const QString text = raw.trimmed();
    std::string out;
    qsizetype i = 0;
    // A plus sign is skipped rather than copied, because std::from_chars does not accept one.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-') out += '-';
        ++i;
    }
    bool point = false;
    // Reading stops at the first other character or a second point: "12a" reads as "12" and
    // "1.2.3" as "1.2".
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            out += static_cast<char>(c.unicode());
        } else if (c == u'.' && withFraction && !point) {
            point = true;
            out += '.';
        } else {
            break;
        }
    }
    return out;
}

}  // namespace

double readDecimal(const QString& text) {
    const std::string number = leadingNumber(text, true);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars fails on "" and "-", so those read as 0.
    return result.ec == std::errc() ? value : 0.0;
}

int readWhole(const QString& text) {
    const std::string number = leadingNumber(text, false);
    long long value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Numbers beyond long long saturate by their sign.
    if (result.ec == std::errc::result_out_of_range) {
        return number.starts_with('-') ? std::numeric_limits<int>::min()
                                       : std::numeric_limits<int>::max();
    }
    if (result.ec != std::errc()) return 0;
    // Values that fit a long long but not an int are clamped too: "3000000000" gives INT_MAX.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

QString twoDecimals(double value) {
    // NaN and infinities show as "0.00".
    if (!std::isfinite(value)) value = 0.0;
    return QString::asprintf("%0.2f", value);
}

QString wholeNumber(long long value) {
    return QString::number(value);
}

}  // namespace vellora::ui
