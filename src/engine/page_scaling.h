#pragma once

#include "rules/placement_box.h"

namespace vellora {

class PdfLibrary;

// Shrinks page n to `percent` of its size at grid cell `position` of the full page. The page then
// shows only its shrunk copy; its annotations (form fields, links, notes) shrink and move with
// it. False when the page cannot be captured.
bool scalePage(PdfLibrary& library, int page, double percent, int position);

}  // namespace vellora
