/*
 * Converts editor lengths between inches, millimetres and points as text, and turns shown lengths
 * and margins into points. Points are handled as whole numbers and the other units with two
 * decimals. Parsing and formatting come from the number-text helpers, and the points per unit from
 * unitMetrics.
 */
#include "ui/controls/display_units.h"

#include <QCoreApplication>

#include <cmath>

namespace vellora::ui {

namespace {

constexpr double kMillimetresPerInch = 25.44;

}  // namespace

const QStringList& unitNames() {
    static const QStringList names = {QCoreApplication::translate("DisplayUnits", "Inches"),
                                      QCoreApplication::translate("DisplayUnits", "Millimeters"),
                                      QCoreApplication::translate("DisplayUnits", "Points")};
    return names;
}

NumberMode lengthMode(int unit, bool canBeNegative) {
    if (unit == kPoints) return canBeNegative ? NumberMode::SignedWhole : NumberMode::UnsignedWhole;
    return canBeNegative ? NumberMode::SignedDecimal : NumberMode::UnsignedDecimal;
}

QString convertLengthText(const QString& text, int fromUnit, int toUnit) {
    if (fromUnit == toUnit) return text;
    if (fromUnit == kPoints) {
        const int points = readWhole(text);
        // From points: 144 points gives 2.00 inches at 72 per inch, or 50.88 millimetres at 2.83
        // per millimetre.
        return twoDecimals(toUnit == kMillimeters ? points / 2.83 : points / 72.0);
    }
    const double value = readDecimal(text);
    if (toUnit == kPoints) {
        // Rounded half away from zero, so that negative offsets convert like positive ones.
        return wholeNumber(std::llround(value * unitMetrics(fromUnit).pointsPerUnit));
    }
    // Between inches and millimetres: 2.00 inches gives 50.88 millimetres.
    return twoDecimals(toUnit == kMillimeters ? value * kMillimetresPerInch
                                              : value / kMillimetresPerInch);
}

int percentOfLength(double value, int pageLength) {
    // Adding 0.5 before truncating rounds half up for non-negative values: 21 of 842 is 2.49
    // percent, giving 2.
    return static_cast<int>(value / pageLength * 100 + 0.5);
}

QString lengthFromPercentText(double percent, int pageLength, int unit) {
    const double length = pageLength * percent / 100;
    // Points are rounded the same way, while the other units keep two decimals.
    if (unit == kPoints) return wholeNumber(static_cast<long long>(length + 0.5));
    return twoDecimals(length);
}

double lengthPoints(double value, int unit) {
    return value * unitMetrics(unit).pointsPerUnit;
}

double marginPoints(double value, bool percent, int pageLength, int unit) {
    // A percentage first becomes a length in the unit (10 percent of 842 gives 84.2) and is then
    // converted to points.
    return lengthPoints(percent ? pageLength * value / 100 : value, unit);
}

}  // namespace vellora::ui
