/*
 * Renders pages in two ways. Files opened from disk are kept read-only as PageRenderer objects,
 * each under a handle. Pages of edited documents are written to memory and reopened in a throwaway
 * renderer. openFile must succeed before findPage or renderToJpeg can find a handle; for an
 * unknown handle they give 0 or false and leave error untouched.
 */
#include "pdf_rasterizer.h"

#include "link_annotation.h"
#include "pdf_document.h"

namespace vellora {

int PdfRasterizer::openFile(const QString& path, const QString& password, IdSource& ids,
                            QString& error) {
    auto renderer = std::make_unique<PageRenderer>();
    if (!renderer->open(path, password)) {
        error = renderer->lastError();
        return 0;
    }
    // The id is taken only after the open succeeds, so a failed open uses none.
    const int handle = ids.next();
    m_files.emplace(handle, std::move(renderer));
    return handle;
}

int PdfRasterizer::findPage(int handle, int page) const {
    auto it = m_files.find(handle);
    if (it == m_files.end()) return 0;
    return page >= 1 && page <= it->second->pageCount() ? page : 0;
}

bool PdfRasterizer::renderToJpeg(int handle, int page, double dpi, const QString& path,
                                 QString& error) {
    auto it = m_files.find(handle);
    if (it == m_files.end()) return false;
    if (!it->second->renderToJpeg(page, dpi, path)) {
        error = it->second->lastError();
        return false;
    }
    return true;
}

QImage PdfRasterizer::renderPage(PdfDocument& doc, int page, const QSize& size, const QColor& paper,
                                 QString& error) {
    QPDFObjectHandle shown = doc.page(page);
    if (!shown.isDictionary()) {
        error = QStringLiteral("Page %1 does not exist").arg(page);
        return {};
    }
    QByteArray data;
    doc.finishResources();
    // Only the page is written, however many the document has.
    std::unique_ptr<PdfDocument> alone;
    // A one-page document is written as it stands. With more pages, a copy holding only `page` is
    // written, which is why the renderer is then asked for its page 1.
    if (doc.pageCount() > 1) {
        alone = PdfDocument::empty();
        alone->appendCopyOf(doc, page);
    }
    PdfDocument* written = alone ? alone.get() : &doc;
    if (!written->writeToMemory(data, error)) return {};
    PageRenderer renderer;
    QImage picture;
    // A failed openData leaves picture null, so both kinds of failure report the renderer's
    // lastError.
    if (renderer.openData(data)) picture = renderer.render(1, size, paper);
    if (picture.isNull()) {
        error = renderer.lastError();
        return {};
    }
    // Borders come from the page in the original document, not from the copy.
    paintLinkBorders(picture, shown);
    return picture;
}

}  // namespace vellora
