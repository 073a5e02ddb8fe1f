#pragma once

#include "id_source.h"
#include "pdf_document.h"

#include <map>
#include <memory>

namespace vellora {

// The open documents of a library by id, and the one selected.
class OpenDocuments {
  public:
    // Adds the document under a new id and selects it; returns the id.
    int add(std::unique_ptr<PdfDocument> document, IdSource& ids);
    // The next open document (if any) becomes selected when the selected one goes.
    bool remove(int id);
    bool select(int id);
    int count() const { return static_cast<int>(m_documents.size()); }
    PdfDocument* find(int id) const;
    PdfDocument* selected() const { return find(m_selected); }
    int selectedId() const { return selected() ? m_selected : 0; }

    // Capture `captureId` as drawn in `doc`: its own, or one of another open document, copied in
    // on first use. A capture without a form when there is none.
    CapturedPage captureFor(PdfDocument& doc, int captureId) const;

  private:
    std::map<int, std::unique_ptr<PdfDocument>> m_documents;
    int m_selected = 0;
};

}  // namespace vellora
