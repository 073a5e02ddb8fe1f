#pragma once

#include "page_geometry.h"

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <set>

namespace vellora {

// Moves the annotations of `page` with content that `map` moves (both in default user space):
// each annotation's /Rect becomes the box around its mapped corners, and the points of
// /QuadPoints, /L, /CL, /Vertices and /InkList, where present, are mapped too, and the font sizes
// of its /DA scaled by the map's scale. An appearance stream follows its rectangle by itself. An
// entry that is not a usable number list is left as it was. An annotation in `moved` (listed
// twice, or shared with a page moved before) is not moved again; those moved now are added.
void mapAnnotations(QPDFObjectHandle page, const Affine& map, std::set<QPDFObjGen>& moved);

}  // namespace vellora
