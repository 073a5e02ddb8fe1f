#include "ui/common/run_flags.h"

namespace vellora::ui {

void RunFlags::setHasDocuments(bool value) {
    if (hasDocuments_ == value) return;
    hasDocuments_ = value;
    emit changed();
}

void RunFlags::setHasCheckedWatermark(bool value) {
    if (hasCheckedWatermark_ == value) return;
    hasCheckedWatermark_ = value;
    emit changed();
}

}  // namespace vellora::ui
