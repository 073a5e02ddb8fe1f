#include "pdflib/page_renderer.h"

#include <QPdfDocument>

namespace vellora {

PageRenderer::PageRenderer() = default;
PageRenderer::~PageRenderer() = default;

bool PageRenderer::open(const QString&, const QString&) {
    lastError_ = QStringLiteral("Rendering is not available yet");
    return false;
}
int PageRenderer::pageCount() const {
    return 0;
}
QSizeF PageRenderer::pageSizePoints(int) const {
    return {};
}
QImage PageRenderer::render(int, double) const {
    return {};
}
bool PageRenderer::renderToJpeg(int, double, const QString&) const {
    return false;
}
QString PageRenderer::lastError() const {
    return lastError_;
}

}  // namespace vellora
