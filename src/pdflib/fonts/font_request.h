#pragma once

#include <QString>

namespace vellora {

// A font as the watermark records name it: "Family [Style] {1252}", "Family {1252}",
// "Family [Style]" or "Family"; Style is Bold, Italic or BoldItalic.
struct FontRequest {
    QString family;
    bool bold = false;
    bool italic = false;
};

FontRequest parseFontRequest(const QString& nameWithStyle);

}  // namespace vellora
