#pragma once

namespace vellora {

// What a protected document lets its reader do, without the owner password.
struct PdfPermissions {
    bool print = false;
    bool copy = false;  // text and graphics
    bool change = false;
    bool notes = false;  // add or change notes
    bool fillForms = false;
    bool accessibility = false;  // copy for accessibility
    bool assemble = false;
    bool printHighResolution = false;

    // The permission value of the document's encryption dictionary (/P), and back.
    int encoded() const;
    static PdfPermissions decoded(int value);
};

}  // namespace vellora
