/*
 * Turns a Protection into qpdf writer encryption settings, converts passwords to the bytes each
 * strength takes, and checks whether an opened file's encryption dictionary states the key length
 * it was read with. setEncryption unpacks the permission bits through PdfPermissions and chooses
 * one of four qpdf revisions by the Encryption value. passwordBytes is also used by the saved-file
 * check, so both encode a password the same way.
 */
#include "pdf_encryption.h"

#include "pdf_permissions.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

namespace vellora {

std::string passwordBytes(const QString& password, bool pdfDocEncoding) {
    const std::string utf8 = password.toStdString();
    if (!pdfDocEncoding) return utf8;
    std::string converted;
    // When PDFDocEncoding cannot hold a character, the conversion fails and the UTF-8 bytes are
    // kept instead of an empty password.
    return QUtil::utf8_to_pdf_doc(utf8, converted) ? converted : utf8;
}

void setEncryption(QPDFWriter& writer, const Protection& how) {
    const PdfPermissions allowed = PdfPermissions::decoded(how.permissions);
    const bool print = allowed.print, modify = allowed.change, extract = allowed.copy;
    const bool annotate = allowed.notes, fill = allowed.fillForms;
    const bool accessibility = allowed.accessibility, assemble = allowed.assemble;
    const bool highRes = allowed.printHighResolution;
    // No printing gives none; printing without high resolution gives low; both give full.
    const qpdf_r3_print_e printing =
        print ? (highRes ? qpdf_r3p_full : qpdf_r3p_low) : qpdf_r3p_none;
    // Older encryption takes passwords in PDFDocEncoding.
    const bool legacy = how.encryption != Encryption::AesBits256;
    const std::string user = passwordBytes(how.userPassword, legacy);
    const std::string owner = passwordBytes(how.ownerPassword, legacy);
    // 40-bit RC4 takes only four permission flags. AES-128 passes true for encrypting metadata and
    // for using AES, and AES-256 passes true for encrypting metadata.
    switch (how.encryption) {
        case Encryption::Rc4Bits40:
            writer.setR2EncryptionParametersInsecure(user.c_str(), owner.c_str(), print, modify,
                                                     extract, annotate);
            break;
        case Encryption::Rc4Bits128:
            writer.setR3EncryptionParametersInsecure(user.c_str(), owner.c_str(), accessibility,
                                                     extract, assemble, annotate, fill, modify,
                                                     printing);
            break;
        case Encryption::AesBits128:
            writer.setR4EncryptionParametersInsecure(user.c_str(), owner.c_str(), accessibility,
                                                     extract, assemble, annotate, fill, modify,
                                                     printing, true, true);
            break;
        case Encryption::AesBits256:
            writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), accessibility, extract,
                                             assemble, annotate, fill, modify, printing, true);
            break;
    }
}

bool statesItsKeyLength(QPDF& pdf) {
    if (!pdf.isEncrypted()) return true;
    QPDFObjectHandle encrypt = pdf.getTrailer().getKey("/Encrypt");
    QPDFObjectHandle version = encrypt.getKey("/V");
    // A missing or non-integer /V, or one below 2, counts as stating the length. Example: a
    // 16-byte key passes only with /Length 128, and a missing /Length fails.
    if (!version.isInteger() || version.getIntValue() < 2) return true;
    QPDFObjectHandle length = encrypt.getKey("/Length");
    return length.isInteger() &&
           length.getIntValue() == static_cast<long long>(pdf.getEncryptionKey().size()) * 8;
}

}  // namespace vellora
