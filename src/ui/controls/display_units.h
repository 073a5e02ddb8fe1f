#pragma once

#include <QString>
#include <QStringList>

#include "model/unit_metrics.h"
#include "ui/controls/number_text.h"

namespace vellora::ui {

// The display units of lengths in the editors, as stored in Units.
enum DisplayUnit { kInches = 0, kMillimeters = 1, kPoints = 2 };

// "Inches", "Millimeters", "Points".
const QStringList& unitNames();

// Lengths in points are shown and typed as whole numbers, the others with two decimals.
NumberMode lengthMode(int unit, bool canBeNegative);

// A length as shown in one unit, shown in another: inches to millimetres by 25.44, to points by
// 72; millimetres to points by 2.83; points are read as whole numbers. Whole numbers are rounded.
QString convertLengthText(const QString& text, int fromUnit, int toUnit);

// A margin as a whole percentage of the nominal page length, and back in the unit.
int percentOfLength(double value, int pageLength);
QString lengthFromPercentText(double percent, int pageLength, int unit);

// The points the engine uses for a shown length or margin.
double lengthPoints(double value, int unit);
double marginPoints(double value, bool percent, int pageLength, int unit);

}  // namespace vellora::ui
