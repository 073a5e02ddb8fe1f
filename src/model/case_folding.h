#pragma once

#include <QString>
#include <QStringView>

namespace vellora {

// The text case-folded as QString::toCaseFolded() does, without its tables for plain ASCII:
// names and keys are compared this way millions of times when a large library loads.
QString caseFolded(QStringView text);

}  // namespace vellora
