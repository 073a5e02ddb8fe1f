#include "open_documents.h"

namespace vellora {

int OpenDocuments::add(std::unique_ptr<PdfDocument> document, IdSource& ids) {
    const int id = ids.next();
    documents_.emplace(id, std::move(document));
    selected_ = id;
    return id;
}

bool OpenDocuments::remove(int id) {
    if (documents_.erase(id) == 0) return false;
    if (selected_ == id) selected_ = documents_.empty() ? 0 : documents_.begin()->first;
    return true;
}

bool OpenDocuments::select(int id) {
    if (documents_.count(id) == 0) return false;
    selected_ = id;
    return true;
}

PdfDocument* OpenDocuments::find(int id) const {
    auto it = documents_.find(id);
    return it == documents_.end() ? nullptr : it->second.get();
}

CapturedPage OpenDocuments::captureFor(PdfDocument& doc, int captureId) const {
    if (const CapturedPage* own = doc.capture(captureId)) return *own;
    for (const auto& [id, other] : documents_) {
        if (other->capture(captureId)) return doc.importCapture(captureId, *other);
    }
    return {};
}

}  // namespace vellora
