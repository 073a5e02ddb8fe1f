#include "engine/stamp_context.h"

#include "pdflib/pdf_library.h"

namespace vellora {

bool StampContext::selectPage(int page) {
    m_selectedPage = page;
    if (m_library.SelectPage(page) != 1) return false;
    // Each page is placed on by its own shown size, so a landscape page among portrait ones
    // gets its watermarks where they belong, not partly off the page.
    m_page = {m_library.PageWidth(), m_library.PageHeight()};
    return true;
}

void StampContext::setWatermark(const QString& name, const QString& kind) {
    m_watermarkName = name;
    m_watermarkKind = kind;
    m_library.MarkWatermark(name, kind, 1);
}

void StampContext::beginLayer(bool behind) {
    m_library.MarkWatermark(m_watermarkName, m_watermarkKind, behind ? 2 : 1);
    // Selecting a page always selects its front; only drawing behind needs a layer of its own.
    if (!behind) return;
    m_behindLayer = m_library.NewLayer();
    if (m_behindLayer > 0) m_library.SelectLayer(m_behindLayer);
}

void StampContext::endLayer() {
    if (m_behindLayer <= 0) return;
    m_library.MoveLayer(m_behindLayer, 1);
    m_behindLayer = 0;
    m_library.SelectPage(m_selectedPage);
}

}  // namespace vellora
