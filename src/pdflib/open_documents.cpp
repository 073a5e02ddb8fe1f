/*
 * Keeps the open documents in a map ordered by id, with ids drawn from an IdSource and one id
 * selected. It also finds a page capture either in the asking document or in another open
 * document.
 */
#include "open_documents.h"

namespace vellora {

int OpenDocuments::add(std::unique_ptr<PdfDocument> document, IdSource& ids) {
    const int id = ids.next();
    m_documents.emplace(id, std::move(document));
    m_selected = id;
    return id;
}

bool OpenDocuments::remove(int id) {
    if (m_documents.erase(id) == 0) return false;
    // The map is ordered, so the lowest remaining id becomes selected, or 0 once the map is empty.
    if (m_selected == id) m_selected = m_documents.empty() ? 0 : m_documents.begin()->first;
    return true;
}

bool OpenDocuments::select(int id) {
    if (m_documents.count(id) == 0) return false;
    m_selected = id;
    return true;
}

PdfDocument* OpenDocuments::find(int id) const {
    auto it = m_documents.find(id);
    return it == m_documents.end() ? nullptr : it->second.get();
}

CapturedPage OpenDocuments::captureFor(PdfDocument& doc, int captureId) const {
    if (const CapturedPage* own = doc.capture(captureId)) return *own;
    // Other documents are tried in ascending id order. The first one holding the capture has it
    // copied into doc.
    for (const auto& [id, other] : m_documents) {
        if (other->capture(captureId)) return doc.importCapture(captureId, *other);
    }
    // An empty CapturedPage when no open document holds the capture.
    return {};
}

}  // namespace vellora
