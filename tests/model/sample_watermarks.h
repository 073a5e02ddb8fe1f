#pragma once

#include "model/watermark_data.h"

// `count` watermarks "WM 0", "WM 1", ... of every kind in turn, every other one ticked.
inline vellora::CWatermarkList sampleWatermarks(int count) {
    vellora::CWatermarkList list;
    for (int i = 0; i < count; ++i) {
        vellora::CWatermarkData entry;
        entry.SetType(i % 5);
        entry.setName(QStringLiteral("WM %1").arg(i));
        entry.WMOnCheck = i % 2;
        list.append(entry);
    }
    return list;
}
