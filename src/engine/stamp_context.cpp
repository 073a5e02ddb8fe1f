#include "engine/stamp_context.h"

#include "pdflib/pdf_library.h"

namespace vellora {

bool StampContext::selectPage(int page) {
    m_selectedPage = page;
    return m_library.SelectPage(page) == 1;
}

void StampContext::beginLayer(bool behind) {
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
