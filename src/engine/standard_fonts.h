#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

// The 14 standard PDF fonts, in the order of their numbers.
const QStringList& standardFontNames();

// Number of one of the 14 standard PDF fonts by its exact name ("Courier" 0 ... "ZapfDingbats"
// 13), -1 for any other name.
int standardFontNumber(const QString& name);
// Why a watermark whose font must be a standard one cannot be drawn.
QString noStandardFont(const QString& name);

// " [Bold] ", " [Italic] ", " [BoldItalic] " or " ".
QString fontStyleSuffix(bool bold, bool italic);
// Name handed to the library for an installed font that is not embedded, e.g.
// "Arial [BoldItalic] {1252}".
QString installedFontName(const QString& font, bool bold, bool italic);
// Name for an embedded subset font, e.g. "DejaVu Sans [Bold]".
QString subsetFontName(const QString& font, bool bold, bool italic);

}  // namespace vellora
