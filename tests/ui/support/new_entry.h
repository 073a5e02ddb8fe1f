#pragma once

#include "model/watermark_data.h"

namespace vellora::test {

// A fresh library entry of one kind, named as the editor names a new record of that kind.
inline CWatermarkData newEntryOfKind(int kind) {
    CWatermarkData entry;
    entry.SetType(kind);
    entry.setName(entry.recordName());
    return entry;
}

}  // namespace vellora::test
