/*
 * Library state helpers: the selected font and image are looked up by id in the selected document,
 * and images, analyses, documents and fonts take ids from the shared counter m_ids. Loading, font
 * and link calls run inside the guarded, onDocument or onPage wrappers and report their outcome
 * through fail.
 */
#include "pdf_library_state.h"

namespace vellora {

// Null when no document is selected.
PdfDocument::FontEntry* PdfLibraryState::fontEntry() const {
    PdfDocument* doc = document();
    return doc ? doc->font(m_font) : nullptr;
}

PdfImage* PdfLibraryState::selectedImage() const {
    PdfDocument* doc = document();
    return doc ? doc->image(m_image) : nullptr;
}

// The new image also becomes the selected one.
int PdfLibraryState::addImage(PdfDocument& doc, std::shared_ptr<const EncodedPicture> picture) {
    m_image = m_ids.next();
    doc.addImage(m_image, std::move(picture));
    return m_image;
}

int PdfLibraryState::addAnalysis(int pageCount) {
    const int id = m_ids.next();
    m_analyses[id] = pageCount;
    return id;
}

// Empty for any id that addAnalysis never handed out.
std::optional<int> PdfLibraryState::analysedPageCount(int id) const {
    const auto it = m_analyses.find(id);
    if (it == m_analyses.end()) return std::nullopt;
    return it->second;
}

int PdfLibraryState::load(const Opener& open) {
    return guarded([&] {
        // Taken and cleared before opening, so the password serves this one load even when opening
        // fails.
        const QString password = m_advancePassword;
        m_advancePassword.clear();
        PdfError code = PdfError::None;
        QString reason;
        std::unique_ptr<PdfDocument> doc = open(password, code, reason);
        return add(std::move(doc), code, reason);
    });
}

// A null doc means the opener failed, and its code and reason become the last error; success
// clears the last error.
int PdfLibraryState::add(std::unique_ptr<PdfDocument> doc, PdfError code, const QString& reason) {
    if (!doc) {
        fail(code, reason);
        return 0;
    }
    m_documents.add(std::move(doc), m_ids);
    // Every document starts from the same drawing state, whatever was drawn before it.
    m_drawing.reset();
    fail(PdfError::None, {});
    return 1;
}

int PdfLibraryState::addFont(const QString& request,
                             const std::function<std::unique_ptr<PdfFont>()>& make) {
    return onDocument([&](PdfDocument& doc) {
        const int id = doc.addFont(request, make, m_ids);
        if (id == 0) {
            // mid(2) leaves out the first two characters of the request in the message.
            fail(PdfError::Failed, QStringLiteral("Font not found: %1").arg(request.mid(2)));
            return 0;
        }
        return m_font = id;
    });
}

int PdfLibraryState::addLink(double left, double top, double width, double height,
                             const LinkTarget& target, int options) {
    return onPage([&](PdfDocument& doc, QPDFObjectHandle page) {
        // Written as negated comparisons so that NaN sizes are rejected too.
        if (!(width >= 0) || !(height >= 0)) return 0;
        const Rgb& line = m_drawing.lineColor();
        // Only options exactly 1 gives a border, in the current line colour.
        const LinkBorder border{options == 1, line.r, line.g, line.b};
        addLinkAnnotation(doc.pdf(), page, shownPage(page), left, top, width, height, target,
                          border, doc.watermarkMark());
        return 1;
    });
}

}  // namespace vellora
