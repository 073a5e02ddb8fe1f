#pragma once

#include <QColor>
#include <QString>

namespace vellora::test {

// A PNG of one colour, as large as a 600 dpi scan: over what Qt decodes by default.
void writeLargePng(const QString& path, const QColor& colour, int width = 6000, int height = 6000);

// A PNG whose header declares width x height pixels, with no pixel data behind it: a picture
// too large to stamp, made without the gigabytes it would take.
void writePngHeader(const QString& path, int width, int height);

}  // namespace vellora::test
