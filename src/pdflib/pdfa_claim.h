#pragma once

#include <qpdf/QPDFObjectHandle.hh>

class QPDF;

namespace vellora {

// A document that claims PDF/A conformance in its XMP metadata (pdfaid:part) and was stamped no
// longer claims it: a stamp may bring what a level forbids (transparency into PDF/A-1, a standard
// font that is not embedded), and a file must not claim what nobody checked. The claim is taken
// out of the metadata, and the metadata's producer and creator tool follow the document
// information, so that the two stay consistent. Returns the metadata stream changed, or null
// when the document claims nothing.
QPDFObjectHandle withdrawPdfaClaim(QPDF& pdf);

}  // namespace vellora
