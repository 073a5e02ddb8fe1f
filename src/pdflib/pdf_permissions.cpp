/*
 * Converts the eight permission flags to and from the integer an encryption dictionary stores.
 * encoded starts from the reserved mask and ORs in one bit for each granted flag; decoded tests
 * the same eight bits and ignores all others, including the reserved ones, so decoded(encoded(p))
 * gives back p's flags.
 */
#include "pdf_permissions.h"

namespace vellora {

namespace {

// The permission bits; the reserved high bits are set as the format requires.
constexpr unsigned kReserved = 0xFFFFF0C0u;
constexpr unsigned kPrint = 4, kChange = 8, kCopy = 16, kNotes = 32, kFillForms = 256,
                   kAccessibility = 512, kAssemble = 1024, kPrintHighResolution = 2048;

}  // namespace

int PdfPermissions::encoded() const {
    unsigned value = kReserved;
    if (print) value |= kPrint;
    if (change) value |= kChange;
    if (copy) value |= kCopy;
    if (notes) value |= kNotes;
    if (fillForms) value |= kFillForms;
    if (accessibility) value |= kAccessibility;
    if (assemble) value |= kAssemble;
    if (printHighResolution) value |= kPrintHighResolution;
    return static_cast<int>(value);
}

PdfPermissions PdfPermissions::decoded(int value) {
    // The value is cast to unsigned first, so a negative /P (the reserved high bits make the
    // encoded value one) is tested bit by bit.
    const auto bits = static_cast<unsigned>(value);
    PdfPermissions p;
    p.print = bits & kPrint;
    p.change = bits & kChange;
    p.copy = bits & kCopy;
    p.notes = bits & kNotes;
    p.fillForms = bits & kFillForms;
    p.accessibility = bits & kAccessibility;
    p.assemble = bits & kAssemble;
    p.printHighResolution = bits & kPrintHighResolution;
    return p;
}

}  // namespace vellora
