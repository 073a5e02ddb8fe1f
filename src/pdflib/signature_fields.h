#pragma once

class QPDF;

namespace vellora {

// Whether the document has a signature field that holds a signature (a /Sig field with a value):
// such a document stays valid only if its signed bytes are never rewritten. Reads the form's
// field tree only.
bool hasSignedSignatureField(QPDF& pdf);

// Whether the document is certified with no changes permitted (/Perms /DocMDP with /P 1): even an
// appended update invalidates that certification.
bool certificationForbidsChanges(QPDF& pdf);

}  // namespace vellora
