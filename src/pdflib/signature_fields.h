#pragma once

class QPDF;

namespace vellora {

// Whether the document has a signature field that holds a signature (a /Sig field with a value):
// such a document stays valid only if its signed bytes are never rewritten. Reads the form's
// field tree only.
bool hasSignedSignatureField(QPDF& pdf);

// Whether the document is certified (/Perms /DocMDP): a certification permits at most form
// filling, signing and annotations (/P 1 to 3), never new page content, so even an appended
// stamp invalidates it.
bool isCertified(QPDF& pdf);

}  // namespace vellora
