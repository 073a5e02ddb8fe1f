#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <set>
#include <string>
#include <vector>

namespace vellora {

// Which watermarks to take off: every one, or those named.
struct WatermarkSelection {
    std::set<std::string> names;  // UTF-8; empty: all

    bool takes(const std::string& name) const { return names.empty() || names.count(name) > 0; }
};

// Takes what was drawn under watermark marks (watermark_mark.h) off `pages`: the marked sequences
// of their content, the wrappers stamping put around the content and its layers once nothing
// marked is left in them, the resources only the removed drawing named, and the marked links;
// then the watermark groups when no mark is left on any page. Streams are rewritten only where
// they held something taken off, so what the document had before stamping stays as it was (an
// appended save writes only the pages). The number of marks taken off.
int removeWatermarks(QPDF& pdf, const std::vector<QPDFObjectHandle>& pages,
                     const WatermarkSelection& selection);

}  // namespace vellora
