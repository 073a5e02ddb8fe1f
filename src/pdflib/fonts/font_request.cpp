/*
 * Splits a font name such as "Arial [Bold Italic] {1252}" into the family "Arial" and bold and
 * italic flags. Any trailing {…} is dropped first and the [...] part is read next. With no opening
 * bracket, the whole text is the family.
 */
#include "pdflib/fonts/font_request.h"

namespace vellora {

FontRequest parseFontRequest(const QString& nameWithStyle) {
    QString text = nameWithStyle.trimmed();
    // The trailing {charset} only says the text is Windows-1252, which every such font uses.
    if (text.endsWith(u'}')) {
        const qsizetype open = text.lastIndexOf(u'{');
        if (open >= 0) text = text.left(open).trimmed();
    }
    FontRequest request;
    if (text.endsWith(u']')) {
        const qsizetype open = text.lastIndexOf(u'[');
        if (open >= 0) {
            // The text between the brackets: for "Arial [Bold]", open is 6 and size is 12, so
            // mid(7, 4) gives "Bold".
            const QString style = text.mid(open + 1, text.size() - open - 2);
            request.bold = style.contains(QLatin1String("bold"), Qt::CaseInsensitive);
            // A substring test, so "BoldItalic" sets both flags and "Oblique" counts as italic.
            request.italic = style.contains(QLatin1String("italic"), Qt::CaseInsensitive) ||
                             style.contains(QLatin1String("oblique"), Qt::CaseInsensitive);
            text = text.left(open).trimmed();
        }
    }
    request.family = text;
    return request;
}

}  // namespace vellora
