#include "pdflib/signature_fields.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <set>

namespace vellora {

namespace {

// Field trees of real files are a few levels deep; a cycle or an absurd depth is not a field.
constexpr int kMostFieldDepth = 32;

bool signedBelow(QPDFObjectHandle field, bool sigType, int depth, std::set<QPDFObjGen>& seen) {
    if (!field.isDictionary() || depth > kMostFieldDepth) return false;
    if (field.isIndirect() && !seen.insert(field.getObjGen()).second) return false;
    // /FT is inheritable: a kid without its own type has its parent's.
    QPDFObjectHandle type = field.getKey("/FT");
    if (type.isName()) sigType = type.getName() == "/Sig";
    if (sigType && field.getKey("/V").isDictionary()) return true;
    QPDFObjectHandle kids = field.getKey("/Kids");
    if (!kids.isArray()) return false;
    for (QPDFObjectHandle kid : kids.aitems()) {
        if (signedBelow(kid, sigType, depth + 1, seen)) return true;
    }
    return false;
}

}  // namespace

bool hasSignedSignatureField(QPDF& pdf) {
    QPDFObjectHandle fields = pdf.getRoot().getKey("/AcroForm").getKey("/Fields");
    if (!fields.isArray()) return false;
    std::set<QPDFObjGen> seen;
    for (QPDFObjectHandle field : fields.aitems()) {
        if (signedBelow(field, false, 0, seen)) return true;
    }
    return false;
}

bool isCertified(QPDF& pdf) {
    QPDFObjectHandle signature = pdf.getRoot().getKey("/Perms").getKey("/DocMDP");
    QPDFObjectHandle references = signature.getKey("/Reference");
    if (!references.isArray()) return false;
    for (QPDFObjectHandle reference : references.aitems()) {
        QPDFObjectHandle method = reference.getKey("/TransformMethod");
        if (method.isName() && method.getName() == "/DocMDP") return true;
    }
    return false;
}

}  // namespace vellora
