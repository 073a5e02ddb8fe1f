#pragma once

namespace vellora {

// Why the library or the file analysis failed. The values are those LastErrorCode() reports.
enum class PdfError : int {
    None = 0,
    Failed = 1,            // a missing, unreadable or damaged file, or any other failure
    PasswordNeeded = 404,  // the file is protected and no password, or a wrong one, was given
};

// The error a code from LastErrorCode() stands for; an unknown code is a failure.
constexpr PdfError pdfErrorFromCode(int code) {
    switch (code) {
        case static_cast<int>(PdfError::None):
            return PdfError::None;
        case static_cast<int>(PdfError::PasswordNeeded):
            return PdfError::PasswordNeeded;
        default:
            return PdfError::Failed;
    }
}

}  // namespace vellora
