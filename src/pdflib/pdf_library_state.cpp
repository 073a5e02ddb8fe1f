#include "pdf_library_state.h"

namespace vellora {

PdfDocument::FontEntry* PdfLibraryState::fontEntry() const {
    PdfDocument* doc = document();
    return doc ? doc->font(font) : nullptr;
}

PdfImage* PdfLibraryState::selectedImage() const {
    PdfDocument* doc = document();
    return doc ? doc->image(image) : nullptr;
}

int PdfLibraryState::load(const Opener& open) {
    return guarded([&] {
        const QString password = advancePassword;
        advancePassword.clear();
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
    documents.add(std::move(doc), ids);
    // Every document starts from the same drawing state, whatever was drawn before it.
    drawing.reset();
    fail(PdfError::None, {});
    return 1;
}

int PdfLibraryState::addFont(const QString& request,
                             const std::function<std::unique_ptr<PdfFont>()>& make) {
    return onDocument([&](PdfDocument& doc) {
        const int id = doc.addFont(request, make, ids);
        if (id == 0) {
            fail(PdfError::Failed, QStringLiteral("Font not found: %1").arg(request.mid(2)));
            return 0;
        }
        return font = id;
    });
}

int PdfLibraryState::addLink(double left, double top, double width, double height,
                             const LinkTarget& target, int options) {
    return onPage([&](PdfDocument& doc, QPDFObjectHandle page) {
        if (!(width >= 0) || !(height >= 0)) return 0;
        const Rgb& line = drawing.lineColor();
        const LinkBorder border{options == 1, line.r, line.g, line.b};
        addLinkAnnotation(doc.pdf(), page, shownPage(page), left, top, width, height, target,
                          border);
        return 1;
    });
}

}  // namespace vellora
