#pragma once

#include <QString>

namespace vellora::test {

// A copy of `source` protected with AES-128 (empty user password, owner password "owner") whose
// encryption dictionary states no key length, as some producers write it (the entry is optional
// for AES): made by qpdf, then the entry blanked out. With `objectStreams` the objects are packed
// into object streams. False when it cannot be made.
bool writeAesPdfWithoutKeyLength(const QString& source, const QString& target, bool objectStreams);

}  // namespace vellora::test
