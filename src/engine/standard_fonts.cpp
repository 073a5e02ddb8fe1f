/*
 * Numbers the 14 standard PDF fonts by their place in one fixed list, and builds the font names
 * handed to the PDF library. Each name is the family, a bracketed style tag and, for installed
 * fonts, a trailing "{1252}".
 */
#include "engine/standard_fonts.h"

namespace vellora {

const QStringList& standardFontNames() {
    // A font's index in this list is its number, which the text stamper passes to AddStandardFont,
    // so the order must stay as it is.
    static const QStringList names = {QStringLiteral("Courier"),
                                      QStringLiteral("CourierBold"),
                                      QStringLiteral("CourierBoldOblique"),
                                      QStringLiteral("CourierOblique"),
                                      QStringLiteral("Helvetica"),
                                      QStringLiteral("HelveticaBold"),
                                      QStringLiteral("HelveticaBoldOblique"),
                                      QStringLiteral("HelveticaOblique"),
                                      QStringLiteral("TimesRoman"),
                                      QStringLiteral("TimesBold"),
                                      QStringLiteral("TimesItalic"),
                                      QStringLiteral("TimesBoldItalic"),
                                      QStringLiteral("Symbol"),
                                      QStringLiteral("ZapfDingbats")};
    return names;
}

int standardFontNumber(const QString& name) {
    // The match is exact and case-sensitive, so "courier" or "Times-Roman" gives -1.
    return static_cast<int>(standardFontNames().indexOf(name));
}

QString noStandardFont(const QString& name) {
    return QStringLiteral("\"%1\" is not one of the 14 standard fonts").arg(name);
}

QString fontStyleSuffix(bool bold, bool italic) {
    if (bold && italic) return QStringLiteral(" [BoldItalic] ");
    if (bold) return QStringLiteral(" [Bold] ");
    if (italic) return QStringLiteral(" [Italic] ");
    // For the plain style a single space keeps the family and any tag after it apart.
    return QStringLiteral(" ");
}

QString installedFontName(const QString& font, bool bold, bool italic) {
    // trimmed() removes only the outer spaces. "Arial" gives "Arial {1252}" and, in bold, "Arial
    // [Bold] {1252}".
    return (font + fontStyleSuffix(bold, italic) + QStringLiteral("{1252}")).trimmed();
}

QString subsetFontName(const QString& font, bool bold, bool italic) {
    // Without a tag after it the trailing space is trimmed away, so plain "DejaVu Sans" stays
    // "DejaVu Sans".
    return (font + fontStyleSuffix(bold, italic)).trimmed();
}

}  // namespace vellora
