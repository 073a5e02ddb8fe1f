#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/number_limits.h"
#include "model/watermark_data.h"

namespace vellora {

// A number of a watermark outside the range its control allows (not a number and the infinities
// included).
struct OutOfRangeNumber {
    QString key;  // the INI key: kind prefix and field name
    double value = 0;
    NumberRange range;
};

// The numbers of the entry's settings record that lie outside their ranges.
QList<OutOfRangeNumber> outOfRangeNumbers(const CWatermarkData& entry);

// Gives each number outside its range the value a new record holds, as the control would show
// it (or, where that lies outside too, the nearest end of the range). Returns how many were
// changed.
int settleOutOfRangeNumbers(CWatermarkData& entry);

// "TextWMCharSize is 1000, outside 1 to 100".
QString describeOutOfRange(const OutOfRangeNumber& number);

// Each number outside its range of the ticked watermarks (or of the one at `index` alone, when
// given), one line each: "watermark 'Logo': TextWMCharSize is 1000, outside 1 to 100".
QStringList outOfRangeProblems(const CWatermarkList& watermarks, int index = -1);

}  // namespace vellora
