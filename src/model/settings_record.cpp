/*
 * Page scaling applies only when SetGlblPageSc is nonzero and SetGlPageSc is finite and above
 * zero.
 */
#include "model/settings_record.h"

#include <cmath>

namespace vellora {

bool isUsablePageScale(double percent) {
    return std::isfinite(percent) && percent > 0.0;
}

bool scalesPages(const SSetting& settings) {
    return settings.SetGlblPageSc != 0 && isUsablePageScale(settings.SetGlPageSc);
}

}  // namespace vellora
