#pragma once

namespace vellora {

// The display units of lengths, as stored in Units.
enum DisplayUnitCode { kUnitInches = 0, kUnitMillimeters = 1, kUnitPoints = 2 };

// What a unit means: the nominal page size in the unit (margin spins go up to it, percentages
// refer to it) and the points per unit (2.83 per millimetre, not 72 / 25.4).
struct UnitMetrics {
    int maxX = 9;
    int maxY = 12;
    double pointsPerUnit = 72.0;
};

// An unknown unit counts as inches.
constexpr UnitMetrics unitMetrics(int unit) {
    switch (unit) {
        case kUnitMillimeters:
            return {211, 298, 2.83};
        case kUnitPoints:
            return {595, 842, 1.0};
        default:
            return {9, 12, 72.0};
    }
}

}  // namespace vellora
