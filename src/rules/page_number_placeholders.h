#pragma once

#include <QString>

namespace vellora {

// The macro the page-number dialog inserts for the start number as typed: "%PageNumber%" for
// exactly "1", else "%PageNumber:" followed by the text and "%".
QString pageNumberMacro(const QString& start);

// Turns "%PageNumber%" into the placeholder "%0123456789%" and "%PageNumber:N%" (N whole, with
// an optional leading "-", within the int range) into "%0123456789:N%". Other text, including a
// malformed macro, stays as written.
QString insertPageNumberPlaceholders(const QString& text);

// Whether the text holds a page-number placeholder.
bool containsPageNumberPlaceholder(const QString& text);

// Fills the placeholders with the page counter c: "%0123456789%" becomes c + 1 and
// "%0123456789:N%" becomes c + N.
QString fillPageNumbers(const QString& text, int counter);

// The running page number of one document. It counts the pages on which a page number was
// stamped, in run order, so a second page-number watermark on the same page shows the same
// number as the first.
class PageNumberCounter {
  public:
    // The text with its placeholders filled for the current page.
    QString fill(const QString& text);

    // Moves on to the next page when the current one showed a page number.
    void finishPage();

    int value() const { return m_counter; }

  private:
    int m_counter = 0;
    bool m_pageNumbered = false;
};

}  // namespace vellora
