/*
 * Shapes the page scale for display and decides when a settings change needs a new document
 * preview. Only the page scaling, and the position when it actually scales, affect the preview.
 */
#include "settings/settings_rules.h"

namespace vellora {

QString pageScaleText(double percent) {
    QString text = QString::asprintf("%0.2f", percent);
    // Two chops remove at most the two decimals, and the point check stops before integer zeros.
    // So "10.00" becomes "10", "100.00" becomes "100", and "12.50" becomes "12.5".
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

bool previewChangesWithSettings(const SSetting& current, const SSetting& next,
                                bool documentSelected) {
    if (!documentSelected) return false;
    // Scaling shows only where the run applies it.
    const bool wasScaled = scalesPages(current);
    const bool isScaled = scalesPages(next);
    // Turning scaling on or off matters only at a scale other than 100. For example, switching it
    // on at 100 changes nothing visible.
    if (wasScaled != isScaled) {
        return (wasScaled && current.SetGlPageSc != 100.0) ||
               (isScaled && next.SetGlPageSc != 100.0);
    }
    if (!isScaled) return false;
    // The position counts only when the new scale is not 100.
    return current.SetGlPageSc != next.SetGlPageSc ||
           (next.SetGlPageSc != 100.0 && current.SetGlPos != next.SetGlPos);
}

}  // namespace vellora
