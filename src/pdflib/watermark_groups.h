#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace vellora {

// The optional content groups that watermarks belong to (ISO 32000-1, 8.11.2): one for those in
// front of the page content, one for those behind it, each with the usage of such page elements
// (8.11.4.4, /PageElement /FG or /BG), listed in the catalog's /OCProperties so that viewers show
// them as layers that can be hidden. The catalog gets dictionaries of its own before anything in
// them changes, so an appended save writes the catalog and nothing it shared.

// The group, found among the document's groups or made and listed on first use.
QPDFObjectHandle watermarkGroup(QPDF& pdf, bool behind);

// Takes the watermark groups out of /OCProperties (and /OCProperties itself when no group is
// left); whether there were any.
bool removeWatermarkGroups(QPDF& pdf);

}  // namespace vellora
