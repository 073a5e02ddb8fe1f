#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "model/watermark_records.h"
#include "rules/text_macros.h"

namespace vellora {

class PdfLibrary;
class PageNumberCounter;
class StampContext;

// A text watermark made ready for one document: its font loaded and its macros expanded, with
// page-number placeholders left for each page.
struct PreparedText {
    int fontId = 0;
    QString text;
    int linkTargetPageCount = 0;
    // Measured size of a text without page numbers, the same on every page.
    double measuredWidth = -1.0;
    double measuredHeight = 0.0;
};

// Nothing when the font cannot be loaded (the watermark is then skipped for the document);
// `whyNot`, when given, then says why.
std::optional<PreparedText> prepareTextWatermark(PdfLibrary& library, const STextWM& record,
                                                 const TextMacroInputs& inputs,
                                                 const QDateTime& now, QString* whyNot = nullptr);

// Measures the text once per document when it holds no page number.
void stampTextWatermark(StampContext& context, const STextWM& record, PreparedText& prepared,
                        int page, PageNumberCounter& counter);

}  // namespace vellora
