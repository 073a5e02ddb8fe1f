#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>

#include "documents/pdf_documents_data.h"
#include "model/watermark_data.h"
#include "rules/text_macros.h"

namespace vellora {

class PdfLibrary;

// The page shown when there is no document page: A4 portrait, in points.
inline constexpr double kBlankPageWidth = 595;
inline constexpr double kBlankPageHeight = 842;

// The plan entry of a preview's page 1: every ticked watermark that has its settings, in list
// order, whatever pages it is meant for.
STWatermarkListOnPage everyTickedWatermark(const CWatermarkList& watermarks);

// The largest size with the proportions of a width x height page that fits into `box`; empty
// when the box is.
QSize fittedPictureSize(double width, double height, const QSize& box);

// Draws the plan's watermarks onto the selected document exactly as the batch run does (the
// document counts as one of `pageCount` pages), renders its page 1 to `size` pixels on `paper`
// and removes the document. Null when the page cannot be rendered.
QImage stampAndRenderPage(PdfLibrary& library, const CWatermarkList& watermarks,
                          const QList<STWatermarkListOnPage>& plan, int pageCount,
                          const TextMacroInputs& inputs, const QDateTime& now, const QSize& size,
                          const QColor& paper);

}  // namespace vellora
