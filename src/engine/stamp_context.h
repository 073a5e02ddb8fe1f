#pragma once

#include <QString>

#include "rules/placement_box.h"

namespace vellora {

class PdfLibrary;

// Where the stampers draw: the document being stamped, the size of the selected page as shown, the
// document's page count, and which layer of the page drawing goes to.
class StampContext {
  public:
    StampContext(PdfLibrary& library, PageSize page, int pageCount)
        : m_library(library), m_page(page), m_pageCount(pageCount) {}

    PdfLibrary& library() const { return m_library; }
    const PageSize& page() const { return m_page; }
    int pageCount() const { return m_pageCount; }

    // The watermark whose drawing follows: its marks carry its name and kind word. An empty
    // kind leaves the drawing unmarked.
    void setWatermark(const QString& name, const QString& kind);

    // Selects page n for drawing, in front of its content; false when it does not exist.
    bool selectPage(int page);
    // Makes the following drawing land behind the page content (a new layer moved below it) or
    // in front of it; endLayer() closes what beginLayer() opened.
    void beginLayer(bool behind);
    void endLayer();

  private:
    PdfLibrary& m_library;
    PageSize m_page;
    int m_pageCount = 0;
    int m_selectedPage = 0;
    int m_behindLayer = 0;
    QString m_watermarkName;
    QString m_watermarkKind;
};

}  // namespace vellora
