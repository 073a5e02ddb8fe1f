/*
 * Each setter stores its flag and emits changed only when the value differs, so listeners never
 * get a signal for an unchanged state.
 */
#include "ui/common/run_flags.h"

namespace vellora::ui {

void RunFlags::setHasDocuments(bool value) {
    if (m_hasDocuments == value) return;
    m_hasDocuments = value;
    emit changed();
}

void RunFlags::setHasCheckedWatermark(bool value) {
    if (m_hasCheckedWatermark == value) return;
    m_hasCheckedWatermark = value;
    emit changed();
}

}  // namespace vellora::ui
