#pragma once

#include <QString>

namespace vellora {

class PdfDocument;

// Prints pages of a document, with what is drawn on them, to a CUPS destination. The pages are
// cut out of the document before they are sent, so that every printer, a raw queue included,
// prints exactly those pages.
class PdfPrinter {
  public:
    // The print job's title; empty: "PDF-Printing".
    void setTitle(const QString& title);
    // Pages first..last to `printer` (empty: the default destination); false with the reason.
    bool print(PdfDocument& doc, const QString& printer, int first, int last, QString& error) const;

  private:
    QString m_title = QStringLiteral("PDF-Printing");
};

}  // namespace vellora
