#include "engine/stamp_context.h"

#include "pdflib/pdf_library.h"

namespace vellora {

bool StampContext::selectPage(int page) {
    return m_library.SelectPage(page) == 1;
}

void StampContext::beginLayer(bool behind) {
    if (behind) {
        m_behindLayer = m_library.NewLayer();
        if (m_behindLayer > 0) m_library.SelectLayer(m_behindLayer);
        return;
    }
    // After drawing behind, the selected layer is that bottom layer; front drawing needs a
    // layer above the content again.
    if (m_frontNeeded) {
        const int front = m_library.NewLayer();
        if (front > 0) m_library.SelectLayer(front);
        m_frontNeeded = false;
    }
}

void StampContext::endLayer() {
    if (m_behindLayer > 0) {
        m_library.MoveLayer(m_behindLayer, 1);
        m_behindLayer = 0;
        m_frontNeeded = true;
    }
}

}  // namespace vellora
