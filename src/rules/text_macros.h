#pragma once

#include <QDateTime>
#include <QString>

namespace vellora {

// What the macros of a text watermark stand for in one document. The engine fills the document
// information (keys 1 to 4 of the PDF library) and the file name with its extension.
struct TextMacroInputs {
    QString author;
    QString title;
    QString subject;
    QString keywords;
    QString fileName;
    // There is no document (an editor's page, a preview's blank page): the document macros and
    // the page-number macros stay as typed.
    bool withoutDocument = false;
};

// The text the engine stamps, derived from the text as the user typed it: "%LocalDate%" and
// "%LocalTime%" become the chosen strftime formats.
QString stampTextFromShown(const QString& textShown, const QString& formatDate,
                           const QString& formatTime);

// Expands a text watermark's text once per document, in this order: document information
// ("%Author%", "%Title%", "%Suject%", "%Keywords%"), "%Filename%", "%reg%" and "%copyright%",
// the date and time codes with `now`, and last the page-number macros, which become placeholders
// that a PageNumberCounter fills page by page. Replacements are case-sensitive. The document
// information and the file name are inserted as they stand: codes or macros inside them are
// not expanded. Without a document, only the signs and the date and time codes are expanded.
QString expandTextMacros(const QString& text, const TextMacroInputs& inputs, const QDateTime& now);

}  // namespace vellora
