#include "engine/standard_fonts.h"

#include <array>

namespace vellora {

int standardFontNumber(const QString& name) {
    static const std::array<const char*, 14> names = {
        "Courier",    "CourierBold",   "CourierBoldOblique",   "CourierOblique",
        "Helvetica",  "HelveticaBold", "HelveticaBoldOblique", "HelveticaOblique",
        "TimesRoman", "TimesBold",     "TimesItalic",          "TimesBoldItalic",
        "Symbol",     "ZapfDingbats"};
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return i;
    }
    return -1;
}

QString fontStyleSuffix(bool bold, bool italic) {
    if (bold && italic) return QStringLiteral(" [BoldItalic] ");
    if (bold) return QStringLiteral(" [Bold] ");
    if (italic) return QStringLiteral(" [Italic] ");
    return QStringLiteral(" ");
}

QString installedFontName(const QString& font, bool bold, bool italic) {
    return (font + fontStyleSuffix(bold, italic) + QStringLiteral("{1252}")).trimmed();
}

QString subsetFontName(const QString& font, bool bold, bool italic) {
    return (font + fontStyleSuffix(bold, italic)).trimmed();
}

}  // namespace vellora
