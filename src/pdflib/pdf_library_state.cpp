#include "pdf_library_state.h"

namespace vellora {

PdfDocument::FontEntry* PdfLibraryState::fontEntry() const {
    PdfDocument* doc = document();
    return doc ? doc->font(font_) : nullptr;
}

PdfImage* PdfLibraryState::selectedImage() const {
    PdfDocument* doc = document();
    return doc ? doc->image(image_) : nullptr;
}

int PdfLibraryState::addImage(PdfDocument& doc, std::shared_ptr<const EncodedPicture> picture) {
    image_ = ids_.next();
    doc.addImage(image_, std::move(picture));
    return image_;
}

int PdfLibraryState::addAnalysis(int pageCount) {
    const int id = ids_.next();
    analyses_[id] = pageCount;
    return id;
}

std::optional<int> PdfLibraryState::analysedPageCount(int id) const {
    const auto it = analyses_.find(id);
    if (it == analyses_.end()) return std::nullopt;
    return it->second;
}

int PdfLibraryState::load(const Opener& open) {
    return guarded([&] {
        const QString password = advancePassword_;
        advancePassword_.clear();
        PdfError code = PdfError::None;
        QString reason;
        std::unique_ptr<PdfDocument> doc = open(password, code, reason);
        return add(std::move(doc), code, reason);
    });
}

int PdfLibraryState::add(std::unique_ptr<PdfDocument> doc, PdfError code, const QString& reason) {
    if (!doc) {
        fail(code, reason);
        return 0;
    }
    documents_.add(std::move(doc), ids_);
    // Every document starts from the same drawing state, whatever was drawn before it.
    drawing_.reset();
    fail(PdfError::None, {});
    return 1;
}

int PdfLibraryState::addFont(const QString& request,
                             const std::function<std::unique_ptr<PdfFont>()>& make) {
    return onDocument([&](PdfDocument& doc) {
        const int id = doc.addFont(request, make, ids_);
        if (id == 0) {
            fail(PdfError::Failed, QStringLiteral("Font not found: %1").arg(request.mid(2)));
            return 0;
        }
        return font_ = id;
    });
}

int PdfLibraryState::addLink(double left, double top, double width, double height,
                             const LinkTarget& target, int options) {
    return onPage([&](PdfDocument& doc, QPDFObjectHandle page) {
        if (!(width >= 0) || !(height >= 0)) return 0;
        const Rgb& line = drawing_.lineColor();
        const LinkBorder border{options == 1, line.r, line.g, line.b};
        addLinkAnnotation(doc.pdf(), page, shownPage(page), left, top, width, height, target,
                          border);
        return 1;
    });
}

}  // namespace vellora
